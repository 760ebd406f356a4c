/*
 * Checks PlayingTime, which links the preview's slider (0..500) to its played and remaining
 * labels. StartSeconds comes from the bar position and the track length. ShowProgress places the
 * bar at the start plus the seconds played and sets ProgramChange only when the bar actually
 * moves. Rewind returns the bar to 0.
 */
#include "gui/PlayingTime.h"

#include <QLabel>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

// The preview's bar and labels as the dialog sets them up.
class PlayingTimeTest : public ::testing::Test {
protected:
    void SetUp() override { bar.setRange(0, 500); }

    QSlider bar;
    QLabel remaining, played;
    PlayingTime time{&bar, &played, &remaining};
};

} // namespace

TEST_F(PlayingTimeTest, StartComesFromTheBarAndProgressFromTheSecondsPlayed) {
    bar.setValue(250);
    time.SetTrackLength(181);
    // 250/500 of 181 s is 90.5, which gives 91.
    EXPECT_EQ(time.StartSeconds(), 91);
    time.ShowTimes();
    // 181 - 91 = 90 s remain, shown as 1 m 30 s.
    EXPECT_EQ(remaining.text(), "00h 01m 30s");
    EXPECT_EQ(played.text(), "00h 01m 31s");

    time.ShowProgress(20);
    // (91 + 20) * 500 / 181 = 55500 / 181, and integer division gives 306.
    EXPECT_EQ(bar.value(), (91 + 20) * 500 / 181);
    EXPECT_TRUE(time.ProgramChange);
    EXPECT_EQ(remaining.text(), "00h 01m 10s");
    EXPECT_EQ(played.text(), "00h 01m 51s");
}

TEST_F(PlayingTimeTest, ShortTrackKeepsTheBarAtZero) {
    time.SetTrackLength(0);
    time.ShowProgress(0);
    EXPECT_EQ(bar.value(), 0);
    EXPECT_FALSE(time.ProgramChange);
    EXPECT_EQ(remaining.text(), "00h 00m 00s");
    EXPECT_EQ(played.text(), "00h 00m 00s");
}

TEST_F(PlayingTimeTest, OvershootIsClampedWithoutSwallowingTheRewind) {
    int changes = 0;
    // Counts valueChanged signals, so the test sees which calls moved the bar.
    QObject::connect(&bar, &QSlider::valueChanged, [&changes] { ++changes; });
    time.SetTrackLength(10);
    time.ShowProgress(10);
    ASSERT_EQ(bar.value(), 500);
    time.ProgramChange = false; // the dialog's change handler clears it
    time.ShowProgress(12);
    EXPECT_EQ(bar.value(), 500);
    // 12 s of a 10 s track clamps to 500, the value already set, so no valueChanged fires and the
    // flag must stay clear.
    EXPECT_FALSE(time.ProgramChange) << "no change event will come to clear it";
    EXPECT_EQ(remaining.text(), "00h 00m 00s");

    time.Rewind();
    EXPECT_EQ(bar.value(), 0);
    // The two changes are 0 to 500 and Rewind's 500 to 0; the clamped call adds none.
    EXPECT_EQ(changes, 2);
    time.ShowTimes();
    EXPECT_EQ(played.text(), "00h 00m 00s");
    EXPECT_EQ(remaining.text(), "00h 00m 10s");
}
