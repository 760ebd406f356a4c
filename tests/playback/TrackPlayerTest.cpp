// The track player playing through a real ALSA device with no sound card: a file PCM over
// "null" records exactly the bytes played.

#include "playback/TrackPlayer.h"

#include "AlsaTestConfig.h"
#include "GuiTestSupport.h"
#include "TestFiles.h"

#include "platform/Exception.h"
#include "playback/SoundOutput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace testing_support;

namespace {

constexpr uint32_t Block = 8192;

class TrackPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearErrors();
        UseAlsaConfig(dir.File("asound.conf"), {{"testcard", "Test Card", cardFile}}, defaultFile);
    }

    // A track of the given format holding `audio`, plus whatever chunks follow the data.
    std::string Track(const WavSpec& spec, const Bytes& audio, const Bytes& after = {}) {
        Bytes bytes = MakeWav(spec, audio);
        bytes.insert(bytes.end(), after.begin(), after.end());
        const std::string name = dir.File("track.wav");
        WriteFileBytes(name, bytes);
        return name;
    }

    // Lets the player run until the playback has run out (at most 20 s on a loaded machine).
    static void PlayOut(TrackPlayer& out) {
        QElapsedTimer timer;
        timer.start();
        while (out.IsPlaying() && timer.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_FALSE(out.IsPlaying()) << "did not run out";
    }

    static void ProcessEventsFor(int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // What the device recorded; complete once the device is closed.
    static Bytes Recorded(const std::string& file) {
        return std::filesystem::exists(file) ? ReadFileBytes(file) : Bytes{};
    }

    static Bytes From(const Bytes& audio, size_t offset) {
        return Bytes(audio.begin() + static_cast<std::ptrdiff_t>(std::min(offset, audio.size())),
                     audio.end());
    }

    static bool IsPrefix(const Bytes& part, const Bytes& whole) {
        return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
    }

    TempDir dir;
    std::string cardFile = dir.File("card.raw");
    std::string defaultFile = dir.File("default.raw");
};

// A track plays whole and ends by itself: the output is closed and the owner told, once; what
// follows the audio (a LIST chunk) is not played.
TEST_F(TrackPlayerTest, ATrackPlaysWholeAndRunsOutClosingTheOutput) {
    const Bytes audio = PatternAudio(3 * Block + 100);
    Bytes list;
    PutId(list, "LIST");
    PutU32(list, 26);
    list.resize(list.size() + 26, 0x7F);
    TrackPlayer out("testcard", FormatPolicy::Plain());
    int ranOut = 0;
    out.OnRunOut = [&] {
        ++ranOut;
        EXPECT_FALSE(out.IsPlaying()) << "closed before the owner hears of it";
    };
    out.Open(Track({}, audio, list));
    out.Play(0);
    EXPECT_TRUE(out.IsPlaying());
    PlayOut(out);
    EXPECT_EQ(ranOut, 1);
    EXPECT_FALSE(out.Output().isOpen());
    EXPECT_EQ(Recorded(cardFile), audio);
    EXPECT_TRUE(CapturedErrors().empty());
}

// The start goes in steps of 100 ms, rounded down to a whole frame: at 11,025 Hz a step is
// 4,410 bytes in stereo (not a whole 4-byte frame) and 2,205 in mono (not a whole 2-byte frame).
// An empty device name is the system's default output.
TEST_F(TrackPlayerTest, TheStartIsA100MsStepRoundedDownToAWholeFrame) {
    struct Case {
        uint16_t channels;
        uint32_t rate;
        int32_t startMs;
        size_t start;
        std::string device;
    };
    for (const Case& c : {Case{2, 44100, 150, 17640, ""}, Case{2, 11025, 100, 4408, "testcard"},
                          Case{1, 11025, 100, 2204, "testcard"}}) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels at " + std::to_string(c.rate));
        const std::string file = c.device.empty() ? defaultFile : cardFile;
        std::filesystem::remove(file);
        const Bytes audio = PatternAudio(25 * Block, c.channels);
        TrackPlayer out(c.device, FormatPolicy::Plain());
        out.Open(Track({.channels = c.channels, .sampleRate = c.rate}, audio));
        out.Play(c.startMs);
        PlayOut(out);
        EXPECT_EQ(Recorded(file), From(audio, c.start));
    }
    EXPECT_TRUE(CapturedErrors().empty());
}

