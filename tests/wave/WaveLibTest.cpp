#include "wave/WaveLib.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <optional>

using namespace testing_support;

namespace {

struct Chunk {
    std::string id; // four characters
    Bytes body;
    std::optional<uint32_t> declaredSize; // the body's length when not given
};

struct Fmt {
    uint16_t tag = 1;
    uint16_t channels = 2;
    uint16_t bits = 16;
    uint32_t size = 16; // declared size; bytes beyond 16 are extra format bytes
    std::string id = "fmt ";
};

Chunk FmtChunk(const Fmt& fmt) {
    Bytes body;
    PutU16(body, fmt.tag);
    PutU16(body, fmt.channels);
    PutU32(body, 44100);
    PutU32(body, 44100u * fmt.channels * fmt.bits / 8);
    PutU16(body, static_cast<uint16_t>(fmt.channels * fmt.bits / 8));
    PutU16(body, fmt.bits);
    if (fmt.size > 16)
        body.resize(fmt.size, 0xEE);
    return {fmt.id, body, fmt.size};
}

Chunk DataChunk(uint32_t audioBytes, const char* id = "data") {
    return {id, PatternAudio(audioBytes), std::nullopt};
}

Chunk Other(const char* id, uint32_t size) {
    return {id, Bytes(size, 0x5A), std::nullopt};
}

// A RIFF file of the given chunks, each odd-sized body followed by its pad byte.
Bytes RiffFile(const std::vector<Chunk>& chunks, const char* riffId = "RIFF",
               const char* waveId = "WAVE", std::optional<uint32_t> riffSize = std::nullopt) {
    Bytes body;
    for (const Chunk& c : chunks) {
        body.insert(body.end(), c.id.begin(), c.id.end());
        PutU32(body, c.declaredSize.value_or(static_cast<uint32_t>(c.body.size())));
        body.insert(body.end(), c.body.begin(), c.body.end());
        if (c.body.size() % 2 == 1)
            body.push_back(0xCC);
    }
    Bytes out(riffId, riffId + 4);
    PutU32(out, riffSize.value_or(static_cast<uint32_t>(body.size() + 4)));
    out.insert(out.end(), waveId, waveId + 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::string HeaderError(const std::string& expected, const std::string& found) {
    return "WAV Header error: " + expected + " expected, " + found + " found.";
}

const std::string FourZeros(4, '\0');

} // namespace

struct HeaderCase {
    const char* name;
    Bytes file;
    std::string error;      // empty: accepted
    uint32_t dataStart = 0; // for accepted files
    uint16_t channels = 2;
};

// Accepted files stop at their first audio byte; refused ones raise the exact message.
TEST(WaveLib, ReadWaveHeaderAcceptsAndRefusesFilesInCheckingOrder) {
    const Chunk fmt = FmtChunk({});
    const Chunk data = DataChunk(100);
    const std::vector<HeaderCase> cases = {
        {"canonical", RiffFile({fmt, data}), "", 44},
        {"ids in any case", RiffFile({FmtChunk({.id = "FmT "}), data}, "riff", "wAvE"), "", 44},
        {"fmt of 18 bytes", RiffFile({FmtChunk({.size = 18}), data}), "", 46},
        {"fmt of 40 bytes", RiffFile({FmtChunk({.size = 40}), data}), "", 68},
        {"fmt of 17 bytes and pad", RiffFile({FmtChunk({.size = 17}), data}), "", 46},
        {"fmt declaring 14 bytes", RiffFile({{"fmt ", fmt.body, 14}, data}), "", 44},
        {"fact", RiffFile({fmt, Other("fact", 4), data}), "", 56},
        {"FACT", RiffFile({fmt, Other("FACT", 4), data}), "", 56},
        {"LIST of 25 bytes and pad", RiffFile({fmt, Other("LIST", 25), data}), "", 78},
        {"fact, LIST, junk",
         RiffFile({fmt, Other("Fact", 5), Other("LIST", 3), Other("junk", 0), data}), "",
         36 + 14 + 12 + 8 + 8},
        {"6 channels", RiffFile({FmtChunk({.channels = 6}), data}), "", 44, 6},
        {"RIFF size 2^31-1", RiffFile({fmt, data}, "RIFF", "WAVE", 0x7FFFFFFFu), "", 44},
        {"empty file", {}, HeaderError("RIFF", FourZeros)},
        {"RIFX", RiffFile({fmt, data}, "RIFX"), HeaderError("RIFF", "RIFX")},
        {"RIFF size 2^31", RiffFile({fmt, data}, "RIFF", "WAVE", 0x80000000u),
         "WAV file must be smaller than 2Gb."},
        {"not WAVE", RiffFile({fmt, data}, "RIFF", "avi "), HeaderError("WAVE", "AVI ")},
        {"no fmt", RiffFile({data}), HeaderError("FMT ", "DATA")},
        {"extensible 16-bit", RiffFile({FmtChunk({.tag = 0xFFFE, .size = 40}), data}),
         "WAV file must be Windows PCM format."},
        {"tag before bits", RiffFile({FmtChunk({.tag = 3, .bits = 32}), data}),
         "WAV file must be Windows PCM format."},
        {"8-bit", RiffFile({FmtChunk({.bits = 8}), data}),
         "Wave file is 8-bit format. It should be 16-bit format."},
        {"24-bit", RiffFile({FmtChunk({.bits = 24}), data}),
         "Wave file is 24-bit format. It should be 16-bit format."},
        {"DATA in capitals", RiffFile({fmt, DataChunk(100, "DATA")}),
         HeaderError("DATA", FourZeros)},
        {"no data chunk", RiffFile({fmt, Other("LIST", 10)}), HeaderError("DATA", FourZeros)},
        {"id beginning with a zero byte",
         RiffFile({fmt, Chunk{std::string("\0abc", 4), {}, std::nullopt}, data}),
         HeaderError("DATA", std::string("\0ABC", 4))},
        {"fmt size 2^31", RiffFile({{"fmt ", fmt.body, 0x80000000u}, data}), "Range check error"},
        {"fact size 2^32-1", RiffFile({fmt, {"fact", {}, 0xFFFFFFFFu}, data}), "Range check error"},
        {"chunk size 2^31", RiffFile({fmt, {"LIST", {}, 0x80000000u}, data}), "Range check error"},
        {"chunk size 2^31-1 runs off the end", RiffFile({fmt, {"LIST", {}, 0x7FFFFFFFu}, data}),
         HeaderError("DATA", FourZeros)},
    };
    TempDir dir;
    const std::string name = dir.File("case.wav");
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(name, c.file);
        TWaveFile f;
        f.OpenForRead(name);
        f.Seek(3); // the reader rewinds by itself
        if (c.error.empty()) {
            ASSERT_NO_THROW(ReadWaveHeader(f));
            EXPECT_EQ(f.Position(), c.dataStart);
            EXPECT_EQ(f.Header.DataSize, 100u);
            EXPECT_EQ(f.Header.Channels, c.channels);
            EXPECT_EQ(f.Header.SampleRate, 44100u);
            EXPECT_EQ(IdToString(f.Header.DataId), "data");
            EXPECT_EQ(f.ReadByte(), PatternAudio(100)[0]);
        } else {
            try {
                ReadWaveHeader(f);
                ADD_FAILURE() << "accepted";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), c.error);
                if (c.error == "Range check error")
                    EXPECT_NE(dynamic_cast<const ERangeError*>(&e), nullptr);
                else
                    EXPECT_NE(dynamic_cast<const EWaveError*>(&e), nullptr);
            }
            EXPECT_TRUE(f.IsOpen());
        }
    }
}

