#include "wave/PlaybackHeader.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// One chunk: id, declared size and body; an odd-sized body gets its pad byte.
Bytes Chunk(const char (&id)[5], const Bytes& body, uint32_t declaredSize) {
    Bytes out;
    PutId(out, id);
    PutU32(out, declaredSize);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 == 1)
        out.push_back(0xCC);
    return out;
}

Bytes Chunk(const char (&id)[5], const Bytes& body) {
    return Chunk(id, body, static_cast<uint32_t>(body.size()));
}

struct Fmt {
    uint16_t tag = 1;
    uint16_t channels = 2;
    uint16_t bits = 16;
    uint32_t size = 16; // bytes beyond 16 are extra format bytes
};

Bytes FmtChunk(const Fmt& f, const char (&id)[5] = "fmt ") {
    Bytes body;
    PutU16(body, f.tag);
    PutU16(body, f.channels);
    PutU32(body, 22050);
    PutU32(body, 22050u * f.channels * 2);
    PutU16(body, static_cast<uint16_t>(f.channels * 2));
    PutU16(body, f.bits);
    body.resize(std::clamp<uint32_t>(f.size, 16, 64), 0xEE); // a huge declared size stays small
    return Chunk(id, body, f.size);
}

Bytes Riff(const std::vector<Bytes>& chunks, const char (&riffId)[5] = "RIFF",
           const char (&waveId)[5] = "WAVE", uint32_t riffSize = 1000) {
    Bytes out;
    PutId(out, riffId);
    PutU32(out, riffSize);
    PutId(out, waveId);
    for (const Bytes& c : chunks)
        out.insert(out.end(), c.begin(), c.end());
    return out;
}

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
    TByteFile file;
    TWaveHeader header;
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
    EXPECT_EQ(file.Read(&first, 1), 1u);
    EXPECT_EQ(first, Audio[0]);
}

struct StartCase {
    const char* what;
    Bytes bytes;
    int32_t dataStart;
};

TEST_F(PlaybackHeaderTest, DataStartFollowsTheChunksBeforeTheAudio) {
    const Bytes data = Chunk("data", Audio);
    const StartCase cases[] = {
        {"18-byte fmt and a fact chunk",
         Riff({FmtChunk({.size = 18}), Chunk("fact", Bytes(4, 1)), data}), 20 + 18 + 8 + 4 + 8},
        {"18-byte fmt, FACT, an odd LIST and its pad byte",
         Riff({FmtChunk({.size = 18}), Chunk("FACT", Bytes(4, 1)), Chunk("LIST", Bytes(25, 2)),
               data}),
         20 + 18 + (8 + 4) + (8 + 26) + 8},
        {"odd fmt size 17 with its pad byte", Riff({FmtChunk({.size = 17}), data}), 20 + 18 + 8},
        {"40-byte fmt", Riff({FmtChunk({.size = 40}), data}), 20 + 40 + 8},
        {"lower-case riff and wave ids", Riff({FmtChunk({}), data}, "riff", "wave"), 44},
        {"a capital DATA chunk skipped before the data chunk",
         Riff({FmtChunk({}), Chunk("DATA", Bytes(6, 3)), data}), 20 + 16 + (8 + 6) + 8},
        {"mono", Riff({FmtChunk({.channels = 1}), data}), 44},
        {"fmt id in capitals, as the track list takes it", Riff({FmtChunk({}, "FMT "), data}), 44},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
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
    const Bytes data = Chunk("data", Audio);
    const char* invalid = "Error: invalid WAV header";
    const RefusalCase cases[] = {
        {"empty file", {}, invalid},
        {"RIFX", Riff({FmtChunk({}), data}, "RIFX"), invalid},
        {"RIFF size of 2^31", Riff({FmtChunk({}), data}, "RIFF", "WAVE", 0x80000000u),
         "WAV file must be smaller than 2Gb."},
        {"not WAVE", Riff({FmtChunk({}), data}, "RIFF", "AVI "), invalid},
        {"extensible format tag", Riff({FmtChunk({.tag = 0xFFFE}), data}),
         "WAV file must be Windows PCM format."},
        {"3 channels", Riff({FmtChunk({.channels = 3}), data}),
         "Error: WAV file must be 1 or 2 channels"},
        {"0 channels", Riff({FmtChunk({.channels = 0}), data}),
         "Error: WAV file must be 1 or 2 channels"},
        {"6 channels", Riff({FmtChunk({.channels = 6}), data}),
         "Error: WAV file must be 1 or 2 channels"},
        {"the file's own refusal comes before the channel rule",
         Riff({FmtChunk({.channels = 3, .bits = 8}), data}),
         "Error: WAV file must be 16-bit format"},
        {"8-bit", Riff({FmtChunk({.bits = 8}), data}), "Error: WAV file must be 16-bit format"},
        {"24-bit", Riff({FmtChunk({.bits = 24}), data}), "Error: WAV file must be 16-bit format"},
        {"ends before its data chunk", Riff({FmtChunk({}), Chunk("LIST", Bytes(10, 4))}), invalid},
        {"only a DATA chunk in capitals", Riff({FmtChunk({}), Chunk("DATA", Audio)}), invalid},
        {"fmt size of 2^31", Riff({FmtChunk({.size = 0x80000000u}), data}), "Range check error"},
        {"skipped chunk size of 2^31",
         Riff({FmtChunk({}), Chunk("LIST", Bytes(4, 4), 0x80000000u), data}), "Range check error"},
        {"skipped chunk size near 2 GB, running past the end",
         Riff({FmtChunk({}), Chunk("LIST", Bytes(4, 4), 0x7FFFFFFEu)}), invalid},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        file.Close();
        EXPECT_EQ(Refusal(c.bytes), c.message);
        EXPECT_TRUE(file.IsOpen()) << "the caller closes the file";
    }
}

TEST(PlaybackReaders, OpenAndReadFailuresNameTheFile) {
    TempDir dir;
    TByteFile file;
    const std::string missing = dir.File("missing.wav");
    try {
        file.Open(missing);
        FAIL() << "opened a missing file";
    } catch (const EFOpenError& e) {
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
