// The track player against a sound server that plays in real time (a private PulseAudio daemon
// with a null sink): the time played follows the device's clock, Pause holds it, Stop ends at
// once.

#include "playback/TrackPlayer.h"

#include "GuiTestSupport.h"
#include "PulseServer.h"
#include "TestFiles.h"

#include "playback/SoundOutput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <vector>

using namespace testing_support;

namespace {

constexpr double FramesPerMs = 44.1; // 44.1 kHz

class TrackPlayerClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (PulseServer::Binary().empty())
            GTEST_SKIP() << "pulseaudio is not installed (scripts/deps.sh --tests installs it)";
        ASSERT_TRUE(server.Start()) << server.Log();
        server.UseAlsa();
        ClearErrors();
        PlaybackDevices mixer;
        mixer.RefreshDevices();
        ASSERT_EQ(mixer.StoredDevice("Pulse Out"), "pulse")
            << "the sound server's PCM is not listed";
        WriteWav(track, {}, 8 * 176400); // 8 s
        out.Open(track);
    }

    // One look at the player: when, how much audio it has handed to the device and how much it
    // counts as played.
    struct Sample {
        double Ms;        // since Play
        double WrittenMs; // audio handed to the device
        double PlayedMs;  // audio played, by the player's count
    };

    // Processes events for `ms`, noting every change of the time played.
    void Watch(int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            if (!out.IsPlaying())
                return;
            const auto played = static_cast<double>(out.PlayedMs());
            if (samples.empty() || samples.back().PlayedMs != played)
                samples.push_back({static_cast<double>(clock.nsecsElapsed()) / 1e6,
                                   out.Output().framesWritten() / FramesPerMs, played});
        }
    }

    void Play() {
        clock.start();
        out.Play(0);
        samples.clear();
    }

    PulseServer server;
    TempDir dir;
    std::string track = dir.File("eight.wav");
    TrackPlayer out{"pulse", FormatPolicy::Plain()};
    QElapsedTimer clock;
    std::vector<Sample> samples;
};

// What is measured is not how close to the wall clock the time played moves, which a loaded
// machine (the suite in parallel, sanitizers) stretches at will, but the two bounds the device
// sets: audio counts as played no sooner than the device's clock could have played it (the
// clock runs no faster than real time, so a late look only widens the margin), and the player
// hands over no more than the device holds (its buffer) beyond what has played.
TEST_F(TrackPlayerClockTest, TheTimePlayedFollowsTheDevicesClock) {
    Play();
    Watch(4000);
    ASSERT_GE(samples.size(), 10u) << "the time played did not move on as the audio played";
    // The null sink takes audio in chunks and counts a chunk as played when it takes it, so the
    // server may be a chunk ahead of the clock (more when it catches up on a loaded machine).
    const double chunkMs = 150;
    // The output asks the device for 400 ms of buffer, which a sound server rounds up (to about
    // 460 ms here).
    const double bufferMs = 650;
    for (const Sample& s : samples) {
        EXPECT_LE(s.PlayedMs, s.Ms + chunkMs) << "counted as played before it could have played";
        EXPECT_LE(s.WrittenMs - s.PlayedMs, bufferMs) << "handed over more than the device holds";
    }
    EXPECT_TRUE(CapturedErrors().empty());
}

// The sound server takes every uncompressed format, converting and down-mixing what it does not
// play as it is, and plays it at the file's rate: never much sooner than its length, however
// loaded the machine.
TEST_F(TrackPlayerClockTest, EveryUncompressedFormatPlaysAtItsOwnRate) {
    using Kind = SoundOutput::SampleKind;
    struct Case {
        const char* name;
        SoundOutput::Format format;
    };
    const Case cases[] = {
        {"8-bit mono, 22,050 Hz", {1, 22050, 8, Kind::Integer, 1}},
        {"24-bit stereo, 96 kHz", {2, 96000, 24, Kind::Integer, 3}},
        {"24 bits in 4 bytes, 6 channels, 48 kHz", {6, 48000, 24, Kind::Integer, 4}},
        {"32-bit float, 6 channels, 48 kHz", {6, 48000, 32, Kind::Float, 4}},
        {"64-bit float stereo, 44.1 kHz", {2, 44100, 64, Kind::Float, 8}},
        {"16-bit, 32 channels, 8 kHz", {32, 8000, 16, Kind::Integer, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 600 ms of quiet audio.
        const auto bytes =
            static_cast<int64_t>(c.format.sampleRate) * 6 / 10 * c.format.FrameBytes();
        Bytes audio(static_cast<size_t>(bytes), c.format.containerBytes == 1 ? 0x80 : 0);
        WriteFileBytes(dir.File("format.wav"), audio);
        TrackPlayer player("pulse", FormatPolicy::EveryFormat());
        player.Open(dir.File("format.wav"), c.format, 0, bytes);
        QElapsedTimer timer;
        timer.start();
        player.Play(0);
        while (player.IsPlaying() && timer.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_FALSE(player.IsPlaying()) << "did not run out";
        // It ends once the device's clock has passed the last frame. The null sink counts a chunk
        // of audio as played when it takes it, a larger one when it catches up on a loaded
        // machine: a margin of a third of the length, where a wrong rate or audio counted as
        // played when written would end in half of it or less.
        EXPECT_GE(timer.elapsed(), 400);
    }
    EXPECT_TRUE(CapturedErrors().empty());
}

TEST_F(TrackPlayerClockTest, PauseHoldsThePositionAndPlayGoesOnFromIt) {
    Play();
    Watch(1000);
    out.TogglePause();
    const int64_t held = out.PlayedMs();
    Watch(1500);
    EXPECT_EQ(out.PlayedMs(), held) << "the sound went on while paused";
    EXPECT_TRUE(out.IsPlaying());

    // Play goes on from the held position: never ahead of the clock (the paused time is not
    // skipped), and on for at least half a second (however long a loaded machine takes).
    out.TogglePause();
    QElapsedTimer sinceResume;
    sinceResume.start();
    while ((out.PlayedMs() - held < 500 || sinceResume.elapsed() < 1500) &&
           sinceResume.elapsed() < 10000)
        Watch(10);
    const int64_t playedMs = out.PlayedMs() - held;
    // The null sink counts a chunk as played when it takes it; skipping the pause would put it
    // 1.5 s ahead.
    EXPECT_LE(playedMs, sinceResume.elapsed() + 200) << "the paused time was skipped";
    EXPECT_GE(playedMs, 500) << "Play did not go on";
    EXPECT_TRUE(CapturedErrors().empty());
}

TEST_F(TrackPlayerClockTest, StopEndsWithinASecond) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "playing");
        Play();
        Watch(700);
        if (paused)
            out.TogglePause();
        QElapsedTimer stop;
        stop.start();
        out.Stop();
        EXPECT_LT(stop.elapsed(), 1000);
        EXPECT_FALSE(out.IsPlaying());
        EXPECT_FALSE(out.Output().isOpen());
    }
    EXPECT_TRUE(CapturedErrors().empty());
}

} // namespace
