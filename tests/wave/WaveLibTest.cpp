/*
 * Tests the WAV header readers against files built byte by byte: ReadWaveHeader, which works on an
 * open WaveFile and throws on refusal, and ReadWave, which works on a byte source and returns a
 * WaveInfo whose refusal message must match the thrown one. Further tests cover writing the
 * canonical header, the chunk-id predicates, cutting sizes to whole frames, sorting what follows
 * the data chunk, the ChunkWalker and its stop reasons, 64-bit offsets in a sparse file, the
 * every-format policy and the recovery of unfinished recordings. Each test writes its files into a
 * TempDir, and each table-driven test runs its named rows under SCOPED_TRACE so that a failure
 * names its row.
 */
#include "wave/WaveLib.h"
#include "playback/PlaybackHeader.h"

#include "RiffFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <vector>

using namespace testing_support;

namespace {

// Builds a chunk of audioBytes pattern bytes under id; rows pass another id to test how the data
// id is matched.
Bytes DataChunk(uint32_t audioBytes, const char (&id)[5] = "data") {
    return RiffChunk(id, PatternAudio(audioBytes));
}

// Builds a chunk whose body is size filler bytes of 0x5A, for chunks the readers must step over;
// an odd size lets a row check the pad byte that follows.
Bytes Other(const char (&id)[5], uint32_t size) {
    return RiffChunk(id, Bytes(size, 0x5A));
}

// The first n bytes of a file, as a recorder that stopped there leaves it.
Bytes Cut(Bytes file, size_t n) {
    // Shrinking drops the tail; an n larger than the file would instead add zero bytes.
    file.resize(n);
    return file;
}

// Builds the message the readers give when an id differs from the one expected, so that a table
// row can state both ids, e.g. HeaderError("WAVE", "AVI ").
std::string HeaderError(const std::string& expected, const std::string& found) {
    return "WAV Header error: " + expected + " expected, " + found + " found.";
}

// The readers show this as the found id once they have run past the end of the bytes, because
// missing bytes read as zero.
const std::string FourZeros(4, '\0');

} // namespace

// One row of the header table: the file bytes, the exact refusal message (empty for acceptance)
// and, for accepted files, the offset of the first audio byte and the channel count, which every
// row leaves at 2.
struct HeaderCase {
    const char* name;
    Bytes file;
    std::string error;      // empty: accepted
    uint32_t dataStart = 0; // for accepted files
    uint16_t channels = 2;
};

