/*
 * Tests GetWaveHeader, which reads a WAV header from an open ByteFile, fills a WaveHeader, sets
 * dataStart to the offset of the audio and leaves the file there. Each file is built with the RIFF
 * helpers, written to track.wav and opened by the fixture's Read; Refusal turns a thrown exception
 * into its message, or "(accepted)" when none comes. Cases share one fixture, so each closes the
 * file before Read opens it again. The reader leaves the file open even when it refuses, and its
 * caller closes it.
 */
#include "playback/PlaybackHeader.h"

#include "RiffFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// The data chunk of every case holds these 40 bytes, and DataSize is checked against them.
const Bytes Audio = PatternAudio(40);

class PlaybackHeaderTest : public ::testing::Test {
protected:
    // Writes the bytes, opens them as the engine does and runs the reader.
    void Read(const Bytes& bytes) {
        WriteFileBytes(name, bytes);
        file.Open(name);
        GetWaveHeader(file, header, dataStart);
    }

    // The message the reader raises for these bytes.
    std::string Refusal(const Bytes& bytes) {
        try {
            Read(bytes);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(accepted)";
    }

    TempDir dir;
    std::string name = dir.File("track.wav");
    ByteFile file;
    WaveHeader header;
    // -1 shows that the reader never set it.
    int32_t dataStart = -1;
};

TEST_F(PlaybackHeaderTest, CanonicalFileStartsItsAudioAt44) {
    Read(MakeWav({}, Audio));
    EXPECT_EQ(dataStart, 44);
    EXPECT_EQ(file.Position(), 44);
    EXPECT_EQ(header.Channels, 2);
    EXPECT_EQ(header.SampleRate, 44100u);
    EXPECT_EQ(header.BitsPerSample, 16);
    EXPECT_EQ(header.DataSize, Audio.size());
    uint8_t first = 0;
    // The first byte read after the header is the first audio byte, so the file stands at the
    // data.
    EXPECT_EQ(file.Read(&first, 1), 1u);
    EXPECT_EQ(first, Audio[0]);
}

struct StartCase {
    const char* what;
    Bytes bytes;
    int32_t dataStart;
};

TEST_F(PlaybackHeaderTest, DataStartFollowsTheChunksBeforeTheAudio) {
    // Offsets add up chunk by chunk: 20 is the 12-byte RIFF header plus the 8-byte fmt header. For
    // example 20 + 18 (fmt body) + 8 + 4 (fact) + 8 (data header) = 58. An odd chunk is followed
    // by a pad byte, so the 25-byte LIST takes 8 + 26 and a 17-byte fmt takes 18.
    const Bytes data = RiffChunk("data", Audio);
    const StartCase cases[] = {
        {"18-byte fmt and a fact chunk",
         RiffWave({FmtChunk({.size = 18}), RiffChunk("fact", Bytes(4, 1)), data}),
         20 + 18 + 8 + 4 + 8},
        {"18-byte fmt, FACT, an odd LIST and its pad byte",
         RiffWave({FmtChunk({.size = 18}), RiffChunk("FACT", Bytes(4, 1)),
                   RiffChunk("LIST", Bytes(25, 2)), data}),
         20 + 18 + (8 + 4) + (8 + 26) + 8},
        {"odd fmt size 17 with its pad byte", RiffWave({FmtChunk({.size = 17}), data}),
         20 + 18 + 8},
        {"40-byte fmt", RiffWave({FmtChunk({.size = 40}), data}), 20 + 40 + 8},
        {"lower-case riff and wave ids", RiffWave({FmtChunk({}), data}, "riff", "wave"), 44},
        {"a capital DATA chunk skipped before the data chunk",
         RiffWave({FmtChunk({}), RiffChunk("DATA", Bytes(6, 3)), data}), 20 + 16 + (8 + 6) + 8},
        {"mono", RiffWave({FmtChunk({.channels = 1}), data}), 44},
        {"fmt id in capitals, as the track list takes it", RiffWave({FmtChunk({}, "FMT "), data}),
         44},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case left the file open, and Read opens it again.
        file.Close();
        Read(c.bytes);
        EXPECT_EQ(dataStart, c.dataStart);
        EXPECT_EQ(file.Position(), c.dataStart);
        EXPECT_EQ(header.DataSize, Audio.size());
    }
}

struct RefusalCase {
    const char* what;
    Bytes bytes;
    const char* message;
};

TEST_F(PlaybackHeaderTest, RefusalsAndTheirMessages) {
    const Bytes data = RiffChunk("data", Audio);
    const char* invalid = "Error: invalid WAV header";
    const RefusalCase cases[] = {
        {"empty file", {}, invalid},
        {"RIFX", RiffWave({FmtChunk({}), data}, "RIFX"), invalid},
        // A RIFF size past the end of the file is a placeholder: the audio held plays.
        {"RIFF size of 2^31 past the end",
         RiffWave({FmtChunk({}), data}, "RIFF", "WAVE", 0x80000000u), "(accepted)"},
        {"not WAVE", RiffWave({FmtChunk({}), data}, "RIFF", "AVI "), invalid},
        {"extensible format tag", RiffWave({FmtChunk({.tag = 0xFFFE}), data}),
         "WAV file must be Windows PCM format."},
        {"3 channels", RiffWave({FmtChunk({.channels = 3}), data}),
         "Error: WAV file must be 1 or 2 channels"},
        {"0 channels", RiffWave({FmtChunk({.channels = 0}), data}),
         "Error: WAV file must be 1 or 2 channels"},
        {"6 channels", RiffWave({FmtChunk({.channels = 6}), data}),
         "Error: WAV file must be 1 or 2 channels"},
        {"the file's own refusal comes before the channel rule",
         RiffWave({FmtChunk({.channels = 3, .bits = 8}), data}),
         "Error: WAV file must be 16-bit format"},
        {"8-bit", RiffWave({FmtChunk({.bits = 8}), data}), "Error: WAV file must be 16-bit format"},
        {"24-bit", RiffWave({FmtChunk({.bits = 24}), data}),
         "Error: WAV file must be 16-bit format"},
        {"ends before its data chunk", RiffWave({FmtChunk({}), RiffChunk("LIST", Bytes(10, 4))}),
         invalid},
        {"only a DATA chunk in capitals", RiffWave({FmtChunk({}), RiffChunk("DATA", Audio)}),
         invalid},
        {"fmt size of 2^31", RiffWave({FmtChunk({.size = 0x80000000u}), data}),
         "Range check error"},
        {"skipped chunk size of 2^31",
         RiffWave({FmtChunk({}), RiffChunk("LIST", Bytes(4, 4), 0x80000000u), data}),
         "Range check error"},
        {"skipped chunk size near 2 GB, running past the end",
         RiffWave({FmtChunk({}), RiffChunk("LIST", Bytes(4, 4), 0x7FFFFFFEu)}), invalid},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        file.Close();
        EXPECT_EQ(Refusal(c.bytes), c.message);
        EXPECT_TRUE(file.IsOpen()) << "the caller closes the file";
    }
}

// ByteFile reports a missing file as a FileOpenError with the name and the reason, and stays
// closed. A folder may open and fail only on the read, so the test reads too; whichever step
// fails, the message contains the folder's path.
TEST(PlaybackReaders, OpenAndReadFailuresNameTheFile) {
    TempDir dir;
    ByteFile file;
    const std::string missing = dir.File("missing.wav");
    try {
        file.Open(missing);
        FAIL() << "opened a missing file";
    } catch (const FileOpenError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file \"" + missing + "\". No such file or directory");
    }
    EXPECT_FALSE(file.IsOpen());
    try {
        file.Open(dir.Path().string());
        uint8_t b = 0;
        file.ReadAt(0, &b, 1);
        FAIL() << "read a folder";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find(dir.Path().string()), std::string::npos) << e.what();
    }
}

} // namespace
