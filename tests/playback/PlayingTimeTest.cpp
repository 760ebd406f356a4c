#include "gui/PlayingTime.h"
#include "support/ElapsedTime.h"

#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The preview's controls as the dialog sets them up, with the clock driven by hand.
class PlayingTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetTickSource([this] { return now; });
        bar.setRange(0, 500);
        timer.setInterval(1000);
        time.TrackBar = &bar;
        time.RemainingLabel = &remaining;
        time.PlayedLabel = &played;
        time.Timer = &timer;
        time.Clock.Reset();
    }
    void TearDown() override { SetTickSource({}); }

    uint32_t now = 0;
    QSlider bar;
    QLabel remaining, played;
    QTimer timer;
    PlayingTime time;
};

} // namespace

TEST_F(PlayingTimeTest, StartOffsetComesFromTheBar) {
    bar.setValue(250);
    time.SetTrackLength(181);
    EXPECT_EQ(time.Remaining, 90);
    time.ShowTimes();
    EXPECT_EQ(remaining.text(), "00h 01m 30s");
    EXPECT_EQ(played.text(), "00h 01m 31s");
}

TEST_F(PlayingTimeTest, ProgressMovesBarAndLabelsWithTheClock) {
    time.SetTrackLength(100);
    time.StartTiming();
    EXPECT_TRUE(timer.isActive());
    now += 20000;
    time.ShowProgress();
    EXPECT_EQ(bar.value(), 100);
    EXPECT_TRUE(time.ProgramChange);
    time.ShowTimes();
    EXPECT_EQ(remaining.text(), "00h 01m 20s");
    EXPECT_EQ(played.text(), "00h 00m 20s");

    time.ToggleTiming(); // pause: neither timer nor clock runs
    EXPECT_FALSE(timer.isActive());
    now += 60000;
    time.ToggleTiming();
    EXPECT_TRUE(timer.isActive());
    now += 10000;
    time.ShowTimes();
    EXPECT_EQ(played.text(), "00h 00m 30s");
}

TEST_F(PlayingTimeTest, ShortTrackKeepsBarAtZeroAndCountsPlayedTime) {
    time.SetTrackLength(0);
    EXPECT_EQ(time.Remaining, 0);
    time.StartTiming();
    now += 3000;
    time.ShowProgress();
    time.ShowTimes();
    EXPECT_EQ(bar.value(), 0);
    EXPECT_FALSE(time.ProgramChange);
    EXPECT_EQ(remaining.text(), "00h 00m 00s");
    EXPECT_EQ(played.text(), "00h 00m 03s");
}

TEST_F(PlayingTimeTest, OvershootIsClampedWithoutSwallowingTheRewind) {
    int changes = 0;
    QObject::connect(&bar, &QSlider::valueChanged, [&changes] { ++changes; });
    time.SetTrackLength(10);
    time.StartTiming();
    now += 10000;
    time.ShowProgress();
    ASSERT_EQ(bar.value(), 500);
    time.ProgramChange = false; // the dialog's change handler clears it
    now += 2000;                // the timer notices the end late
    time.ShowProgress();
    EXPECT_EQ(bar.value(), 500);
    EXPECT_FALSE(time.ProgramChange) << "no change event will come to clear it";

    time.Rewind();
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(timer.isActive());
    EXPECT_TRUE(time.Clock.Stopped);
    EXPECT_EQ(time.Clock.Elapsed(), 0u);
}