// A start at or past the end has nothing to play: the playback runs out at once.
TEST_F(TrackPlayerTest, AStartAtOrPastTheEndRunsOutAtOnce) {
    for (int32_t startMs : {100, 5000}) {
        SCOPED_TRACE(startMs);
        TrackPlayer out("testcard", FormatPolicy::Plain());
        bool ranOut = false;
        out.OnRunOut = [&] {
            ranOut = true;
        };
        out.Open(Track({}, PatternAudio(17640))); // exactly 100 ms
        out.Play(startMs);
        PlayOut(out);
        EXPECT_TRUE(ranOut);
        EXPECT_TRUE(Recorded(cardFile).empty());
    }
    EXPECT_TRUE(CapturedErrors().empty());
}

TEST_F(TrackPlayerTest, ByteRateBelow1000PerSecondPlays) {
    // 400 Hz mono 16-bit: 800 bytes per second, less than one byte per millisecond.
    const Bytes audio = PatternAudio(25 * Block, 5);
    TrackPlayer out("testcard", FormatPolicy::Plain());
    out.Open(Track({.channels = 1, .sampleRate = 400}, audio));
    out.Play(0);
    PlayOut(out);
    EXPECT_TRUE(CapturedErrors().empty()) << CapturedErrors().front();
    EXPECT_EQ(Recorded(cardFile), audio);
}

