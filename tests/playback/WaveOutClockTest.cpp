// The output engine against a sound server that plays in real time (a private PulseAudio daemon
// with a null sink): blocks come back only once played, at the pace of the clock; Pause holds
// the position; Stop ends at once.

#include "playback/WaveOut.h"

#include "GuiTestSupport.h"
#include "PulseServer.h"
#include "TestFiles.h"

#include "playback/PlaybackDevices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <vector>

using namespace testing_support;

namespace {

constexpr double BytesPerMs = 176.4; // 44.1 kHz stereo 16-bit

class WaveOutClockTest : public ::testing::Test {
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
        out.SetDevice("pulse");
        WriteWav(track, {}, 8 * 176400); // 8 s
        out.OpenWaveFile(track);
    }

    // One look at the engine: when, how much audio it has handed to the device and how much the
    // device has given back.
    struct Sample {
        double Ms;        // since Play
        double WrittenMs; // audio handed to the device
        double PlayedMs;  // audio in the blocks the device gave back
    };

    // Processes events for `ms`, noting every change of the audio given back.
    void Watch(int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            const double played = out.BytesPlayed / BytesPerMs;
            if (samples.empty() || samples.back().PlayedMs != played)
                samples.push_back({static_cast<double>(clock.nsecsElapsed()) / 1e6,
                                   out.Output.framesWritten() * 4 / BytesPerMs, played});
        }
    }

    void Play() {
        clock.start();
        out.Play();
        samples.clear();
    }

    PulseServer server;
    TempDir dir;
    std::string track = dir.File("eight.wav");
    WaveOut out;
    QElapsedTimer clock;
    std::vector<Sample> samples;
};

// What is measured is not how close to the wall clock the blocks come back, which a loaded
// machine (the suite in parallel, sanitizers) stretches at will, but the two bounds the device
// sets: a block comes back no sooner than the device's clock could have played it (the clock
// runs no faster than real time, so a late look only widens the margin), and no later than the
// device needs to make room for more (it holds at most its buffer, so audio handed over and not
// given back is at most that, however seldom the engine runs).
TEST_F(WaveOutClockTest, BlocksComeBackOnlyOncePlayedAndAtThePaceOfTheClock) {
    Play();
    Watch(4000);
    ASSERT_GE(samples.size(), 10u) << "the blocks did not come back as the audio played";
    // The null sink takes audio in chunks and counts a chunk as played when it takes it, so the
    // server may be a chunk (a block, more when it catches up on a loaded machine) ahead of the
    // clock; an engine that gave blocks back as they were written would be the whole device
    // buffer ahead.
    const double blockMs = WaveOut::BlockSize / BytesPerMs;
    const double chunkMs = 150;
    // The output asks the device for 400 ms of buffer, which a sound server rounds up (to about
    // 460 ms here); the engine's whole ring, which an engine that held played blocks back would
    // fill, is 930 ms.
    const double bufferMs = 650;
    for (const Sample& s : samples) {
        EXPECT_LE(s.PlayedMs, s.Ms + chunkMs) << "a block came back before it could have played";
        EXPECT_LE(s.WrittenMs - s.PlayedMs, bufferMs + blockMs)
            << "blocks the device had played were held back";
    }
    EXPECT_TRUE(CapturedErrors().empty());
}

// The sound server takes every uncompressed format, converting and down-mixing what it does not
// play as it is, and plays it at the file's rate: never much sooner than its length, however
// loaded the machine.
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
        WaveOut player;
        player.SetDevice("pulse");
        player.OpenWaveFile(dir.File("format.wav"), c.format, 0, bytes);
        QElapsedTimer timer;
        timer.start();
        player.Play();
        while (player.Playing && timer.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_FALSE(player.Playing) << "did not run out";
        // The last block comes back once the device's clock has passed it. The null sink counts
        // a chunk of audio as played when it takes it, a larger one when it catches up on a
        // loaded machine: a margin of a third of the length, where a wrong rate or blocks given
        // back as written would end in half of it or less.
        EXPECT_GE(timer.elapsed(), 400);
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
    EXPECT_LE(out.BytesPlayed - held, WaveOut::BlockSize) << "the sound went on while paused";
    EXPECT_TRUE(out.Playing);

    // Play goes on from the held position: never ahead of the clock (the paused time is not
    // skipped), and on for at least half a second (however long a loaded machine takes).
    out.TogglePause();
    const uint32_t resumed = out.BytesPlayed;
    QElapsedTimer sinceResume;
    sinceResume.start();
    while (((out.BytesPlayed - resumed) / BytesPerMs < 500 || sinceResume.elapsed() < 1500) &&
           sinceResume.elapsed() < 10000)
        Watch(10);
    const double playedMs = (out.BytesPlayed - resumed) / BytesPerMs;
    // A block may have played just before the pause took hold, and the null sink counts a chunk
    // as played when it takes it; skipping the pause would put it 1.5 s ahead.
    EXPECT_LE(playedMs, sinceResume.elapsed() + 200) << "the paused time was skipped";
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
