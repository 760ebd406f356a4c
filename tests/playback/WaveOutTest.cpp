// The output engine playing through a real ALSA device with no sound card: a file PCM over
// "null" records exactly the bytes played.

#include "playback/WaveOut.h"

#include "AlsaTestConfig.h"
#include "GuiTestSupport.h"
#include "TestFiles.h"

#include "platform/Exception.h"
#include "playback/WaveMixer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace testing_support;

namespace {

constexpr uint32_t Block = TWaveOut::BlockSize;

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
    static void PlayOut(TWaveOut& out) {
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
    TWaveOut out;
    out.SetDevice("testcard");
    out.OpenWaveFile(Track({}, audio));
    out.Play();
    EXPECT_EQ(out.Queued, 4);
    EXPECT_EQ(out.Headers[3].Length, 100u);
    for (size_t i = 4; i < TWaveOut::MaxBlocks; ++i)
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
    TWaveOut out; // device -1: ALSA's default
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
        TWaveOut out;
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
    TWaveOut out;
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
        TWaveOut out;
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
    TWaveOut out;
    out.SetDevice("testcard");
    out.OpenWaveFile(Track({.channels = 1, .sampleRate = 400}, audio));
    out.Play();
    PlayOut(out);
    out.CloseDevice();
    EXPECT_TRUE(CapturedErrors().empty()) << CapturedErrors().front();
    EXPECT_EQ(Recorded(cardFile), audio);
}

TEST_F(WaveOutTest, PauseThenCloseDeviceResetsAndCloses) {
    const Bytes audio = PatternAudio(100 * Block, 9);
    TWaveOut out;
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
    TWaveOut out;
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
    TWaveOut out;
    out.SetDevice("testcard");
    out.OpenWaveFile(Track({}, audio));
    out.Play();
    EXPECT_EQ(out.Queued, 20);
    out.StopOutput();
    EXPECT_FALSE(out.Playing);
    EXPECT_EQ(out.Queued, 0);
    for (const TWaveOut::Block& header : out.Headers)
        EXPECT_FALSE(header.InQueue);
    out.CloseDevice();
    EXPECT_TRUE(IsPrefix(Recorded(cardFile), audio));
    EXPECT_TRUE(CapturedErrors().empty());
}

TEST_F(WaveOutTest, EndTimeStopsThePlayback) {
    const Bytes audio = PatternAudio(100 * Block, 15); // about 4.6 s
    TWaveOut out;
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
    TWaveOut out;
    EXPECT_THROW(out.OpenWaveFile(dir.File("missing.wav")), EFOpenError);
    EXPECT_FALSE(out.FileOpen);
    EXPECT_TRUE(out.EndOfData);

    Bytes wrong = MakeWav({}, PatternAudio(100));
    wrong[12] = 'X'; // "Xmt ": no fmt chunk
    WriteFileBytes(dir.File("wrong.wav"), wrong);
    try {
        out.OpenWaveFile(dir.File("wrong.wav"));
        FAIL() << "accepted a wrong header";
    } catch (const EWaveError& e) {
        EXPECT_STREQ(e.what(), "Error: invalid WAV header");
    }
    EXPECT_FALSE(out.FileOpen);
    EXPECT_TRUE(out.FileName.empty());

    out.OpenWaveFile(Track({}, PatternAudio(100)));
    out.SetDevice("usbcard");
    try {
        out.Play();
        FAIL() << "opened a device that does not exist";
    } catch (const EWaveError& e) {
        EXPECT_STREQ(e.what(), "No device driver present\r\nOpening wave device \"usbcard\"");
    }
    EXPECT_FALSE(out.DeviceOpen);

    try {
        out.TogglePause();
        FAIL() << "paused a closed device";
    } catch (const EWaveError& e) {
        EXPECT_STREQ(e.what(), "Device handle is invalid\r\nWhile pausing");
    }
    EXPECT_FALSE(out.Paused);
}

// The outputs as listed are what is opened: a card output through the plug layer, a device that
// cannot be opened now still listed, and no output at all told in words.
TEST_F(WaveOutTest, ListedOutputsAreOpenedOnlyWhenPlayed) {
    UseAlsaConfig(dir.File("asound.conf"), {{"hdmi", "HDMI Out", dir.File("hdmi.raw")},
                                            {"broken", "Broken Card", "", false, true}});
    TWaveMixer mixer;
    mixer.RefreshDevices();
    ASSERT_EQ(mixer.Devices.size(), 2u);

    // A mono 22,050 Hz track through plug:'hdmi'.
    const Bytes audio = PatternAudio(4 * Block + 2, 3);
    TWaveOut out;
    out.SetDevice("hdmi");
    out.OpenWaveFile(Track({.channels = 1, .sampleRate = 22050}, audio));
    out.Play();
    PlayOut(out);
    out.CloseDevice();
    EXPECT_EQ(Recorded(dir.File("hdmi.raw")), audio);

    TWaveOut broken;
    broken.SetDevice("broken");
    broken.OpenWaveFile(Track({}, audio));
    try {
        broken.Play();
        ADD_FAILURE() << "the device opened";
    } catch (const EWaveError& e) {
        EXPECT_NE(e.Message().find("\r\nOpening wave device"), std::string::npos) << e.Message();
    }
    EXPECT_FALSE(broken.DeviceOpen);

    // Nothing listed (ALSA's default is there, but not offered as an output).
    UseAlsaConfig(dir.File("asound.conf"), {{"hidden", "", cardFile}}, defaultFile);
    TWaveOut none;
    none.OpenWaveFile(Track({}, audio));
    try {
        none.Play();
        ADD_FAILURE() << "played without an output";
    } catch (const EWaveError& e) {
        EXPECT_EQ(e.Message(), "No sound output is available");
    }
    EXPECT_FALSE(none.DeviceOpen);
    EXPECT_TRUE(CapturedErrors().empty());
}

} // namespace
