// The joined file when every uncompressed WAV format is joined: its header (the first source's
// fmt, bext and iXML as they stand, a JUNK chunk reserved for a ds64; RF64 past 4 GiB), the
// sources' own cue points carried beside the track markers, silence of 8-bit audio, up to 999
// tracks, and the CUE sheet's limit of 99 tracks.

#include "join/CueSheet.h"
#include "join/JoinEngine.h"
#include "join/OpenWave.h"
#include "join/SaveRules.h"
#include "join/TrackMarkers.h"
#include "platform/Exception.h"

#include "MarkerReader.h"
#include "RiffFiles.h"
#include "SaveFixture.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/vfs.h>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t B = 176'400; // 16-bit stereo at 44.1 kHz

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A chunk as the joined file holds it: a zero pad byte after an odd body.
Bytes Chunk(const char (&id)[5], const Bytes& body) {
    Bytes out;
    PutId(out, id);
    PutU32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 != 0)
        out.push_back(0);
    return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The joined file a join of every format writes under 4 GiB: RIFF, JUNK, the chunks, the pad
// chunk (when a save lines the audio up), data.
Bytes Expected(const std::vector<Bytes>& chunks, const Bytes& audio, const Bytes& pad = {}) {
    Bytes body = Text("WAVE");
    const Bytes junk = Chunk("JUNK", Bytes(28, 0));
    body.insert(body.end(), junk.begin(), junk.end());
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    body.insert(body.end(), pad.begin(), pad.end());
    PutId(body, "data");
    PutU32(body, static_cast<uint32_t>(audio.size()));
    body.insert(body.end(), audio.begin(), audio.end());
    Bytes out;
    PutId(out, "RIFF");
    PutU32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A bext body as broadcast recorders write it: description, originator, its reference, date,
// time, TimeReference (64-bit sample count since midnight), version 2, UMID and loudness left
// zero, then the coding history.
Bytes BextBody(const std::string& originator, uint64_t timeReference) {
    Bytes body(602, 0);
    const auto put = [&](size_t at, const std::string& text) {
        std::copy(text.begin(), text.end(), body.begin() + static_cast<long>(at));
    };
    put(0, "Scene 4 take 2");
    put(256, originator);
    put(288, "REF-0042");
    put(320, "2026-12-01");
    put(330, "10:11:12");
    for (int i = 0; i < 8; ++i)
        body[338 + static_cast<size_t>(i)] = static_cast<uint8_t>(timeReference >> (8 * i));
    body[346] = 2;                                                 // version
    const std::string history = "A=PCM,F=48000,W=16,M=stereo\r\n"; // odd: a pad byte follows
    body.insert(body.end(), history.begin(), history.end());
    return body;
}

// The 40-byte fmt body of WAVE_FORMAT_EXTENSIBLE with the PCM or float sub-format.
Bytes ExtensibleFmt(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t mask, bool isFloat) {
    Bytes body;
    const auto align = static_cast<uint16_t>(channels * bits / 8);
    PutU16(body, 0xFFFE);
    PutU16(body, channels);
    PutU32(body, rate);
    PutU32(body, rate * align);
    PutU16(body, align);
    PutU16(body, bits);
    PutU16(body, 22);   // cbSize
    PutU16(body, bits); // valid bits
    PutU32(body, mask);
    PutU16(body, isFloat ? 3 : 1); // the sub-format GUID: {tag}-0000-0010-8000-00AA00389B71
    const Bytes guidTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    body.insert(body.end(), guidTail.begin(), guidTail.end());
    return body;
}

// The canonical header record of a fmt body.
WaveHeader FormatOf(const Bytes& fmt) {
    WaveHeader h;
    h.FormatTag = static_cast<uint16_t>(marker_reader::U16(fmt, 0));
    h.Channels = static_cast<uint16_t>(marker_reader::U16(fmt, 2));
    h.SampleRate = marker_reader::U32(fmt, 4);
    h.BytesPerSec = marker_reader::U32(fmt, 8);
    h.BlockAlign = static_cast<uint16_t>(marker_reader::U16(fmt, 12));
    h.BitsPerSample = static_cast<uint16_t>(marker_reader::U16(fmt, 14));
    return h;
}

// A labl or note entry: cue id and NUL-terminated text.
Bytes NoteChunk(const char (&id)[5], uint32_t cueId, const std::string& text) {
    Bytes body;
    PutU32(body, cueId);
    body.insert(body.end(), text.begin(), text.end());
    body.push_back(0);
    return RiffChunk(id, body);
}

Bytes LtxtChunk(uint32_t cueId, uint32_t length) {
    Bytes body;
    PutU32(body, cueId);
    PutU32(body, length);
    PutId(body, "rgn ");
    body.insert(body.end(), 8, 0);
    return RiffChunk("ltxt", body);
}

Bytes AdtlList(const std::vector<Bytes>& entries) {
    Bytes body = Text("adtl");
    for (const Bytes& e : entries)
        body.insert(body.end(), e.begin(), e.end());
    return RiffChunk("LIST", body);
}

class JoinedFileTest : public SaveFixture {
protected:
    // The JUNK chunk a save puts before "data" so that the audio lies within the blocks of the
    // output's file system where the first source's audio lies within its own: the first source
    // is written from its chunks, the output's chunks come before the pad.
    Bytes PadChunk(const std::vector<Bytes>& firstSource, const std::vector<Bytes>& outChunks) {
        size_t sourceAudio = 12 + 8;
        for (const Bytes& c : firstSource) {
            if (std::string(c.begin(), c.begin() + 4) == "data")
                break;
            sourceAudio += c.size();
        }
        size_t outAudio = 12 + 36 + 8;
        for (const Bytes& c : outChunks)
            outAudio += c.size();
        struct statfs fs {};
        EXPECT_EQ(::statfs(dir.Path().c_str(), &fs), 0);
        const auto block = static_cast<size_t>(fs.f_bsize);
        size_t pad = 0;
        while ((outAudio + pad) % block != sourceAudio % block || (pad != 0 && pad < 8))
            pad += 2;
        return pad == 0 ? Bytes() : Chunk("JUNK", Bytes(pad - 8, 0));
    }

    void SetUp() override {
        SaveFixture::SetUp();
        job.Formats = FormatPolicy::EveryFormat();
        list.SetCapacity(TrackList::MaxCapacity);
    }
    // Writes a source of 16-bit stereo at 44.1 kHz from its chunks and lists it.
    void AddSource(const std::string& name, const std::vector<Bytes>& chunks, uint32_t audioBytes) {
        WriteFileBytes(dir.File(name), RiffWave(chunks));
        list.AddTrack(dir.File(name), audioBytes, B);
    }
};

// ---- the header ----

TEST_F(JoinedFileTest, HeaderIsTheFirstSourcesFmtBextAndIxmlAsTheyStandAndNothingElse) {
    const Bytes fmt = FmtChunk({.size = 18}); // a cbSize of its own: kept, not cut to 16
    const Bytes fmtBody(fmt.begin() + 8, fmt.end());
    const Bytes bext = BextBody("FieldRec F8", 0x0000'0001'2345'6789);
    const Bytes ixml = Text("<?xml version=\"1.0\"?><BWFXML><PROJECT>Dune</PROJECT></BWFXML>");
    const Bytes info = RiffChunk("LIST", Join({Text("INFO"), RiffChunk("INAM", Text("take\0"))}));
    const Bytes a = PatternAudio(B, 1);
    const Bytes b = PatternAudio(B / 2, 2);
    const std::vector<Bytes> first = {fmt,
                                      RiffChunk("bext", bext),
                                      info,
                                      RiffChunk("iXML", ixml),
                                      RiffChunk("abcd", Text("unknown")),
                                      RiffChunk("fact", Bytes(4, 1)),
                                      RiffChunk("data", a),
                                      RiffChunk("id3 ", Bytes(10, 7))};
    AddSource("a.wav", first, B);
    AddSource("b.wav",
              {FmtChunk({}), RiffChunk("bext", BextBody("Other", 5)), RiffChunk("data", b)}, B / 2);
    Save(dir.File("out.wav"));

    const Bytes out = ReadFileBytes(dir.File("out.wav"));
    const std::vector<Bytes> chunks = {Chunk("fmt ", fmtBody), Chunk("bext", bext),
                                       Chunk("iXML", ixml)};
    const Bytes pad = PadChunk(first, chunks);
    EXPECT_EQ(out, Expected(chunks, Join({a, b}), pad));
    // The bext fields a recorder set are found where the format puts them.
    const size_t bextBody = 12 + 36 + fmt.size() + 8;
    ASSERT_EQ(std::string(out.begin() + 12, out.begin() + 16), "JUNK");
    EXPECT_EQ(std::string(out.begin() + bextBody + 256, out.begin() + bextBody + 267),
              "FieldRec F8");
    EXPECT_EQ(std::string(out.begin() + bextBody + 320, out.begin() + bextBody + 330),
              "2026-12-01");
    EXPECT_EQ(marker_reader::U32(out, bextBody + 338), 0x2345'6789u);
    EXPECT_EQ(marker_reader::U32(out, bextBody + 342), 1u);
    const marker_reader::WaveFile wave = marker_reader::Read(out);
    std::vector<std::string> ids = {"JUNK", "fmt ", "bext", "iXML", "data"};
    if (!pad.empty())
        ids.insert(ids.end() - 1, "JUNK");
    EXPECT_EQ(wave.chunkIds, ids);
}

TEST_F(JoinedFileTest, WithoutAllFormatsTheSameSourcesGiveTheCanonicalHeader) {
    const Bytes a = PatternAudio(B, 1);
    AddSource("a.wav",
              {FmtChunk({.size = 18}), RiffChunk("bext", BextBody("FieldRec F8", 7)),
               RiffChunk("data", a), RiffChunk("cue ", CueBody({{1, 10}}))},
              B);
    job.Formats = FormatPolicy::Plain();
    Save(dir.File("out.wav"));
    EXPECT_EQ(ReadFileBytes(dir.File("out.wav")), MakeWav({}, a));
}

TEST_F(JoinedFileTest, FirstSourceWithoutBextOrIxmlGivesJunkFmtAndDataOnly) {
    const Bytes a = PatternAudio(B, 3);
    const Bytes fmt = FmtChunk({});
    AddSource("a.wav", {fmt, RiffChunk("data", a)}, B);
    AddSource("b.wav", {FmtChunk({}), RiffChunk("iXML", Text("<x/>")), RiffChunk("data", a)}, B);
    job.GapLength = 1;
    Save(dir.File("out.wav"));
    EXPECT_EQ(
        ReadFileBytes(dir.File("out.wav")),
        Expected({fmt}, Join({a, Bytes(B, 0), a}), PadChunk({fmt, RiffChunk("data", a)}, {fmt})));
}

// The engine copies any fmt body as it stands; the list's reader decides which formats reach it.
struct HeaderCase {
    const char* name;
    Bytes fmt;
    uint8_t silence;
};

TEST_F(JoinedFileTest, EngineKeepsExtensibleAndFloatFmtAndWritesTheSilenceOfTheFormat) {
    const std::vector<HeaderCase> cases = {
        {"24-bit 6 channels extensible", ExtensibleFmt(6, 48000, 24, 0x3F, false), 0},
        {"32-bit float extensible", ExtensibleFmt(2, 96000, 32, 0x3, true), 0},
        {"64-bit float",
         Join({Bytes{3, 0, 1, 0}, Bytes{0x44, 0xAC, 0, 0}, Bytes{0x20, 0x62, 5, 0},
               Bytes{8, 0, 64, 0}, Bytes{0, 0}}),
         0},
        {"8-bit unsigned mono",
         Join({Bytes{1, 0, 1, 0}, Bytes{0x40, 0x1F, 0, 0}, Bytes{0x40, 0x1F, 0, 0},
               Bytes{1, 0, 8, 0}}),
         0x80},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WaveHeader format = FormatOf(c.fmt);
        JoinedHead head;
        head.Fmt = c.fmt;
        head.Ixml = Text("<odd/>"); // 6 bytes
        head.Bext = BextBody("X", 1);
        const std::string out = dir.File(std::string(c.name) + ".wav");
        engine.CreateOutFile(out);
        engine.WriteHeader(format, head, 2 * format.BytesPerSec, 0);
        engine.PlaceOutFile();
        engine.WriteSilence(2);
        engine.CloseFile();
        EXPECT_EQ(ReadFileBytes(out), Expected({Chunk("fmt ", c.fmt), Chunk("bext", head.Bext),
                                                Chunk("iXML", head.Ixml)},
                                               Bytes(2 * format.BytesPerSec, c.silence)));
    }
}

// ---- RF64 ----

// The container head: RIFF and its size, WAVE, then a JUNK or ds64 chunk of 28 bytes.
struct Container {
    std::string riffId;
    uint32_t riffSize;
    std::string junkId;
    uint64_t riff64, data64, samples;
    uint32_t tableLength;
    uint32_t dataSizeField;
};

Container ContainerOf(const Bytes& file, size_t dataSizeAt) {
    const auto u64 = [&](size_t at) {
        return uint64_t{marker_reader::U32(file, at)} | uint64_t{marker_reader::U32(file, at + 4)}
                                                            << 32;
    };
    EXPECT_EQ(marker_reader::Id(file, 8), "WAVE");
    EXPECT_EQ(marker_reader::U32(file, 16), 28u);
    return {marker_reader::Id(file, 0),
            marker_reader::U32(file, 4),
            marker_reader::Id(file, 12),
            u64(20),
            u64(28),
            u64(36),
            marker_reader::U32(file, 44),
            marker_reader::U32(file, dataSizeAt)};
}

TEST_F(JoinedFileTest, FilePastFourGibibytesIsAnnouncedAsRf64AndAStopMakesItRiffAgain) {
    const Bytes a = PatternAudio(B, 4);
    AddSource("a.wav", {FmtChunk({}), RiffChunk("data", a)}, B);
    JoinSource source(dir.File("a.wav"));
    DataFileSource bytes = source.Bytes();
    const JoinedHead head = ReadJoinedHead(bytes, source.Info());
    const uint64_t headBytes = JoinEngine::JoinedHeadBytes(head);
    ASSERT_EQ(headBytes, 12u + 36 + 24 + 8);
    const size_t dataSizeAt = static_cast<size_t>(headBytes - 4);

    // The largest plain RIFF file: 4 GiB - 1 bytes in all, markers included.
    const uint64_t riffTotal = (uint64_t{UINT32_MAX} - headBytes - 100) / 4 * 4;
    const uint64_t chunks = UINT32_MAX - headBytes - riffTotal;
    struct Case {
        uint64_t total, chunks;
        Container header;
    };
    const uint64_t big = uint64_t{5} << 30;
    const std::vector<Case> cases = {
        {riffTotal,
         chunks,
         {"RIFF", UINT32_MAX - 8, "JUNK", 0, 0, 0, 0, static_cast<uint32_t>(riffTotal)}},
        {riffTotal,
         chunks + 1,
         {"RF64", UINT32_MAX, "ds64", UINT32_MAX - 7, riffTotal, riffTotal / 4, 0, UINT32_MAX}},
        {big, 0, {"RF64", UINT32_MAX, "ds64", headBytes + big - 8, big, big / 4, 0, UINT32_MAX}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total + c.chunks);
        const std::string out = dir.File("out.wav");
        engine.CreateOutFile(out);
        engine.WriteHeader(source.Header(), head, c.total, c.chunks);
        engine.PlaceOutFile();
        engine.SyncOutFile(); // the header on disk
        const Container got = ContainerOf(ReadFileBytes(out), dataSizeAt);
        EXPECT_EQ(got.riffId, c.header.riffId);
        EXPECT_EQ(got.riffSize, c.header.riffSize);
        EXPECT_EQ(got.junkId, c.header.junkId);
        EXPECT_EQ(got.riff64, c.header.riff64);
        EXPECT_EQ(got.data64, c.header.data64);
        EXPECT_EQ(got.samples, c.header.samples);
        EXPECT_EQ(got.tableLength, c.header.tableLength);
        EXPECT_EQ(got.dataSizeField, c.header.dataSizeField);

        // Stopped after one source: a plain RIFF file of what it holds, its JUNK zeroed again.
        engine.AppendFile(dir.File("a.wav"));
        engine.AbandonOutFile();
        EXPECT_EQ(ReadFileBytes(out), Expected({FmtChunk({})}, a));
    }
}

// ---- the sources' own markers ----

struct MarkerCase {
    const char* name;
    FormatPolicy formats;
    bool trackMarkers;
    std::vector<uint32_t> positions;            // cue positions, by id from 1
    std::map<uint32_t, std::string> labels;     // by cue id
    std::map<uint32_t, uint32_t> regionLengths; // by cue id
};

TEST_F(JoinedFileTest, SourcesCuePointsAreCarriedShiftedBesideTheTrackMarkers) {
    constexpr uint32_t Frames = 44'100; // a second
    // a: points before the audio, one at its last frame's end and one past it (left out).
    const Bytes a = PatternAudio(B, 5);
    AddSource("a.wav",
              {FmtChunk({}), RiffChunk("cue ", CueBody({{7, 100}, {9, Frames}, {11, Frames + 1}})),
               AdtlList({NoteChunk("labl", 7, "Take"), NoteChunk("note", 9, "end"),
                         LtxtChunk(7, 100'000), NoteChunk("labl", 11, "gone")}),
               RiffChunk("data", a)},
              B);
    // b: its point and label after the audio, an odd label with its pad byte.
    const Bytes b = PatternAudio(B, 6);
    AddSource("b.wav",
              {FmtChunk({}), RiffChunk("data", b), RiffChunk("cue ", CueBody({{1, 10}})),
               AdtlList({NoteChunk("labl", 1, "b-one!")})},
              B);
    job.GapLength = 1;
    const uint32_t bStart = 2 * Frames;
    const std::vector<MarkerCase> cases = {
        {"track markers and the sources'",
         FormatPolicy::EveryFormat(),
         true,
         {0, bStart, 100, Frames, bStart + 10},
         {{1, "a"}, {2, "b"}, {3, "Take"}, {5, "b-one!"}},
         {{1, Frames}, {2, Frames}, {3, Frames - 100}}},
        {"the sources' alone",
         FormatPolicy::EveryFormat(),
         false,
         {100, Frames, bStart + 10},
         {{1, "Take"}, {3, "b-one!"}},
         {{1, Frames - 100}}},
        {"without all formats only the track markers",
         FormatPolicy::Plain(),
         true,
         {0, bStart},
         {{1, "a"}, {2, "b"}},
         {{1, Frames}, {2, Frames}}},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.name);
        job.Formats = c.formats;
        job.TrackMarkers = c.trackMarkers;
        Save(dir.File("out.wav"));
        const marker_reader::WaveFile wave =
            marker_reader::Read(ReadFileBytes(dir.File("out.wav")));
        EXPECT_EQ(wave.audio, Join({a, Bytes(B, 0), b}));
        std::vector<uint32_t> positions;
        for (size_t i = 0; i < wave.cues.size(); ++i) {
            EXPECT_EQ(wave.cues[i].id, i + 1);
            EXPECT_EQ(wave.cues[i].sampleOffset, wave.cues[i].position);
            EXPECT_EQ(wave.cues[i].chunk, "data");
            positions.push_back(wave.cues[i].position);
        }
        EXPECT_EQ(positions, c.positions);
        EXPECT_EQ(wave.labels, c.labels);
        std::map<uint32_t, uint32_t> lengths;
        for (const auto& [id, region] : wave.regions)
            lengths[id] = region.sampleLength;
        EXPECT_EQ(lengths, c.regionLengths);
    }
}

TEST(JoinedMarkerChunks, PointsPastTheLast32BitFrameAreLeftOutNotWrapped) {
    const uint64_t past = uint64_t{1} << 32;
    const std::vector<TrackSpan> spans = {{"a", 0, 0, past - 10}, {"b", past - 10, past - 10, 100}};
    SourceMarkers first;
    first.Cues = {{1, 5}, {2, static_cast<uint32_t>(past - 11)}};
    SourceMarkers second;
    second.Cues = {{1, 5}, {2, 9}, {3, 10}}; // at past - 5, past - 1 and past: the last left out
    second.Notes = {{{'l', 'a', 'b', 'l'}, 3, {'x', 0}}};
    const std::vector<uint8_t> chunks = JoinedMarkerChunks(spans, true, {first, second}, 4);
    Bytes file;
    PutId(file, "RIFF");
    PutU32(file, static_cast<uint32_t>(4 + 8 + 4 + chunks.size()));
    PutId(file, "WAVE");
    PutId(file, "data");
    PutU32(file, 4);
    file.insert(file.end(), 4, 0);
    file.insert(file.end(), chunks.begin(), chunks.end());
    const marker_reader::WaveFile wave = marker_reader::Read(file);
    std::vector<uint32_t> positions;
    for (const marker_reader::CuePoint& cue : wave.cues)
        positions.push_back(cue.position);
    EXPECT_EQ(positions, (std::vector<uint32_t>{0, UINT32_MAX - 9, 5, UINT32_MAX - 10,
                                                UINT32_MAX - 4, UINT32_MAX}));
    EXPECT_EQ(wave.regions.at(1).sampleLength, UINT32_MAX - 9);
    EXPECT_EQ(wave.labels.size(), 2u); // the tracks' own; "x" went with its point
}

// ---- 999 tracks and the CUE sheet's 99 ----

TEST_F(JoinedFileTest, NineHundredNinetyNineTracksOpenAndJoinWithTheirMarkers) {
    TrackList opened(TrackList::MaxCapacity);
    Bytes joined;
    for (int i = 1; i <= 1000; ++i) {
        const std::string name = dir.File("t" + std::to_string(i) + ".wav");
        const Bytes audio = WriteWav(name, {}, 8, static_cast<uint32_t>(i));
        if (i == 1000) {
            EXPECT_EQ(MessageOf([&] { AddWaveFile(name, opened, FormatPolicy::EveryFormat()); }),
                      "The track list is full: at most 999 tracks can be joined.");
            break;
        }
        AddWaveFile(name, opened, FormatPolicy::EveryFormat());
        joined.insert(joined.end(), audio.begin(), audio.end());
    }
    ASSERT_EQ(opened.Count(), 999);
    list = opened;
    job.TrackMarkers = true;
    Save(dir.File("out.wav"));
    const marker_reader::WaveFile wave = marker_reader::Read(ReadFileBytes(dir.File("out.wav")));
    EXPECT_EQ(wave.audio, joined);
    ASSERT_EQ(wave.cues.size(), 999u);
    EXPECT_EQ(wave.cues[998].id, 999u);
    EXPECT_EQ(wave.cues[998].position, 998u * 2);
    EXPECT_EQ(wave.labels.at(999), "t999");

    // The same list saved once every format is off again: refused before anything is written.
    job.Formats = FormatPolicy::Plain();
    EXPECT_EQ(MessageOf([&] { Save(dir.File("other.wav")); }),
              "The track list is full: at most 64 tracks can be joined.");
    EXPECT_FALSE(fs::exists(dir.File("other.wav")));
}

TEST_F(JoinedFileTest, CueSheetOfMoreThan99TracksIsRefusedBeforeAnythingIsWritten) {
    for (int i = 1; i <= 100; ++i) {
        const std::string name = dir.File("t" + std::to_string(i) + ".wav");
        WriteWav(name, {}, 4, static_cast<uint32_t>(i));
        list.AddTrack(name, 4, B);
    }
    const std::vector<std::string> before = FolderNames(dir.Path().string());
    job.CueSheetName = dir.File("out.cue");
    WriteFileBytes(dir.File("out.wav"), Text("kept"));
    EXPECT_EQ(MessageOf([&] { Save(dir.File("out.wav")); }),
              "A CUE sheet holds at most 99 tracks.");
    EXPECT_EQ(FileText(dir.File("out.wav")), "kept");
    EXPECT_FALSE(fs::exists(dir.File("out.cue")));
    EXPECT_EQ(FolderNames(dir.Path().string()).size(), before.size() + 1);

    // 99 are numbered up to TRACK 99, the FILE line saying WAVE.
    list.DeleteTrack(99);
    Save(dir.File("out.wav"));
    const std::string sheet = FileText(dir.File("out.cue"));
    EXPECT_EQ(sheet.rfind("FILE \"out.wav\" WAVE\n", 0), 0u);
    EXPECT_NE(sheet.find("  TRACK 99 AUDIO\n    TITLE \"t99\"\n"), std::string::npos);
}

TEST(TrackListCapacity, FollowsTheSettingAndNeverDropsTracks) {
    TrackList list;
    EXPECT_EQ(list.Capacity(), 64);
    for (int i = 0; i < 64; ++i)
        list.AddTrack("t" + std::to_string(i), 4, 4);
    list.AddTrack("65th", 4, 4); // a full list ignores the add
    EXPECT_EQ(list.Count(), 64);
    list.SetCapacity(FormatPolicy::EveryFormat().MaxTracks());
    EXPECT_EQ(list.Capacity(), 999);
    list.AddTrack("65th", 4, 4);
    EXPECT_EQ(list.Count(), 65);
    list.MoveTrack(64, 0);
    EXPECT_EQ(list.At(0).Title, "65th");
    EXPECT_THROW(list.SetCapacity(FormatPolicy::Plain().MaxTracks()), OutOfRangeError);
    EXPECT_EQ(list.Capacity(), 999);
    EXPECT_THROW(list.MoveTrack(0, 999), OutOfRangeError);
    EXPECT_THROW(TrackList(1000), OutOfRangeError);
}

} // namespace