TEST(WaveLib, DataSizeBeyondTheFileIsAcceptedAndReadsAsZeros) {
    TempDir dir;
    const std::string name = dir.File("short.wav");
    Bytes file = RiffFile({FmtChunk({}), {"data", {0x11, 0x22}, 1000}});
    WriteFileBytes(name, file);
    TWaveFile f;
    f.OpenForRead(name);
    ReadWaveHeader(f);
    EXPECT_EQ(f.Header.DataSize, 1000u);
    EXPECT_EQ(f.ReadWord(), 0x2211);
    EXPECT_EQ(f.ReadWord(), 0);
    EXPECT_EQ(f.Position(), 46u);
}

TEST(WaveLib, WrittenHeaderIsTheCanonical44BytesAndReadsBackUnchanged) {
    TempDir dir;
    const std::string name = dir.File("out.wav");
    TWaveFile out;
    out.CreateForWrite(name);
    out.Header.FormatTag = 1;
    out.Header.Channels = 2;
    out.Header.SampleRate = 44100;
    out.Header.BytesPerSec = 176400;
    out.Header.BlockAlign = 4;
    out.Header.BitsPerSample = 16;
    out.Header.DataSize = 1000000;
    out.Header.RiffSize = 1000036;
    out.Header.FmtSize = 40;                  // as read from a source with extra format bytes
    out.Header.DataId = {'f', 'a', 'c', 't'}; // ids come from the literals, not the record
    WriteWaveHeader(out);
    EXPECT_EQ(out.Header.FmtSize, 16u);
    EXPECT_EQ(out.Position(), WaveHeaderSize);
    const Bytes audio = PatternAudio(64);
    out.WriteBlock(audio.data(), 64);
    out.Close();

    const Bytes expected = {0x52, 0x49, 0x46, 0x46, 0x64, 0x42, 0x0F, 0x00, 0x57, 0x41, 0x56,
                            0x45, 0x66, 0x6D, 0x74, 0x20, 0x10, 0x00, 0x00, 0x00, 0x01, 0x00,
                            0x02, 0x00, 0x44, 0xAC, 0x00, 0x00, 0x10, 0xB1, 0x02, 0x00, 0x04,
                            0x00, 0x10, 0x00, 0x64, 0x61, 0x74, 0x61, 0x40, 0x42, 0x0F, 0x00};
    const Bytes written = ReadFileBytes(name);
    ASSERT_EQ(written.size(), 44u + 64u);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 44), expected);

    TWaveHeader sent = out.Header;
    sent.RiffId = {'R', 'I', 'F', 'F'};
    sent.WaveId = {'W', 'A', 'V', 'E'};
    sent.FmtId = {'f', 'm', 't', ' '};
    sent.DataId = {'d', 'a', 't', 'a'};
    TWaveFile in;
    in.OpenForRead(name);
    ReadWaveHeader(in);
    EXPECT_EQ(in.Header, sent);
    EXPECT_EQ(in.Position(), 44u);
}