// Accepted files stop at their first audio byte; refused ones raise the exact message. The
// reader gives the same answer on the bytes in memory as on the file.
TEST(WaveLib, ReadWaveHeaderAcceptsAndRefusesFilesInCheckingOrder) {
    // In these rows ids match in any case except the data id, which must be lowercase, and the
    // found id is shown in capitals. An id whose first byte is zero ends the search, while other
    // control characters are stepped over. Size fields of 2^31 and more raise a range error, while
    // 2^31 - 1 only runs past the end. The format tag is checked before the bit depth, and an fmt
    // chunk cut by the end reads its missing fields as zero, hence "0-bit".
    const Bytes fmt = FmtChunk({});
    // Drops the 8-byte chunk header, so that rows can rewrap the same 16-byte body under another
    // declared size; under a declared 14 the data still starts at 44.
    const Bytes fmtBody(fmt.begin() + 8, fmt.end());
    // Every accepted row holds this chunk of 100 audio bytes, which the loop checks through
    // DataSize and the first byte read.
    const Bytes data = DataChunk(100);
    // The data start counts 12 bytes for the RIFF header, 8 plus the padded body for each chunk
    // before data, and 8 for the data header. For example, the canonical file gives 12 + 24 + 8 =
    // 44, an fmt of 17 bytes with its pad gives 12 + 26 + 8 = 46, and a 25-byte LIST after fmt
    // gives 36 + 34 + 8 = 78.
    const std::vector<HeaderCase> cases = {
        {"canonical", RiffWave({fmt, data}), "", 44},
        {"ids in any case", RiffWave({FmtChunk({}, "FmT "), data}, "riff", "wAvE"), "", 44},
        {"fmt of 18 bytes", RiffWave({FmtChunk({.size = 18}), data}), "", 46},
        {"fmt of 40 bytes", RiffWave({FmtChunk({.size = 40}), data}), "", 68},
        {"fmt of 17 bytes and pad", RiffWave({FmtChunk({.size = 17}), data}), "", 46},
        {"fmt declaring 14 bytes", RiffWave({RiffChunk("fmt ", fmtBody, 14), data}), "", 44},
        {"fact", RiffWave({fmt, Other("fact", 4), data}), "", 56},
        {"FACT", RiffWave({fmt, Other("FACT", 4), data}), "", 56},
        {"LIST of 25 bytes and pad", RiffWave({fmt, Other("LIST", 25), data}), "", 78},
        {"fact, LIST, junk",
         RiffWave({fmt, Other("Fact", 5), Other("LIST", 3), Other("junk", 0), data}), "",
         36 + 14 + 12 + 8 + 8},
        {"a fact chunk after another chunk",
         RiffWave({fmt, Other("LIST", 2), Other("fAcT", 4), data}), "", 36 + 10 + 12 + 8},
        {"an id with control characters",
         RiffWave({fmt,
                   Other("a\x01\x02"
                         "b",
                         2),
                   data}),
         "", 36 + 10 + 8},
        {"JUNK before fmt", RiffWave({Other("JUNK", 28), fmt, data}), "", 44 + 36},
        {"RIFF size 2^31-1", RiffWave({fmt, data}, "RIFF", "WAVE", 0x7FFFFFFFu), "", 44},
        {"empty file", {}, HeaderError("RIFF", FourZeros)},
        {"RIFX", RiffWave({fmt, data}, "RIFX"), HeaderError("RIFF", "RIFX")},
        {"RIFF size 2^31 past the end of the file",
         RiffWave({fmt, data}, "RIFF", "WAVE", 0x80000000u), "", 44},
        {"not WAVE", RiffWave({fmt, data}, "RIFF", "avi "), HeaderError("WAVE", "AVI ")},
        {"no fmt", RiffWave({data}), HeaderError("FMT ", "DATA")},
        {"extensible 16-bit", RiffWave({FmtChunk({.tag = 0xFFFE, .size = 40}), data}),
         "WAV file must be Windows PCM format."},
        {"tag before bits", RiffWave({FmtChunk({.tag = 3, .bits = 32}), data}),
         "WAV file must be Windows PCM format."},
        {"8-bit", RiffWave({FmtChunk({.bits = 8}), data}),
         "Wave file is 8-bit format. It should be 16-bit format."},
        {"24-bit", RiffWave({FmtChunk({.bits = 24}), data}),
         "Wave file is 24-bit format. It should be 16-bit format."},
        {"6 channels", RiffWave({FmtChunk({.channels = 6}), data}),
         "WAV file has 6 channels. It should be Mono or Stereo."},
        {"no sample rate", RiffWave({FmtChunk({.sampleRate = 0}), data}),
         "WAV file has a sample rate of 0 Hz. It should be 1 to 3072000 Hz."},
        {"block align 2 for stereo",
         RiffWave({[&] {
                       // The byte at 8 + 12 is the low byte of BlockAlign: 8 bytes of chunk
                       // header, then 12 bytes into the fmt body.
                       Bytes f = fmt;
                       f[8 + 12] = 2;
                       return f;
                   }(),
                   data}),
         "WAV file has a block alignment of 2 bytes. It should be 4 bytes for 2 channels of "
         "16-bit samples."},
        {"byte rate 0xFFFFFFF0",
         RiffWave({[&] {
                       // The four bytes at 8 + 8 are the byte-rate field of the fmt body, here all
                       // set to 0xFF.
                       Bytes f = fmt;
                       std::fill_n(f.begin() + 8 + 8, 4, 0xFF);
                       return f;
                   }(),
                   data}),
         "case.wav has a wrong byte rate in its header."},
        {"DATA in capitals", RiffWave({fmt, DataChunk(100, "DATA")}),
         HeaderError("DATA", FourZeros)},
        {"no data chunk", RiffWave({fmt, Other("LIST", 10)}), HeaderError("DATA", FourZeros)},
        {"id beginning with a zero byte", RiffWave({fmt, RiffChunk("\0abc", {}), data}),
         HeaderError("DATA", std::string("\0ABC", 4))},
        {"fmt size 2^31", RiffWave({RiffChunk("fmt ", fmtBody, 0x80000000u), data}),
         "Range check error"},
        {"fact size 2^32-1", RiffWave({fmt, RiffChunk("fact", {}, 0xFFFFFFFFu), data}),
         "Range check error"},
        {"chunk size 2^31", RiffWave({fmt, RiffChunk("LIST", {}, 0x80000000u), data}),
         "Range check error"},
        {"chunk size 2^31-1 runs off the end",
         RiffWave({fmt, RiffChunk("LIST", {}, 0x7FFFFFFFu), data}), HeaderError("DATA", FourZeros)},
        {"ends inside the fmt chunk", Cut(RiffWave({fmt}), 30),
         "Wave file is 0-bit format. It should be 16-bit format."},
        {"ends inside an id", Cut(RiffWave({fmt, data}), 38), HeaderError("DATA", FourZeros)},
    };
    // One file name serves every row; each row rewrites the file before opening it, so no row
    // reads another row's bytes.
    TempDir dir;
    const std::string name = dir.File("case.wav");
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(name, c.file);
        WaveFile f;
        f.OpenForRead(name);
        // Starting away from zero checks that ReadWaveHeader seeks to the start of the file
        // itself.
        f.Seek(3); // the reader rewinds by itself
        if (c.error.empty()) {
            ASSERT_NO_THROW(ReadWaveHeader(f));
            // After acceptance the file stands at the first audio byte, so the next byte read must
            // be the first pattern byte.
            EXPECT_EQ(f.Position(), c.dataStart);
            EXPECT_EQ(f.Header.DataSize, 100u);
            EXPECT_EQ(f.Header.Channels, c.channels);
            EXPECT_EQ(f.Header.SampleRate, 44100u);
            EXPECT_EQ(IdToString(f.Header.DataId), "data");
            EXPECT_EQ(f.ReadByte(), PatternAudio(100)[0]);
        } else {
            // The refusal must come as an Exception with the exact message. The range rows must
            // raise an OutOfRangeError, and every other refusal a WaveError.
            try {
                ReadWaveHeader(f);
                ADD_FAILURE() << "accepted";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), c.error);
                if (c.error == "Range check error")
                    EXPECT_NE(dynamic_cast<const OutOfRangeError*>(&e), nullptr);
                else
                    EXPECT_NE(dynamic_cast<const WaveError*>(&e), nullptr);
            }
            // A refusal must leave the WaveFile open.
            EXPECT_TRUE(f.IsOpen());
        }

        // The same bytes go through ReadWave from memory, which must agree with the file reader on
        // acceptance, message, data offset and the header record.
        MemorySource memory(c.file);
        // ReadWave throws for the range rows too, instead of returning a refusal, so nothing else
        // is compared for them.
        if (c.error == "Range check error") {
            EXPECT_THROW(ReadWave(memory), OutOfRangeError);
            continue;
        }
        // ReadWave reports a refusal inside the WaveInfo instead of throwing.
        const WaveInfo info = ReadWave(memory);
        EXPECT_EQ(info.Accepted(), c.error.empty());
        // For an accepted file the refusal message is empty, which matches the row's empty error.
        EXPECT_EQ(WaveRefusalMessage(info, "case.wav"), c.error);
        if (info.Accepted()) {
            EXPECT_EQ(info.DataOffset, c.dataStart);
            EXPECT_EQ(info.DataBytes, 100u);
            // The fmt chunk sits at 12, except where a 36-byte JUNK chunk comes first and puts it
            // at 12 + 36 = 48.
            EXPECT_EQ(info.FmtOffset, std::string(c.name) == "JUNK before fmt" ? 48u : 12u);
            EXPECT_EQ(info.Header, f.Header);
        }
    }
}