// Every uncompressed layout of a WAV file plays byte for byte in whole frames, also where a
// frame (6, 18 or 24 bytes) does not divide the player's buffer, from a start rounded down to a
// frame, and nothing of what follows the audio.
TEST_F(TrackPlayerTest, EveryUncompressedFormatPlaysByteForByteInWholeFrames) {
    using Kind = SoundOutput::SampleKind;
    struct Case {
        const char* name;
        SoundOutput::Format format;
    };
    const Case cases[] = {
        {"8-bit unsigned mono", {1, 11025, 8, Kind::Integer, 1}},
        {"24-bit packed stereo", {2, 11025, 24, Kind::Integer, 3}},
        {"24-bit packed 6 channels", {6, 11025, 24, Kind::Integer, 3}},
        {"24 valid bits in 4 bytes, 6 channels", {6, 11025, 24, Kind::Integer, 4}},
        {"32-bit integer, 3 channels", {3, 11025, 32, Kind::Integer, 4}},
        {"32-bit float, 6 channels", {6, 11025, 32, Kind::Float, 4}},
        {"64-bit float stereo", {2, 11025, 64, Kind::Float, 8}},
        {"16-bit, 32 channels", {32, 11025, 16, Kind::Integer, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t frame = c.format.FrameBytes();
        // Half a second and one frame more: several buffers and a short last one.
        const Bytes audio = PatternAudio(frame * (11025 / 2 + 1), frame);
        Bytes file(44, 0); // a header the player is not asked to read
        file.insert(file.end(), audio.begin(), audio.end());
        file.insert(file.end(), 40, 0x7F); // a chunk after the audio
        WriteFileBytes(dir.File("track.wav"), file);
        std::filesystem::remove(cardFile);

        TrackPlayer out("testcard", FormatPolicy::EveryFormat());
        out.Open(dir.File("track.wav"), c.format, 44, static_cast<int64_t>(audio.size()));
        out.Play(100); // 1,102.5 frames: from frame 1,102
        PlayOut(out);
        Bytes expected = From(audio, size_t{1102} * frame);
        if (c.format.channels == 6) {
            // 5.1 as a WAV file orders it (FL FR FC LFE BL BR) reaches a device that tells no
            // order of its own in ALSA's (FL FR RL RR FC LFE).
            const unsigned sample = c.format.containerBytes;
            const Bytes fileOrder = expected;
            for (size_t at = 0; at + frame <= expected.size(); at += frame)
                for (const auto& [device, file] : {std::pair{2u, 4u}, {3u, 5u}, {4u, 2u}, {5u, 3u}})
                    std::copy_n(fileOrder.begin() + at + file * sample, sample,
                                expected.begin() + at + device * sample);
        }
        EXPECT_EQ(Recorded(cardFile), expected);
    }
    EXPECT_TRUE(CapturedErrors().empty());
}

// A device that takes fewer formats than a file holds gets the audio through ALSA's plug layer:
// float samples reach a 16-bit-only output as their 16-bit values.
TEST_F(TrackPlayerTest, AFormatTheDeviceDoesNotTakeGoesThroughThePlugLayer) {
    std::ofstream(dir.File("asound.conf"), std::ios::app)
        << "pcm.narrow { type linear slave { pcm testcard format S16_LE }\n"
        << "  hint { show on; description \"Narrow Card\" } }\n";
    const std::vector<float> samples = {0.5f, -0.5f, 0.25f, -0.25f, 0.0f, 0.125f};
    Bytes audio;
    Bytes expected;
    for (int repeat = 0; repeat < 4000; ++repeat)
        for (const float sample : samples) {
            uint32_t bits = 0;
            std::memcpy(&bits, &sample, sizeof bits);
            PutU32(audio, bits);
            PutU16(expected, static_cast<uint16_t>(static_cast<int16_t>(sample * 32768)));
        }
    WriteFileBytes(dir.File("float.wav"), audio);
    TrackPlayer out("narrow", FormatPolicy::EveryFormat());
    out.Open(dir.File("float.wav"), {2, 44100, 32, SoundOutput::SampleKind::Float, 4}, 0,
             static_cast<int64_t>(audio.size()));
    out.Play(0);
    PlayOut(out);
    EXPECT_EQ(Recorded(cardFile), expected);
    EXPECT_TRUE(CapturedErrors().empty());
}

// A format that no output takes, or that the chosen one cannot take even through the plug
// layer (a card that plays only 48 kHz, which the plug layer cannot reach from 1 kHz), is
// refused by Play with the output's error, naming the file.
TEST_F(TrackPlayerTest, AFormatTheOutputCannotTakeIsRefusedNamingTheFile) {
    std::ofstream(dir.File("asound.conf"), std::ios::app)
        << "pcm.only48k { type plug slave { pcm testcard rate 48000 }\n"
        << "  hint { show on; description \"48 kHz Card\" } }\n";
    using Kind = SoundOutput::SampleKind;
    struct Case {
        const char* name;
        const char* device;
        SoundOutput::Format format;
    };
    const Case cases[] = {
        {"16-bit float", "testcard", {2, 44100, 16, Kind::Float, 2}},
        {"40-bit integer", "testcard", {2, 44100, 40, Kind::Integer, 5}},
        {"more bits than the container", "testcard", {2, 44100, 24, Kind::Integer, 2}},
        {"33 channels", "testcard", {33, 44100, 16, Kind::Integer, 2}},
        {"1 kHz on a 48 kHz card", "only48k", {1, 1000, 16, Kind::Integer, 2}},
    };
    const std::string name = dir.File("track.wav");
    WriteFileBytes(name, PatternAudio(4 * Block));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackPlayer out(c.device, FormatPolicy::EveryFormat());
        out.Open(name, c.format, 0, 4 * Block);
        try {
            out.Play(0);
            ADD_FAILURE() << "played";
        } catch (const WaveError& e) {
            EXPECT_EQ(e.Message(),
                      "WAV device not supported\r\nOpening wave device for \"" + name + "\"");
        }
        EXPECT_FALSE(out.IsPlaying());
    }
    EXPECT_TRUE(Recorded(cardFile).empty());
}

// Nothing is written while paused, a resumed playback loses nothing, and Stop ends the sound
// at once with the output closed.
TEST_F(TrackPlayerTest, PauseWritesNothingResumeLosesNothingStopCloses) {
    // 30 s: more than the device takes at once.
    const Bytes audio = PatternAudio(30 * 176'400, 9);
    TrackPlayer out("testcard", FormatPolicy::Plain());
    out.Open(Track({}, audio));
    out.Play(0);
    out.TogglePause();
    EXPECT_TRUE(out.IsPaused());
    const uint64_t before = out.Output().framesWritten();
    ASSERT_LT(before, audio.size() / 4);
    ProcessEventsFor(50);
    EXPECT_TRUE(out.IsPlaying()) << "a paused playback goes on later";
    EXPECT_EQ(out.Output().framesWritten(), before) << "written while paused";
    out.TogglePause();
    EXPECT_FALSE(out.IsPaused());
    PlayOut(out);
    EXPECT_EQ(Recorded(cardFile), audio);

    std::filesystem::remove(cardFile);
    bool ranOut = false;
    out.OnRunOut = [&] {
        ranOut = true;
    };
    out.Play(0);
    out.TogglePause();
    out.Stop();
    EXPECT_FALSE(out.IsPlaying());
    EXPECT_FALSE(out.IsPaused());
    ProcessEventsFor(30);
    EXPECT_FALSE(ranOut) << "a stop is not a run-out";
    const Bytes recorded = Recorded(cardFile);
    EXPECT_LT(recorded.size(), audio.size());
    EXPECT_TRUE(IsPrefix(recorded, audio));
    EXPECT_TRUE(CapturedErrors().empty());
}

TEST_F(TrackPlayerTest, FailedOpeningsLeaveThePlayerClosed) {
    TrackPlayer out("usbcard", FormatPolicy::Plain());
    EXPECT_THROW(out.Open(dir.File("missing.wav")), FileOpenError);
    EXPECT_FALSE(out.IsOpen());

    Bytes wrong = MakeWav({}, PatternAudio(100));
    wrong[12] = 'X'; // "Xmt ": no fmt chunk
    WriteFileBytes(dir.File("wrong.wav"), wrong);
    try {
        out.Open(dir.File("wrong.wav"));
        FAIL() << "accepted a wrong header";
    } catch (const WaveError& e) {
        EXPECT_STREQ(e.what(), "Error: invalid WAV header");
    }
    EXPECT_FALSE(out.IsOpen());

    out.Open(Track({}, PatternAudio(100)));
    try {
        out.Play(0);
        FAIL() << "opened a device that does not exist";
    } catch (const WaveError& e) {
        EXPECT_STREQ(e.what(), "No device driver present\r\nOpening wave device \"usbcard\"");
    }
    EXPECT_FALSE(out.IsPlaying());

    try {
        out.TogglePause();
        FAIL() << "paused a closed device";
    } catch (const WaveError& e) {
        EXPECT_STREQ(e.what(), "Device handle is invalid\r\nWhile pausing");
    }
    EXPECT_FALSE(out.IsPaused());
}

// The outputs as listed are what is opened: a card output through the plug layer, a device that
// cannot be opened now still listed, and no output at all told in words.
TEST_F(TrackPlayerTest, ListedOutputsAreOpenedOnlyWhenPlayed) {
    UseAlsaConfig(dir.File("asound.conf"), {{"hdmi", "HDMI Out", dir.File("hdmi.raw")},
                                            {"broken", "Broken Card", "", false, true}});
    PlaybackDevices mixer;
    mixer.RefreshDevices();
    ASSERT_EQ(mixer.Devices.size(), 2u);

    // A mono 22,050 Hz track through plug:'hdmi'.
    const Bytes audio = PatternAudio(4 * Block + 2, 3);
    TrackPlayer out("hdmi", FormatPolicy::Plain());
    out.Open(Track({.channels = 1, .sampleRate = 22050}, audio));
    out.Play(0);
    PlayOut(out);
    EXPECT_EQ(Recorded(dir.File("hdmi.raw")), audio);

    TrackPlayer broken("broken", FormatPolicy::Plain());
    broken.Open(Track({}, audio));
    try {
        broken.Play(0);
        ADD_FAILURE() << "the device opened";
    } catch (const WaveError& e) {
        EXPECT_NE(e.Message().find("\r\nOpening wave device"), std::string::npos) << e.Message();
    }
    EXPECT_FALSE(broken.IsPlaying());

    // Nothing listed (ALSA's default is there, but not offered as an output).
    UseAlsaConfig(dir.File("asound.conf"), {{"hidden", "", cardFile}}, defaultFile);
    TrackPlayer none("", FormatPolicy::Plain());
    none.Open(Track({}, audio));
    try {
        none.Play(0);
        ADD_FAILURE() << "played without an output";
    } catch (const WaveError& e) {
        EXPECT_EQ(e.Message(), "No sound output is available");
    }
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_TRUE(CapturedErrors().empty());
}

} // namespace