TEST(WaveLib, ChunkIdPredicates) {
    EXPECT_TRUE(IsFactChunkId({'f', 'A', 'c', 'T'}));
    EXPECT_FALSE(IsFactChunkId({'f', 'a', 'c', 0}));
    EXPECT_TRUE(IsDataChunkId({'d', 'a', 't', 'a'}));
    EXPECT_FALSE(IsDataChunkId({'D', 'a', 't', 'a'}));
    EXPECT_FALSE(IsDataChunkId({'d', 'a', 't', 0}));
    EXPECT_EQ(IdToString({'a', 0, 'b', 0}), std::string("a\0b\0", 4));
}

TEST(WaveLib, WholeFrameBytesCutsToTheBlockAlign) {
    struct Case {
        uint64_t size;
        uint16_t blockAlign;
        uint64_t expected;
    } cases[] = {
        {400, 4, 400},   {402, 4, 400}, {403, 4, 400},
        {1001, 2, 1000}, {12, 12, 12},  {23, 12, 12},
        {5, 0, 4},       {5, 3, 4},     {UINT32_MAX, 4, UINT32_MAX - 3},
        {0, 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WholeFrameBytes(c.size, c.blockAlign), c.expected)
            << c.size << "/" << c.blockAlign;
}

// What follows the data chunk decides whether the file holds more audio than it declares.
TEST(WaveLib, ReadSourceTailTellsWhatCouldBeAudioFromWhatCannot) {
    const auto chunk = [](const char* id, uint32_t size, uint32_t bodyBytes) {
        Bytes out(id, id + 4);
        PutU32(out, size);
        out.resize(out.size() + bodyBytes, 'x');
        return out;
    };
    const auto join = [](std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const Bytes& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    Bytes id3v1(128, ' ');
    std::copy_n("TAG", 3, id3v1.begin());
    using enum TSourceTail;
    struct Case {
        const char* name;
        uint32_t dataSize; // declared; the file holds 100 audio bytes (101 when odd, with pad)
        Bytes after;
        TSourceTail expected;
    } cases[] = {
        {"nothing after", 100, {}, Whole},
        {"a LIST chunk", 100, chunk("LIST", 4, 4), Whole},
        {"odd chunk with pad, then another", 100, join({chunk("id3 ", 3, 4), chunk("junk", 0, 0)}),
         Whole},
        {"odd chunk whose last pad is missing", 100, chunk("id3 ", 3, 3), Whole},
        {"odd data size and its pad byte", 99, chunk("LIST", 2, 2), Whole},
        {"odd data size without its pad byte", 101, {}, Whole},
        {"odd data size, no pad byte, a chunk", 101, chunk("LIST", 4, 4), Whole},
        {"zero bytes after", 100, Bytes(64, 0), Whole},
        {"a chunk, then zero bytes", 100, join({chunk("LIST", 4, 4), Bytes(9, 0)}), Whole},
        {"an ID3v1 tag at the end", 100, id3v1, Whole},
        {"a chunk, zeros and an ID3v1 tag", 100, join({chunk("LIST", 4, 4), Bytes(3, 0), id3v1}),
         Whole},
        {"declared beyond the file", 400, {}, HoldsLess},
        {"data size 0, audio after", 0, {}, HoldsMore},
        {"a second data chunk", 100, chunk("data", 8, 8), HoldsMore},
        {"a DATA chunk after a LIST chunk", 100, join({chunk("LIST", 4, 4), chunk("DATA", 2, 2)}),
         HoldsMore},
        {"audio after", 100, PatternAudio(64, 9), HoldsMore},
        {"audio, then an ID3v1 tag", 100, join({PatternAudio(64, 9), id3v1}), HoldsMore},
        {"a TAG that is not the last 128 bytes", 100, join({id3v1, Bytes(1, 0)}), HoldsMore},
        {"a chunk running past the end", 100, chunk("LIST", 40, 39), HoldsMore},
        {"an id with a control character", 100, chunk("LI\tT", 4, 4), HoldsMore},
        {"fewer than eight bytes", 100, Bytes{'L', 'I', 'S', 'T', 0}, HoldsMore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = MakeWav({}, PatternAudio(c.dataSize == 101 ? 101 : 100));
        if (c.dataSize == 99)
            file.back() = 0; // the pad byte of 99 audio bytes
        for (int i = 0; i < 4; ++i)
            file[40 + i] = static_cast<uint8_t>(c.dataSize >> (8 * i));
        file.insert(file.end(), c.after.begin(), c.after.end());
        TempDir dir;
        WriteFileBytes(dir.File("a.wav"), file);
        TWaveFile wave;
        wave.OpenForRead(dir.File("a.wav"));
        ReadWaveHeader(wave);
        EXPECT_EQ(ReadSourceTail(wave, wave.Position()), c.expected);
        EXPECT_EQ(wave.Position(), 44u) << "the position does not move";
    }
}

TEST(WaveLib, RefusalsNameTheFileTheyAreAbout) {
    TempDir dir;
    WriteFileBytes(dir.File("empty.wav"), {});
    TWaveFile wave;
    wave.OpenForRead(dir.File("empty.wav"));
    try {
        ReadWaveHeader(wave);
        FAIL() << "accepted";
    } catch (const EWaveError& e) {
        EXPECT_EQ(e.Message(), HeaderError("RIFF", FourZeros));
        EXPECT_EQ(e.FileName(), dir.File("empty.wav"));
        EXPECT_EQ(e.Reason(), "");
    }
}