// A data chunk whose header the end of the file cuts is taken with its size bytes past the end
// as zero; the file then stands at its end.
TEST(WaveLib, DataChunkHeaderCutByTheEnd) {
    // An empty data chunk makes a 44-byte file. Cutting it to 42 leaves two of the four size
    // bytes, and the last kept byte, at offset 41, is set to 1. The size then reads as 00 01 00 00
    // little-endian, which is 0x0100.
    Bytes file = RiffWave({FmtChunk({}), DataChunk(0)});
    file.resize(file.size() - 2);
    file[file.size() - 1] = 0x01;
    TempDir dir;
    WriteFileBytes(dir.File("cut.wav"), file);
    WaveFile f;
    f.OpenForRead(dir.File("cut.wav"));
    ReadWaveHeader(f);
    EXPECT_EQ(f.Header.DataSize, 0x0100u);
    // The file reader stops at the end of the 42-byte file, while ReadWave still places the data
    // at 44, past that end.
    EXPECT_EQ(f.Position(), file.size());
    MemorySource memory(file);
    EXPECT_EQ(ReadWave(memory).DataOffset, 44u);
}

TEST(WaveLib, DataSizeBeyondTheFileIsAcceptedAndReadsAsZeros) {
    TempDir dir;
    const std::string name = dir.File("short.wav");
    // The data chunk declares 1000 bytes but holds only the two bytes 0x11 and 0x22.
    Bytes file = RiffWave({FmtChunk({}), RiffChunk("data", {0x11, 0x22}, 1000)});
    WriteFileBytes(name, file);
    WaveFile f;
    f.OpenForRead(name);
    ReadWaveHeader(f);
    EXPECT_EQ(f.Header.DataSize, 1000u);
    // Words are little-endian. The second read finds no bytes and gives 0, and the position stays
    // at the end, 44 + 2 = 46.
    EXPECT_EQ(f.ReadWord(), 0x2211);
    EXPECT_EQ(f.ReadWord(), 0);
    EXPECT_EQ(f.Position(), 46u);
}

TEST(WaveLib, WrittenHeaderIsTheCanonical44BytesAndReadsBackUnchanged) {
    TempDir dir;
    const std::string name = dir.File("out.wav");
    WaveFile out;
    out.CreateForWrite(name);
    // The record describes 16-bit stereo at 44100 Hz: 4 bytes a frame, 44100 * 4 = 176400 bytes a
    // second, and RiffSize = DataSize + 36.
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
    // WriteWaveHeader writes 44 bytes from the record, sets FmtSize in the record to 16 and leaves
    // the file at WaveHeaderSize, where the audio follows.
    WriteWaveHeader(out);
    EXPECT_EQ(out.Header.FmtSize, 16u);
    EXPECT_EQ(out.Position(), WaveHeaderSize);
    const Bytes audio = PatternAudio(64);
    out.WriteBlock(audio.data(), 64);
    out.Close();

    // The first 44 bytes the written file must begin with.
    const Bytes expected = {0x52, 0x49, 0x46, 0x46, 0x64, 0x42, 0x0F, 0x00, 0x57, 0x41, 0x56,
                            0x45, 0x66, 0x6D, 0x74, 0x20, 0x10, 0x00, 0x00, 0x00, 0x01, 0x00,
                            0x02, 0x00, 0x44, 0xAC, 0x00, 0x00, 0x10, 0xB1, 0x02, 0x00, 0x04,
                            0x00, 0x10, 0x00, 0x64, 0x61, 0x74, 0x61, 0x40, 0x42, 0x0F, 0x00};
    const Bytes written = ReadFileBytes(name);
    ASSERT_EQ(written.size(), 44u + 64u);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 44), expected);

    // The header read back must equal the written record once the record's ids are set to the
    // literals the writer put in the file.
    WaveHeader sent = out.Header;
    sent.RiffId = {'R', 'I', 'F', 'F'};
    sent.WaveId = {'W', 'A', 'V', 'E'};
    sent.FmtId = {'f', 'm', 't', ' '};
    sent.DataId = {'d', 'a', 't', 'a'};
    WaveFile in;
    in.OpenForRead(name);
    ReadWaveHeader(in);
    EXPECT_EQ(in.Header, sent);
    EXPECT_EQ(in.Position(), 44u);
}

