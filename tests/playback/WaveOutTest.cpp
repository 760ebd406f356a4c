// The output engine playing through a real ALSA device with no sound card: a file PCM over
// "null" records exactly the bytes played.

#include "playback/WaveOut.h"

#include "AlsaTestConfig.h"
#include "GuiTestSupport.h"
#include "TestFiles.h"

#include "platform/Exception.h"
#include "playback/PlaybackDevices.h"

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

constexpr uint32_t Block = WaveOut::BlockSize;

class WaveOutTest : public ::testing::Test {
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

    // Lets the device hand its blocks back until the playback has run out (at most 5 s).
    static void PlayOut(WaveOut& out) {
        QElapsedTimer timer;
        timer.start();
        while (out.Playing && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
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

TEST_F(WaveOutTest, TrackShorterThanTheRingQueuesOnlyTheBlocksWithData) {
    const Bytes audio = PatternAudio(3 * Block + 100);
    WaveOut out;
    out.SetDevice("testcard");
    out.OpenWaveFile(Track({}, audio));
    out.Play();
    EXPECT_EQ(out.Queued, 4);
    EXPECT_EQ(out.Headers[3].Length, 100u);
    for (size_t i = 4; i < WaveOut::MaxBlocks; ++i)
        EXPECT_EQ(out.Headers[i].Length, 0u) << "block " << i;
    EXPECT_TRUE(out.EndOfData);

    PlayOut(out);
    EXPECT_FALSE(out.Playing);
    EXPECT_EQ(out.Queued, 0);
    EXPECT_TRUE(out.DeviceOpen) << "the device stays open after the playback ran out";
    out.CloseDevice();
    EXPECT_FALSE(out.DeviceOpen);
    EXPECT_EQ(Recorded(cardFile), audio);
    EXPECT_TRUE(CapturedErrors().empty());
}

TEST_F(WaveOutTest, LengthAfterTheStartAnExactMultipleOfTheBlockSize) {
    // 100 ms of 44.1 kHz stereo 16-bit is 17,640 bytes; 150 ms starts there too.
    const Bytes audio = PatternAudio(17640 + 25 * Block, 7);
    WaveOut out; // device -1: ALSA's default
    out.OpenWaveFile(Track({}, audio));
    out.SetStartTime(150);
    out.Play();
    EXPECT_FALSE(out.EndOfData) << "20 full blocks";
    PlayOut(out);
    EXPECT_FALSE(out.Playing);
    EXPECT_TRUE(out.EndOfData);
    out.CloseDevice();
    EXPECT_EQ(Recorded(defaultFile), From(audio, 17640));
    EXPECT_EQ(out.StartTime, 0);
    EXPECT_EQ(out.EndTime, -1);
    EXPECT_TRUE(CapturedErrors().empty());
}

TEST_F(WaveOutTest, StartAtOrBeyondTheEndQueuesNothingUntilClosed) {
    for (int32_t startMs : {100, 5000}) {
        SCOPED_TRACE(startMs);
        WaveOut out;
        out.SetDevice("testcard");
        out.OpenWaveFile(Track({}, PatternAudio(17640))); // exactly 100 ms
        out.SetStartTime(startMs);
        out.Play();
        EXPECT_EQ(out.Queued, 0);
        ProcessEventsFor(20);
        EXPECT_TRUE(out.Playing) << "no block can come back to end it";
        out.CloseDevice();
        EXPECT_FALSE(out.Playing);
        EXPECT_FALSE(out.DeviceOpen);
        EXPECT_TRUE(Recorded(cardFile).empty());
    }
    EXPECT_TRUE(CapturedErrors().empty());
}

TEST_F(WaveOutTest, ChunkAfterTheDataChunkIsNotPlayed) {
    const Bytes audio = PatternAudio(2 * Block + 40, 3);
    Bytes list;
    PutId(list, "LIST");
    PutU32(list, 26);
    list.resize(list.size() + 26, 0x7F);
    WaveOut out;
    out.SetDevice("testcard");
    out.OpenWaveFile(Track({}, audio, list));
    out.Play();
    PlayOut(out);
    out.CloseDevice();
    EXPECT_EQ(Recorded(cardFile), audio);
}

TEST_F(WaveOutTest, StartIsRoundedDownToAWholeFrame) {
    // At 11,025 Hz a 100 ms step is 4,410 bytes in stereo (not a whole 4-byte frame) and
    // 2,205 in mono (not a whole 2-byte frame).
    struct Case {
        uint16_t channels;
        size_t start;
    };
    for (const Case c : {Case{2, 4408}, Case{1, 2204}}) {
        SCOPED_TRACE(c.channels);
        const Bytes audio = PatternAudio(3 * Block, c.channels);
        WaveOut out;
        out.SetDevice("testcard");
        out.OpenWaveFile(Track({.channels = c.channels, .sampleRate = 11025}, audio));
        out.SetStartTime(100);
        out.Play();
        PlayOut(out);
        out.CloseDevice();
        EXPECT_EQ(Recorded(cardFile), From(audio, c.start));
    }
    EXPECT_TRUE(CapturedErrors().empty());
}

TEST_F(WaveOutTest, ByteRateBelow1000PerSecondPlays) {
    // 400 Hz mono 16-bit: 800 bytes per second, less than one byte per millisecond.
    const Bytes audio = PatternAudio(25 * Block, 5);
    WaveOut out;
    out.SetDevice("testcard");
    out.OpenWaveFile(Track({.channels = 1, .sampleRate = 400}, audio));
    out.Play();
    PlayOut(out);
    out.CloseDevice();
    EXPECT_TRUE(CapturedErrors().empty()) << CapturedErrors().front();
    EXPECT_EQ(Recorded(cardFile), audio);
}

// Every uncompressed layout of a WAV file plays byte for byte: whole frames in every block, also
// where a frame (6, 18 or 24 bytes) does not divide a block, from a start rounded down to a
// frame, and nothing of what follows the audio.
TEST_F(WaveOutTest, EveryUncompressedFormatPlaysByteForByteInWholeFrames) {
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
        // Half a second and one frame more: several blocks and a short last one.
        const Bytes audio = PatternAudio(frame * (11025 / 2 + 1), frame);
        Bytes file(44, 0); // a header the engine is not asked to read
        file.insert(file.end(), audio.begin(), audio.end());
        file.insert(file.end(), 40, 0x7F); // a chunk after the audio
        WriteFileBytes(dir.File("track.wav"), file);
        std::filesystem::remove(cardFile);

        WaveOut out;
        out.SetDevice("testcard");
        out.OpenWaveFile(dir.File("track.wav"), c.format, 44, audio.size());
        out.SetStartTime(100); // 1,102.5 frames: from frame 1,102
        out.Play();
        PlayOut(out);
        EXPECT_FALSE(out.Playing);
        out.CloseDevice();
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

// The end time is a time of the audio itself, whatever the frame of its format: a block of 24
// valid bits in 4 bytes plays 8 bytes a stereo frame, not the 6 its bits alone would take.
TEST_F(WaveOutTest, EndTimeFollowsTheFramesOfTheFormat) {
    using Kind = SoundOutput::SampleKind;
    for (const SoundOutput::Format format : {SoundOutput::Format{2, 44100, 24, Kind::Integer, 4},
                                             SoundOutput::Format{2, 44100, 24, Kind::Integer, 3}}) {
        SCOPED_TRACE(format.FrameBytes());
        const uint32_t perSecond = 44100 * format.FrameBytes();
        const Bytes audio = PatternAudio(3 * perSecond, 17);
        WriteFileBytes(dir.File("track.wav"), audio);
        WaveOut out;
        out.SetDevice("testcard");
        out.OpenWaveFile(dir.File("track.wav"), format, 0, audio.size());
        out.SetEndTime(1000);
        out.Play();
        PlayOut(out);
        EXPECT_FALSE(out.Playing);
        // Stopped by the block that starts at 1 s or later, which had then been played.
        EXPECT_GE(int64_t{out.BytesPlayed}, int64_t{perSecond});
        EXPECT_LT(int64_t{out.BytesPlayed}, int64_t{perSecond} + WaveOut::BlockSize);
        EXPECT_GE(out.PlayPosition, 1000u);
        EXPECT_LT(out.PlayPosition, 1000u + 1000u * WaveOut::BlockSize / perSecond + 1);
        out.CloseDevice();
    }
    EXPECT_TRUE(CapturedErrors().empty());
}

// A device that takes fewer formats than a file holds gets the audio through ALSA's plug layer:
// float samples reach a 16-bit-only output as their 16-bit values.
TEST_F(WaveOutTest, AFormatTheDeviceDoesNotTakeGoesThroughThePlugLayer) {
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
    WaveOut out;
    out.SetDevice("narrow");
    out.OpenWaveFile(dir.File("float.wav"), {2, 44100, 32, SoundOutput::SampleKind::Float, 4}, 0,
                     audio.size());
    out.Play();
    PlayOut(out);
    out.CloseDevice();
    EXPECT_EQ(Recorded(cardFile), expected);
    EXPECT_TRUE(CapturedErrors().empty());
}

// A format that no output takes, or that the chosen one cannot take even through the plug
// layer (a card that plays only 48 kHz, which the plug layer cannot reach from 1 kHz), is
// refused by Play with the multimedia error, naming the file.
TEST_F(WaveOutTest, AFormatTheOutputCannotTakeIsRefusedNamingTheFile) {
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
        WaveOut out;
        out.SetDevice(c.device);
        out.OpenWaveFile(name, c.format, 0, 4 * Block);
        try {
            out.Play();
            ADD_FAILURE() << "played";
        } catch (const WaveError& e) {
            EXPECT_EQ(e.Message(),
                      "WAV device not supported\r\nOpening wave device for \"" + name + "\"");
        }
        EXPECT_FALSE(out.DeviceOpen);
        EXPECT_FALSE(out.Output.isOpen());
    }
    EXPECT_TRUE(Recorded(cardFile).empty());
}

TEST_F(WaveOutTest, PauseThenCloseDeviceResetsAndCloses) {
    const Bytes audio = PatternAudio(100 * Block, 9);
    WaveOut out;
    out.SetDevice("testcard");
    out.OpenWaveFile(Track({}, audio));
    out.Play();
    out.TogglePause();
    EXPECT_TRUE(out.Paused);
    ProcessEventsFor(30);
    EXPECT_TRUE(out.Playing) << "a paused device keeps its blocks";
    out.CloseDevice();
    EXPECT_FALSE(out.DeviceOpen);
    EXPECT_FALSE(out.Playing);
    EXPECT_EQ(out.Queued, 0);
    EXPECT_TRUE(out.Paused) << "cleared only by the next open";
    const Bytes recorded = Recorded(cardFile);
    EXPECT_LE(recorded.size(), size_t{20} * Block) << "nothing is written while paused";
    EXPECT_TRUE(IsPrefix(recorded, audio));
    EXPECT_TRUE(CapturedErrors().empty());

    out.Play();
    EXPECT_FALSE(out.Paused);
    out.CloseDevice();
}

TEST_F(WaveOutTest, PauseAndResumeLoseNothing) {
    const Bytes audio = PatternAudio(60 * Block, 11);
    WaveOut out;
    out.SetDevice("testcard");
    out.OpenWaveFile(Track({}, audio));
    out.Play();
    out.TogglePause();
    ProcessEventsFor(20);
    out.TogglePause();
    EXPECT_FALSE(out.Paused);
    PlayOut(out);
    out.CloseDevice();
    EXPECT_EQ(Recorded(cardFile), audio);
    EXPECT_TRUE(CapturedErrors().empty());
}

TEST_F(WaveOutTest, StopOutputTakesBackEveryBlock) {
    const Bytes audio = PatternAudio(100 * Block, 13);
    WaveOut out;
    out.SetDevice("testcard");
    out.OpenWaveFile(Track({}, audio));
    out.Play();
    EXPECT_EQ(out.Queued, 20);
    out.StopOutput();
    EXPECT_FALSE(out.Playing);
    EXPECT_EQ(out.Queued, 0);
    for (const WaveOut::Block& header : out.Headers)
        EXPECT_FALSE(header.InQueue);
    out.CloseDevice();
    EXPECT_TRUE(IsPrefix(Recorded(cardFile), audio));
    EXPECT_TRUE(CapturedErrors().empty());
}

TEST_F(WaveOutTest, EndTimeStopsThePlayback) {
    const Bytes audio = PatternAudio(100 * Block, 15); // about 4.6 s
    WaveOut out;
    out.SetDevice("testcard");
    out.OpenWaveFile(Track({}, audio));
    out.SetEndTime(500);
    out.Play();
    PlayOut(out);
    EXPECT_FALSE(out.Playing);
    EXPECT_GE(out.PlayPosition, 500u);
    EXPECT_LT(out.PlayPosition, 600u);
    out.CloseDevice();
    const Bytes recorded = Recorded(cardFile);
    EXPECT_LT(recorded.size(), audio.size());
    EXPECT_TRUE(IsPrefix(recorded, audio));
}

TEST_F(WaveOutTest, FailedOpeningsLeaveTheEngineClosed) {
    WaveOut out;
    EXPECT_THROW(out.OpenWaveFile(dir.File("missing.wav")), FileOpenError);
    EXPECT_FALSE(out.FileOpen);
    EXPECT_TRUE(out.EndOfData);

    Bytes wrong = MakeWav({}, PatternAudio(100));
    wrong[12] = 'X'; // "Xmt ": no fmt chunk
    WriteFileBytes(dir.File("wrong.wav"), wrong);
    try {
        out.OpenWaveFile(dir.File("wrong.wav"));
        FAIL() << "accepted a wrong header";
    } catch (const WaveError& e) {
        EXPECT_STREQ(e.what(), "Error: invalid WAV header");
    }
    EXPECT_FALSE(out.FileOpen);
    EXPECT_TRUE(out.FileName.empty());

    out.OpenWaveFile(Track({}, PatternAudio(100)));
    out.SetDevice("usbcard");
    try {
        out.Play();
        FAIL() << "opened a device that does not exist";
    } catch (const WaveError& e) {
        EXPECT_STREQ(e.what(), "No device driver present\r\nOpening wave device \"usbcard\"");
    }
    EXPECT_FALSE(out.DeviceOpen);

    try {
        out.TogglePause();
        FAIL() << "paused a closed device";
    } catch (const WaveError& e) {
        EXPECT_STREQ(e.what(), "Device handle is invalid\r\nWhile pausing");
    }
    EXPECT_FALSE(out.Paused);
}

// The outputs as listed are what is opened: a card output through the plug layer, a device that
// cannot be opened now still listed, and no output at all told in words.
TEST_F(WaveOutTest, ListedOutputsAreOpenedOnlyWhenPlayed) {
    UseAlsaConfig(dir.File("asound.conf"), {{"hdmi", "HDMI Out", dir.File("hdmi.raw")},
                                            {"broken", "Broken Card", "", false, true}});
    PlaybackDevices mixer;
    mixer.RefreshDevices();
    ASSERT_EQ(mixer.Devices.size(), 2u);

    // A mono 22,050 Hz track through plug:'hdmi'.
    const Bytes audio = PatternAudio(4 * Block + 2, 3);
    WaveOut out;
    out.SetDevice("hdmi");
    out.OpenWaveFile(Track({.channels = 1, .sampleRate = 22050}, audio));
    out.Play();
    PlayOut(out);
    out.CloseDevice();
    EXPECT_EQ(Recorded(dir.File("hdmi.raw")), audio);

    WaveOut broken;
    broken.SetDevice("broken");
    broken.OpenWaveFile(Track({}, audio));
    try {
        broken.Play();
        ADD_FAILURE() << "the device opened";
    } catch (const WaveError& e) {
        EXPECT_NE(e.Message().find("\r\nOpening wave device"), std::string::npos) << e.Message();
    }
    EXPECT_FALSE(broken.DeviceOpen);

    // Nothing listed (ALSA's default is there, but not offered as an output).
    UseAlsaConfig(dir.File("asound.conf"), {{"hidden", "", cardFile}}, defaultFile);
    WaveOut none;
    none.OpenWaveFile(Track({}, audio));
    try {
        none.Play();
        ADD_FAILURE() << "played without an output";
    } catch (const WaveError& e) {
        EXPECT_EQ(e.Message(), "No sound output is available");
    }
    EXPECT_FALSE(none.DeviceOpen);
    EXPECT_TRUE(CapturedErrors().empty());
}

} // namespace
