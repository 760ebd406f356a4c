// A preview that runs out ends: through the real preview dialog, a track played to its last
// sample rewinds the clock, enables Play and closes the output, on a sound server that plays in
// real time (a private PulseAudio daemon, whose stream may report a delay above 0 for as long as
// it stays open) and on an ALSA file output.

#include "gui/PreviewDialog.h"

#include "AlsaTestConfig.h"
#include "GuiTestSupport.h"
#include "PulseServer.h"
#include "TestFiles.h"

#include "app/MainWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

using namespace testing_support;

namespace {

// How long `aplay` takes to play `file` on `device` and drain it: when the server has played
// the last sample, as the server itself says. -1 when aplay fails.
double DrainedPlayMs(const std::string& device, const std::string& file) {
    QElapsedTimer clock;
    clock.start();
    const std::string command = "aplay -q -D " + device + " '" + file + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return -1;
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Stream lines of `pactl list short sink-inputs` on the private server.
int SinkInputs() {
    FILE* pipe = ::popen("pactl list short sink-inputs 2>/dev/null", "r");
    if (!pipe)
        return -1;
    int lines = 0;
    std::array<char, 512> line{};
    while (std::fgets(line.data(), line.size(), pipe))
        ++lines;
    return ::pclose(pipe) == 0 ? lines : -1;
}

struct Output {
    const char* what;
    bool pulse;           // the sound server, else the file output
    double earliestEndMs; // a run-out before this came before the last sample could sound
};

void PrintTo(const Output& output, std::ostream* os) {
    *os << output.what;
}

class PreviewRunOutTest : public ::testing::TestWithParam<Output> {
protected:
    void SetUp() override {
        ClearErrors();
        if (GetParam().pulse) {
            if (PulseServer::Binary().empty())
                GTEST_SKIP() << "pulseaudio is not installed (scripts/deps.sh --tests installs it)";
            server.emplace();
            ASSERT_TRUE(server->Start()) << server->Log();
            server->UseAlsa();
        } else {
            UseAlsaConfig(dir.File("asound.conf"), {{"testcard", "Test Card", cardFile}});
        }
        window = std::make_unique<MainWindow>(prefs, std::vector<std::string>{},
                                              testing_support::TestServices());
        prefs.PlaybackName = GetParam().pulse ? "pulse" : "testcard";
    }

    // The dialog as the Preview command makes it, over the main window's tracks, shown.
    void ShowDialog() {
        dialog = std::make_unique<PreviewDialog>(prefs, window->Settings(), window->PreviewTracks(),
                                                 window->SelectedRow());
        dialog->show();
    }
    void TearDown() override {
        dialog.reset();
        window.reset();
    }

    TempDir dir;
    std::string cardFile = dir.File("card.raw");
    std::optional<PulseServer> server;
    Preferences prefs;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<PreviewDialog> dialog;
};

TEST_P(PreviewRunOutTest, ATrackPlayedToItsEndRewindsEnablesPlayAndClosesTheOutput) {
    // 2 s of 44.1 kHz stereo 16-bit.
    const std::string track = dir.File("two.wav");
    const Bytes audio = WriteWav(track, {}, 2 * 176'400);
    window->Tracks().AddTrack(track, 2 * 176'400, 176'400);
    window->ShowTracks();
    ShowDialog();

    // The moment the last sample sounds: 2 s after Play on the file output; on the sound
    // server, whose null sink takes a moment to start a stream and plays it in chunks, as late
    // as aplay (started afresh, so a little later than Play) sees it drained.
    double lastSampleMs = 2000;
    if (server) {
        lastSampleMs = 0;
        for (int i = 0; i < 2; ++i)
            lastSampleMs = std::max(lastSampleMs, DrainedPlayMs("pulse", track));
        ASSERT_GT(lastSampleMs, 1900) << "aplay did not play the track";
    }

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round); // the second Play after the first ran out
        QElapsedTimer clock;
        clock.start();
        Child<QAction>(*dialog, "ActionPlay")->trigger();
        ASSERT_TRUE(dialog->Player()->IsPlaying());
        EXPECT_FALSE(Child<QAction>(*dialog, "ActionPlay")->isEnabled());
        if (server) {
            QElapsedTimer wait;
            wait.start();
            while (wait.elapsed() < 500)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            EXPECT_EQ(SinkInputs(), 1) << "the stream is open while playing";
        }
        double endedMs = -1;
        while (clock.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (!dialog->Player()->IsPlaying()) {
                endedMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
                break;
            }
        }
        ASSERT_GE(endedMs, 0) << "the playback never ended";
        EXPECT_GE(endedMs, GetParam().earliestEndMs) << "ended before its last sample";
        EXPECT_LE(endedMs, lastSampleMs + 250) << "ended late";
        EXPECT_FALSE(dialog->Player()->Output().isOpen()) << "the output is closed at once";
        EXPECT_TRUE(Child<QAction>(*dialog, "ActionPlay")->isEnabled());
        EXPECT_EQ(Child<QLabel>(*dialog, "lblTimePlayed")->text(), "00h 00m 00s");
        EXPECT_EQ(Child<QLabel>(*dialog, "lblTimeRemaining")->text(), "00h 00m 02s");
        EXPECT_EQ(Child<QSlider>(*dialog, "TrackBarPlay")->value(), 0);
        EXPECT_FALSE(Child<QTimer>(*dialog, "ProgressTimer")->isActive());
        if (server) {
            EXPECT_EQ(SinkInputs(), 0) << "the stream stays open";
        } else if (round == 0) {
            EXPECT_EQ(ReadFileBytes(cardFile), audio);
        }
    }
    dialog->close();
    EXPECT_TRUE(CapturedErrors().empty());
}

// The time shown is the player's count of frames played, on a device that plays in real time:
// it moves on while the sound does and stands still while paused, however late the display
// looks (a loaded machine).
TEST(PreviewTimeTest, TheTimeShownIsTheTimeThePlayerHasPlayed) {
    if (PulseServer::Binary().empty())
        GTEST_SKIP() << "pulseaudio is not installed (scripts/deps.sh --tests installs it)";
    ClearErrors();
    PulseServer server;
    ASSERT_TRUE(server.Start()) << server.Log();
    server.UseAlsa();
    TempDir dir;
    const std::string track = dir.File("ten.wav");
    WriteWav(track, {}, 10 * 176'400);
    Preferences prefs;
    prefs.PlaybackName = "pulse";
    MainWindow window(prefs, {}, testing_support::TestServices());
    PreviewDialog dialog(prefs, window.Settings(), {{track, 100}}, 0);
    dialog.show();
    const auto shown = [&] {
        return Child<QLabel>(dialog, "lblTimePlayed")->text().toStdString();
    };
    const auto waitFor = [](const std::function<bool()>& done, int ms) {
        QElapsedTimer wait;
        wait.start();
        while (!done() && wait.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    };

    Child<QAction>(dialog, "ActionPlay")->trigger();
    ASSERT_TRUE(dialog.Player()->IsPlaying());
    EXPECT_EQ(shown(), "00h 00m 00s");
    // Shown as soon as played: the second the player counts is the one the labels show.
    ASSERT_TRUE(waitFor([&] { return dialog.Player()->PlayedMs() >= 2000; }, 20000));
    EXPECT_TRUE(waitFor([&] { return shown() >= "00h 00m 02s"; }, 2000)) << shown();
    EXPECT_GT(Child<QSlider>(dialog, "TrackBarPlay")->value(), 0);

    Child<QAction>(dialog, "ActionPause")->trigger();
    ASSERT_TRUE(dialog.Player()->IsPaused());
    waitFor([] { return false; }, 300); // the display catches up with the pause
    const std::string held = shown();
    const int64_t heldMs = dialog.Player()->PlayedMs();
    waitFor([] { return false; }, 1500);
    EXPECT_EQ(shown(), held) << "the time ran on while paused";
    EXPECT_EQ(dialog.Player()->PlayedMs(), heldMs);
    EXPECT_EQ(Child<QLabel>(dialog, "lblTimeRemaining")->text().toStdString(),
              "00h 00m 0" + std::to_string(10 - heldMs / 1000) + "s");

    Child<QAction>(dialog, "ActionPause")->trigger();
    EXPECT_TRUE(waitFor([&] { return dialog.Player()->PlayedMs() >= heldMs + 1000; }, 20000));
    EXPECT_TRUE(waitFor([&] { return shown() > held; }, 2000)) << "the time did not go on";
    dialog.close();
    EXPECT_TRUE(CapturedErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(Outputs, PreviewRunOutTest,
                         ::testing::Values(Output{"SoundServer", true, 1900},
                                           Output{"FileOutput", false, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