TEST(WaveLib, ChunkIdPredicates) {
    // A printable id may hold a space, but not a tab, 0x7F or a zero byte.
    EXPECT_TRUE(IsPrintableChunkId({'L', 'I', 'S', 'T'}));
    EXPECT_TRUE(IsPrintableChunkId({'i', 'd', '3', ' '}));
    EXPECT_FALSE(IsPrintableChunkId({'L', 'I', '\t', 'T'}));
    EXPECT_FALSE(IsPrintableChunkId({'L', 'I', 'S', 0x7F}));
    EXPECT_FALSE(IsPrintableChunkId({0, 'a', 'b', 'c'}));
    // The data id must match byte for byte, so a capital D or a trailing zero fails.
    EXPECT_TRUE(IsDataChunkId({'d', 'a', 't', 'a'}));
    EXPECT_FALSE(IsDataChunkId({'D', 'a', 't', 'a'}));
    EXPECT_FALSE(IsDataChunkId({'d', 'a', 't', 0}));
    // IdToString keeps all four bytes, zeros included.
    EXPECT_EQ(IdToString({'a', 0, 'b', 0}), std::string("a\0b\0", 4));
}

TEST(WaveLib, WholeFrameBytesCutsToTheBlockAlign) {
    // Sizes are cut down to a multiple of the block align: 403 with 4 gives 400, and 23 with 12
    // gives 12. A block align of 0 turns 5 into 4, 1 leaves 7 unchanged, and a size of 0 stays 0.
    struct Case {
        uint64_t size;
        uint16_t blockAlign;
        uint64_t expected;
    } cases[] = {
        {400, 4, 400}, {402, 4, 400},
        {403, 4, 400}, {1001, 2, 1000},
        {12, 12, 12},  {23, 12, 12},
        {5, 0, 4},     {5, 3, 3},
        {7, 1, 7},     {UINT32_MAX, 4, UINT32_MAX - 3},
        {0, 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WholeFrameBytes(c.size, c.blockAlign), c.expected)
            << c.size << "/" << c.blockAlign;
}

// What follows the data chunk decides whether the file holds more audio than it declares.
TEST(WaveLib, ReadSourceTailTellsWhatCouldBeAudioFromWhatCannot) {
    // Builds an id, a declared size and bodyBytes filler bytes; a body shorter than the size makes
    // a chunk that runs past the end.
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
    // A 128-byte block beginning with TAG, which the classifier accepts only as the last 128 bytes
    // of the file.
    Bytes id3v1(128, ' ');
    std::copy_n("TAG", 3, id3v1.begin());
    using enum SourceTail;
    // One row: the data size written into the header, the bytes appended after the audio, and the
    // verdict.
    struct Case {
        const char* name;
        uint32_t dataSize; // declared; the file holds 100 audio bytes (101 when odd, with pad)
        Bytes after;
        SourceTail expected;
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
        // MakeWav's header is taken as 44 bytes, with the size field at offsets 40 to 43. Only a
        // declared 101 holds 101 audio bytes; every other row holds 100.
        Bytes file = MakeWav({}, PatternAudio(c.dataSize == 101 ? 101 : 100));
        // With 99 declared, the 100th byte stands as the pad byte after odd audio, so it is
        // zeroed.
        if (c.dataSize == 99)
            file.back() = 0; // the pad byte of 99 audio bytes
        // Writes the declared size little-endian over the size field, whatever MakeWav put there.
        for (int i = 0; i < 4; ++i)
            file[40 + i] = static_cast<uint8_t>(c.dataSize >> (8 * i));
        file.insert(file.end(), c.after.begin(), c.after.end());
        TempDir dir;
        WriteFileBytes(dir.File("a.wav"), file);
        WaveFile wave;
        wave.OpenForRead(dir.File("a.wav"));
        ReadWaveHeader(wave);
        // Trailing chunks with printable ids, zeros and a final TAG block count as Whole, and a
        // declared size past the file counts as HoldsLess. Audio bytes, a data chunk in either
        // case, a cut chunk, a control-character id or fewer than 8 bytes count as HoldsMore.
        EXPECT_EQ(ReadSourceTail(wave, wave.Position()), c.expected);
        EXPECT_EQ(wave.Position(), 44u) << "the position does not move";
    }
}

// Besides its message, a WaveError carries the path the WaveFile was opened with, and an empty
// Reason for a header refusal.
TEST(WaveLib, RefusalsNameTheFileTheyAreAbout) {
    TempDir dir;
    WriteFileBytes(dir.File("empty.wav"), {});
    WaveFile wave;
    wave.OpenForRead(dir.File("empty.wav"));
    try {
        ReadWaveHeader(wave);
        FAIL() << "accepted";
    } catch (const WaveError& e) {
        EXPECT_EQ(e.Message(), HeaderError("RIFF", FourZeros));
        EXPECT_EQ(e.FileName(), dir.File("empty.wav"));
        EXPECT_EQ(e.Reason(), "");
    }
}

namespace {

// Uses the same layout as the chunk lambda in the tail test: the id's bytes, the declared size
// little-endian, then bodyBytes filler bytes.
Bytes RawChunk(const std::string& id, uint32_t declaredSize, uint32_t bodyBytes) {
    Bytes out(id.begin(), id.end());
    PutU32(out, declaredSize);
    out.resize(out.size() + bodyBytes, 'x');
    return out;
}

// Concatenates the parts in order.
Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

// Each chunk is reported with its id, declared size and offset; a chunk that does not fit into
// the range is reported and ends the walk, and so does the end of the range.
TEST(ChunkWalker, ReportsEachChunkAndWhyTheWalkEnded) {
    using WalkState = ChunkWalker::WalkState;
    // What the walk reported for one chunk, compared as a whole.
    struct Seen {
        std::string id;
        uint32_t size;
        uint64_t offset;
        bool operator==(const Seen&) const = default;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        uint64_t begin;
        uint64_t end; // UINT64_MAX: the whole source
        std::vector<Seen> expected;
        WalkState stop;
    };
    // Offsets step by 8 plus the size plus one pad byte for an odd size: an id3 chunk of 3 at
    // offset 4 puts the next chunk at 4 + 8 + 3 + 1 = 16. A range end of 11 leaves three bytes of
    // the second header, which reads as id "jun" plus a zero and size 0, with HeaderCut. An end of
    // 16 takes that whole header but cuts its 4-byte body, so the walk ends with BodyCut.
    const Case cases[] = {
        {"nothing in the range", Bytes(6, 1), 6, UINT64_MAX, {}, WalkState::End},
        {"two chunks that fill the range",
         Joined({RawChunk("LIST", 4, 4), RawChunk("junk", 0, 0)}),
         0,
         UINT64_MAX,
         {{"LIST", 4, 0}, {"junk", 0, 12}},
         WalkState::End},
        {"an odd chunk and its pad byte",
         Joined({Bytes(4, 0), RawChunk("id3 ", 3, 4), RawChunk("data", 2, 2)}),
         4,
         UINT64_MAX,
         {{"id3 ", 3, 4}, {"data", 2, 16}},
         WalkState::End},
        {"the pad byte of the last chunk missing",
         RawChunk("id3 ", 3, 3),
         0,
         UINT64_MAX,
         {{"id3 ", 3, 0}},
         WalkState::End},
        {"ids are not judged",
         Joined({RawChunk(std::string("\0a\tb", 4), 0, 0), RawChunk("LIST", 0, 0)}),
         0,
         UINT64_MAX,
         {{std::string("\0a\tb", 4), 0, 0}, {"LIST", 0, 8}},
         WalkState::End},
        {"a body running past the end",
         Joined({RawChunk("LIST", 2, 2), RawChunk("junk", 40, 39)}),
         0,
         UINT64_MAX,
         {{"LIST", 2, 0}, {"junk", 40, 10}},
         WalkState::BodyCut},
        {"a size near 4 GiB",
         RawChunk("LIST", 0xFFFFFFFFu, 4),
         0,
         UINT64_MAX,
         {{"LIST", 0xFFFFFFFFu, 0}},
         WalkState::BodyCut},
        {"a header cut by the end, its missing bytes as zero",
         Joined({RawChunk("LIST", 0, 0), Bytes{'a', 'b', 'c', 'd', 7}}),
         0,
         UINT64_MAX,
         {{"LIST", 0, 0}, {"abcd", 7, 8}},
         WalkState::HeaderCut},
        {"a range that ends before the source: bytes past it are not read",
         Joined({RawChunk("LIST", 0, 0), RawChunk("junk", 4, 4)}),
         0,
         16,
         {{"LIST", 0, 0}, {"junk", 4, 8}},
         WalkState::BodyCut},
        {"a range that ends mid-header",
         Joined({RawChunk("LIST", 0, 0), RawChunk("junk", 4, 4)}),
         0,
         11,
         {{"LIST", 0, 0}, {std::string("jun\0", 4), 0, 8}},
         WalkState::HeaderCut},
        {"a range past the source's end is cut to it",
         RawChunk("LIST", 4, 4),
         0,
         100,
         {{"LIST", 4, 0}},
         WalkState::End},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySource source(c.bytes);
        ChunkWalker walker(source, c.begin, c.end);
        std::vector<Seen> seen;
        // Next yields chunks until the walk stops; Stop then tells whether the range ended
        // cleanly, inside a header or inside a body.
        while (const std::optional<ChunkHeader> chunk = walker.Next())
            seen.push_back({IdToString(chunk->Id), chunk->Size, chunk->Offset});
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(walker.Stop(), c.stop);
        // Calling Next again after the stop must still yield nothing.
        EXPECT_FALSE(walker.Next().has_value()) << "a stopped walk stays stopped";
    }
}

// Offsets are 64-bit: in a sparse file of more than 4 GiB the walker finds the chunks where they
// are, and audio that starts beyond what the program's 32-bit positions reach is "Range check
// error" rather than a wrapped position.
TEST(ChunkWalker, FindsChunksPastFourGiBInASparseFile) {
    // The head holds the 12-byte RIFF header and the 24-byte fmt chunk, so the first JUNK starts
    // at 36. Its declared 0x7FFFFFFF bytes and one pad byte put the second JUNK at 36 + 8 +
    // 0x80000000.
    const uint64_t second = 36 + 8 + 0x80000000ull; // the first JUNK, odd-sized, and its pad
    // The second JUNK declares the same size, so the data chunk lands another 8 + 0x80000000 bytes
    // on, past 4 GiB.
    const uint64_t third = second + 8 + 0x80000000ull;
    TempDir dir;
    const std::string name = dir.File("huge.wav");
    {
        Bytes head = RiffWave({FmtChunk({})});
        const Bytes junk = RiffChunk("JUNK", {}, 0x7FFFFFFFu);
        head.insert(head.end(), junk.begin(), junk.end());
        const Bytes data = RiffChunk("data", {1, 2, 3, 4});
        // Each pwrite goes to its own offset, and the gaps between the writes are never written.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
        ASSERT_EQ(::pwrite(fd, junk.data(), junk.size(), static_cast<off_t>(second)), 8);
        ASSERT_EQ(::pwrite(fd, data.data(), data.size(), static_cast<off_t>(third)), 12);
        ::close(fd);
    }
    WaveFile file;
    file.OpenForRead(name);
    // The file ends with the 12-byte data chunk: its 8-byte header and four audio bytes.
    ASSERT_EQ(file.FileLength(), third + 12);
    DataFileSource source(file);
    // The walk starts after the RIFF header and runs to the end of the file.
    ChunkWalker walker(source, 12, source.Length());
    std::vector<uint64_t> offsets;
    while (const std::optional<ChunkHeader> chunk = walker.Next())
        offsets.push_back(chunk->Offset);
    EXPECT_EQ(offsets, (std::vector<uint64_t>{12, 36, second, third}));
    EXPECT_EQ(walker.Stop(), ChunkWalker::WalkState::End);

    // ReadWave on the 64-bit source accepts the file and puts the audio right after the data
    // header, while both readers built on 32-bit positions refuse with a range error.
    const WaveInfo info = ReadWave(source);
    EXPECT_TRUE(info.Accepted());
    EXPECT_EQ(info.DataOffset, third + 8);
    EXPECT_EQ(MessageOf([&] { ReadWaveHeader(file); }), "Range check error");
    ByteFile preview;
    preview.Open(name);
    WaveHeader header;
    int32_t dataStart = 0;
    EXPECT_EQ(MessageOf([&] { GetWaveHeader(preview, header, dataStart); }), "Range check error");
}

namespace {

// One row for the every-format table; for accepted files it gives the expected format record, data
// start and size, container, and fmt offset.
struct AnyFormatCase {
    const char* name;
    Bytes file;
    std::string error; // with all formats; empty: accepted
    WaveFormat format{};
    uint64_t dataStart = 0;
    uint64_t dataBytes = 100;
    WaveContainer container = WaveContainer::Riff;
    uint64_t fmtOffset = 12;
};

WaveFormat Plain(uint16_t tag, SampleKind kind, uint16_t bits, uint16_t channels = 2,
                 uint32_t mask = 0, uint16_t validBits = 0) {
    // The expected record is for 44100 Hz. The frame is channels * bits / 8 bytes and the byte
    // rate is 44100 times that; 2 channels of 24 bits give 6 and 264600. A validBits of 0 stands
    // for all the bits.
    const auto align = static_cast<uint16_t>(channels * bits / 8);
    return {tag,   kind,           bits, validBits != 0 ? validBits : bits, channels, mask,
            44100, 44100u * align, align};
}

} // namespace

// With every format on, the files recorders and editors write are read whole; what is still
// refused says why in the reader's style. With it off, each of them is refused as before, and
// marked as one that every format would take.
TEST(WaveLib, AllFormatsReadsEveryUncompressedWav) {
    using enum SampleKind;
    const Bytes fmt = FmtChunk({});
    const Bytes data = DataChunk(100);
    // An extensible fmt chunk expected to read as 6 channels of 24 bits with mask 0x3F and 20
    // valid bits. Its 48 bytes put the audio at 12 + 48 + 8, and its row holds 108 bytes, 6 frames
    // of 18.
    const Bytes ext24 = ExtensibleFmtChunk(1, 6, 24, 44100, 0x3F, 20);
    const WaveFormat pcm16 = Plain(1, Integer, 16);
    // A bext chunk of 603 bytes takes 8 + 603 + 1 = 612, and an iXML chunk of 11 takes 20, so fmt
    // sits at 12 + 612 + 20 = 644 and the audio at 644 + 24 + 8. RF64 and BW64 files have a
    // 36-byte ds64 chunk first, which puts fmt at 48 and the audio at 80. A data size of
    // 0xFFFFFFFF there is read from ds64 instead.
    const std::vector<AnyFormatCase> cases = {
        {"canonical", RiffWave({fmt, data}), "", pcm16, 44},
        {"bext and iXML before fmt, odd sizes padded",
         RiffWave({Other("bext", 603), Other("iXML", 11), fmt, data}), "", pcm16,
         12 + 612 + 20 + 24 + 8, 100, WaveContainer::Riff, 12 + 612 + 20},
        {"JUNK first, fmt after LIST", RiffWave({Other("JUNK", 28), Other("LIST", 4), fmt, data}),
         "", pcm16, 12 + 36 + 12 + 24 + 8, 100, WaveContainer::Riff, 12 + 36 + 12},
        {"a second fmt chunk is passed over",
         RiffWave({fmt, FmtChunk({.channels = 1, .bits = 8}), data}), "", pcm16, 12 + 24 + 24 + 8},
        {"RIFF size 2 GB and more", RiffWave({fmt, data}, "RIFF", "WAVE", 0xFFFFFFF0u), "", pcm16,
         44},
        {"float 32", RiffWave({FmtChunk({.tag = 3, .bits = 32}), data}), "", Plain(3, Float, 32),
         44},
        {"float 64 mono", RiffWave({FmtChunk({.tag = 3, .channels = 1, .bits = 64}), data}), "",
         Plain(3, Float, 64, 1), 44},
        {"8-bit", RiffWave({FmtChunk({.bits = 8}), data}), "", Plain(1, Integer, 8), 44},
        {"24-bit", RiffWave({FmtChunk({.bits = 24}), DataChunk(102)}), "", Plain(1, Integer, 24),
         44, 102},
        {"32-bit", RiffWave({FmtChunk({.bits = 32}), data}), "", Plain(1, Integer, 32), 44},
        {"extensible 6 channels of 24 bits, 20 valid", RiffWave({ext24, DataChunk(108)}), "",
         Plain(0xFFFE, Integer, 24, 6, 0x3F, 20), 12 + 48 + 8, 108},
        {"extensible float", RiffWave({ExtensibleFmtChunk(3, 2, 32, 44100, 3, 32), data}), "",
         Plain(0xFFFE, Float, 32, 2, 3), 68},
        {"32 channels of 8 bits", RiffWave({FmtChunk({.channels = 32, .bits = 8}), DataChunk(128)}),
         "", Plain(1, Integer, 8, 32), 44, 128},
        {"RF64, data size from ds64",
         Rf64Wave({fmt, RiffChunk("data", PatternAudio(100), ~0u)}, 100), "", pcm16,
         12 + 36 + 24 + 8, 100, WaveContainer::Rf64, 48},
        {"BW64", Rf64Wave({fmt, data}, 100, "BW64"), "", pcm16, 12 + 36 + 24 + 8, 100,
         WaveContainer::Bw64, 48},
        {"RF64 without ds64", RiffWave({fmt, data}, "RF64"), HeaderError("DS64", "FMT ")},
        {"RF64 with a ds64 chunk too short", RiffWave({Other("ds64", 8), fmt, data}, "RF64"),
         "WAV Header error: the DS64 chunk is too short to hold the sizes."},
        {"fmt after data", RiffWave({data, fmt}), HeaderError("FMT ", "DATA")},
        {"no fmt", RiffWave({Other("bext", 10), data}), HeaderError("FMT ", "DATA")},
        {"no data", RiffWave({fmt, Other("LIST", 4)}), HeaderError("DATA", FourZeros)},
        {"ADPCM", RiffWave({FmtChunk({.tag = 2, .bits = 4}), data}),
         "WAV file must be Windows PCM format."},
        {"a-law", RiffWave({FmtChunk({.tag = 6, .bits = 8}), data}),
         "WAV file must be Windows PCM format."},
        {"mu-law", RiffWave({FmtChunk({.tag = 7, .bits = 8}), data}),
         "WAV file must be Windows PCM format."},
        {"MPEG", RiffWave({FmtChunk({.tag = 0x55, .bits = 0}), data}),
         "WAV file must be Windows PCM format."},
        {"extensible of another sub-format",
         RiffWave({ExtensibleFmtChunk(2, 2, 16, 44100, 3, 16), data}),
         "WAV file must be Windows PCM format."},
        {"extensible too short", RiffWave({FmtChunk({.tag = 0xFFFE, .size = 18}), data}),
         "WAV file must be Windows PCM format."},
        {"12-bit", RiffWave({FmtChunk({.bits = 12}), data}),
         "Wave file is 12-bit format. It should be 8, 16, 24 or 32-bit format."},
        {"16-bit float", RiffWave({FmtChunk({.tag = 3, .bits = 16}), data}),
         "Wave file is 16-bit float format. It should be 32 or 64-bit float format."},
        {"no channels", RiffWave({FmtChunk({.channels = 0}), data}),
         "WAV file has 0 channels. It should have 1 to 32 channels."},
        {"33 channels", RiffWave({FmtChunk({.channels = 33}), data}),
         "WAV file has 33 channels. It should have 1 to 32 channels."},
        {"block align of another size",
         RiffWave({[] {
                       Bytes f = FmtChunk({.bits = 24});
                       f[8 + 12] = 8; // BlockAlign 8 for two 24-bit samples
                       return f;
                   }(),
                   data}),
         "WAV file has a block alignment of 8 bytes. It should be 6 bytes for 2 channels of "
         "24-bit samples."},
    };
    for (const AnyFormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySource memory(c.file);
        // The same bytes are read under both policies.
        const WaveInfo info = ReadWave(memory, FormatPolicy::EveryFormat());
        EXPECT_EQ(WaveRefusalMessage(info), c.error);
        const WaveInfo plain = ReadWave(memory, FormatPolicy::Plain());
        if (!c.error.empty()) {
            // A file that every format still refuses is never marked as one every format would
            // take.
            EXPECT_FALSE(plain.AllFormatsWouldAccept);
            continue;
        }
        EXPECT_EQ(info.Format, c.format);
        EXPECT_EQ(info.DataOffset, c.dataStart);
        EXPECT_EQ(info.DataBytes, c.dataBytes);
        EXPECT_EQ(info.Container, c.container);
        EXPECT_EQ(info.FmtOffset, c.fmtOffset);
        // A file whose data chunk holds its declared audio is not marked as recovered.
        EXPECT_FALSE(info.Recovered);
        // Off, only 16-bit PCM with fmt first is read; every other is refused as one all formats
        // take.
        EXPECT_EQ(plain.Accepted(),
                  c.format == pcm16 && c.fmtOffset == 12 && c.container == WaveContainer::Riff);
        // AllFormatsWouldAccept must be set exactly when the plain policy refuses a file that the
        // every-format policy takes.
        EXPECT_EQ(plain.AllFormatsWouldAccept, !plain.Accepted());
        if (plain.Accepted()) {
            EXPECT_EQ(plain.Format, info.Format);
        }
    }
}

// A recorder that lost power leaves a data size of 0 (or one it fixed earlier) with audio after
// it: with all formats its audio is read to the end of the file, in whole frames. Anything that
// makes the data chunk not the last thing in the file leaves the declared size.
TEST(WaveLib, AllFormatsRecoversAnUnfinishedRecording) {
    const Bytes fmt = FmtChunk({.bits = 24}); // frames of 6 bytes
    // 604 bytes make 100 whole frames of 6 bytes, with 4 bytes left over.
    const Bytes audio = PatternAudio(600 + 4);
    // Audio that happens to hold a trailer's id where a frame starts.
    Bytes listInAudio = audio;
    const std::string fake = "LIST\x08\0\0\0";
    // Puts an id at offset 60, the start of the 11th frame, which the recovered size must still
    // include.
    std::copy(fake.begin(), fake.end(), listInAudio.begin() + 60);
    const auto unfinished = [&](uint32_t declared, const Bytes& after = {},
                                const Bytes& held = {}) {
        const Bytes& body = held.empty() ? audio : held;
        // The RIFF size is 36, as a header written before any audio would leave it. The data size
        // is the row's, while the body holds the 604 audio bytes or the given ones.
        Bytes file = RiffWave({fmt, RiffChunk("data", body, declared)}, "RIFF", "WAVE", 36);
        file.resize(file.size() - audio.size() % 2); // no pad byte after an unfinished chunk
        file.insert(file.end(), after.begin(), after.end());
        return file;
    };
    // A declared 0 or 120 with 604 bytes present is recovered as 600, the whole frames. A declared
    // 604 is kept as it stands, and a declared 900 is cut to the 600 bytes of whole frames without
    // recovery. A trailer or a second data chunk after the data, bytes past the RIFF size, or
    // zeros after the declared audio keep the declared size.
    struct Case {
        const char* name;
        Bytes file;
        bool recovered;
        uint64_t dataBytes;
    } cases[] = {
        {"data size 0", unfinished(0), true, 600},
        {"data size short of the audio", unfinished(120), true, 600},
        {"data size covers it", unfinished(604), false, 604},
        {"data size past the end", unfinished(900), false, 600},
        {"an id in the audio", unfinished(0, {}, listInAudio), true, 600},
        {"a finished file, then bytes that are no chunk",
         RiffWave({fmt, RiffChunk("data", PatternAudio(60)), Bytes{1, 2, 3}}, "RIFF", "WAVE",
                  4 + 24 + 8 + 60),
         false, 60},
        {"a LIST chunk after the declared audio",
         RiffWave({fmt, RiffChunk("data", PatternAudio(60)), Other("LIST", 10)}), false, 60},
        {"a second data chunk", RiffWave({fmt, RiffChunk("data", {}), DataChunk(60)}), false, 0},
        {"zeros after the declared audio",
         RiffWave({fmt, RiffChunk("data", PatternAudio(60)), Bytes(64, 0)}), false, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySource memory(c.file);
        const WaveInfo info = ReadWave(memory, FormatPolicy::EveryFormat());
        ASSERT_TRUE(info.Accepted()) << WaveRefusalMessage(info);
        EXPECT_EQ(info.Recovered, c.recovered);
        EXPECT_EQ(info.DataBytes, c.dataBytes);
        EXPECT_EQ(info.DataOffset, 44u);
        // Recovery happens only under the every-format policy.
        EXPECT_FALSE(ReadWave(memory, FormatPolicy::Plain()).Recovered);
    }
    // Off, the declared size stands, as before.
    const Bytes zero = RiffWave({FmtChunk({}), RiffChunk("data", audio, 0)});
    MemorySource memory(zero);
    EXPECT_EQ(ReadWave(memory, FormatPolicy::Plain()).DataBytes, 0u);
    EXPECT_EQ(ReadWave(memory, FormatPolicy::EveryFormat()).DataBytes, 604u);
}
