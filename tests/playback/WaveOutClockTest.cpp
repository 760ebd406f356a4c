// The output engine against a sound server that plays in real time (a private PulseAudio daemon
// with a null sink): blocks come back only once played, at the pace of the clock; Pause holds
// the position; Stop ends at once.

#include "playback/WaveOut.h"

#include "GuiTestSupport.h"
#include "PulseServer.h"
#include "TestFiles.h"

#include "playback/WaveMixer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace testing_support;

namespace {

constexpr double BytesPerMs = 176.4; // 44.1 kHz stereo 16-bit

class WaveOutClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (PulseServer::Binary().empty())
            GTEST_SKIP() << "pulseaudio is not installed (scripts/deps.sh installs it)";
        ASSERT_TRUE(server.Start()) << server.Log();
        server.UseAlsa();
        ClearErrors();
        TWaveMixer mixer;
        mixer.RefreshDevices();
        ASSERT_EQ(mixer.StoredDevice("Pulse Out"), "pulse")
            << "the sound server's PCM is not listed";
        out.SetDevice("pulse");
        WriteWav(track, {}, 8 * 176400); // 8 s
        out.OpenWaveFile(track);
    }

    // One look at the engine: when, and how much audio it has been given back.
    struct Sample {
        double Ms;       // since Play
        double PlayedMs; // audio in the blocks the device gave back
    };

    // Processes events for `ms`, noting every change of the audio given back.
    void Watch(int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            const double played = out.BytesPlayed / BytesPerMs;
            if (samples.empty() || samples.back().PlayedMs != played)
                samples.push_back({static_cast<double>(clock.nsecsElapsed()) / 1e6, played});
        }
    }

    void Play() {
        clock.start();
        out.Play();
        samples.clear();
    }

    // The least difference between the audio given back and the clock over `spanMs`, among the
    // spans that start at a change. The server may hold a new stream back for a moment before
    // it runs steadily; the clock is compared where it runs.
    double LeastDrift(double spanMs) const {
        double least = 1e9;
        for (size_t i = 0; i < samples.size(); ++i)
            for (size_t j = i + 1; j < samples.size(); ++j)
                if (samples[j].Ms - samples[i].Ms >= spanMs) {
                    const double drift = (samples[j].PlayedMs - samples[i].PlayedMs) -
                                         (samples[j].Ms - samples[i].Ms);
                    least = std::min(least, std::abs(drift));
                    break;
                }
        return least;
    }

    PulseServer server;
    TempDir dir;
    std::string track = dir.File("eight.wav");
    TWaveOut out;
    QElapsedTimer clock;
    std::vector<Sample> samples;
};

TEST_F(WaveOutClockTest, BlocksComeBackOnlyOncePlayedAndAtThePaceOfTheClock) {
    Play();
    Watch(7000);
    ASSERT_FALSE(samples.empty());
    // The null sink takes audio in chunks and counts a chunk as played when it takes it, so the
    // server may be up to a block ahead of the clock; an engine that gave blocks back as they
    // were written would be the whole device buffer ahead.
    const double blockMs = TWaveOut::BlockSize / BytesPerMs;
    for (const Sample& s : samples)
        EXPECT_LE(s.PlayedMs, s.Ms + blockMs) << "a block came back before it could have played";
    EXPECT_LE(LeastDrift(3000), 100) << "the audio given back does not follow the clock";
    EXPECT_TRUE(CapturedErrors().empty());
}

// The sound server takes every uncompressed format, converting and down-mixing what it does not
// play as it is (64-bit float goes through ALSA's plug layer), and plays it at the file's rate:
// never sooner than its length, however loaded the machine.
TEST_F(WaveOutClockTest, EveryUncompressedFormatPlaysAtItsOwnRate) {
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
        TWaveOut player;
        player.SetDevice("pulse");
        player.OpenWaveFile(dir.File("format.wav"), c.format, 0, bytes);
        QElapsedTimer timer;
        timer.start();
        player.Play();
        while (player.Playing && timer.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_FALSE(player.Playing) << "did not run out";
        // The last block comes back once the device's clock has passed it.
        EXPECT_GE(timer.elapsed(),
                  600 - 1000 * TWaveOut::BlockSize / (c.format.sampleRate * c.format.FrameBytes()) -
                      1);
        player.CloseDevice();
    }
    EXPECT_TRUE(CapturedErrors().empty());
}

TEST_F(WaveOutClockTest, PauseHoldsThePositionAndPlayGoesOnFromIt) {
    Play();
    Watch(1000);
    out.TogglePause();
    Watch(100); // what was handed back while pausing
    const uint32_t held = out.BytesPlayed;
    Watch(1500);
    EXPECT_LE(out.BytesPlayed - held, TWaveOut::BlockSize) << "the sound went on while paused";
    EXPECT_TRUE(out.Playing);

    // Play goes on from the held position: never ahead of the clock (the paused time is not
    // skipped), and well under way within 1.5 s (the server may take a moment to restart).
    out.TogglePause();
    const uint32_t resumed = out.BytesPlayed;
    QElapsedTimer sinceResume;
    sinceResume.start();
    Watch(1500);
    const double playedMs = (out.BytesPlayed - resumed) / BytesPerMs;
    // One block may have played just before the pause took hold.
    EXPECT_LE(playedMs, sinceResume.elapsed() + 60) << "the paused time was skipped";
    EXPECT_GE(playedMs, 500) << "Play did not go on";
    EXPECT_TRUE(CapturedErrors().empty());
}

TEST_F(WaveOutClockTest, StopEndsWithinASecondAndTakesEveryBlockBack) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "playing");
        Play();
        Watch(700);
        if (paused)
            out.TogglePause();
        QElapsedTimer stop;
        stop.start();
        out.CloseDevice();
        EXPECT_LT(stop.elapsed(), 1000);
        EXPECT_FALSE(out.Playing);
        EXPECT_FALSE(out.DeviceOpen);
        EXPECT_EQ(out.Queued, 0);
    }
    EXPECT_TRUE(CapturedErrors().empty());
}

} // namespace
