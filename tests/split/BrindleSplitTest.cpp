// Runs the built brindle-split as a user would, on files built chunk by chunk and on files that
// brindle-join wrote, and checks every piece against the source's bytes and against sox.

#include "../join/MarkerReader.h"
#include "RiffFiles.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// A chunk's place in a file: where its body starts, and the body.
struct ChunkAt {
    size_t offset = 0;
    Bytes body;
};

// The first chunk of each id in a RIFF file (walked by its sizes); the test's own reading.
std::map<std::string, ChunkAt> ChunksOf(const Bytes& file) {
    std::map<std::string, ChunkAt> chunks;
    for (size_t at = 12; at + 8 <= file.size();) {
        const std::string id = marker_reader::Id(file, at);
        const uint32_t size = marker_reader::U32(file, at + 4);
        const size_t end = std::min(file.size(), at + 8 + size);
        if (!chunks.contains(id))
            chunks[id] = {at + 8, Bytes(file.begin() + long(at + 8), file.begin() + long(end))};
        at += 8 + size + size % 2;
    }
    return chunks;
}

uint64_t U64(const Bytes& bytes, size_t at) {
    return marker_reader::U32(bytes, at) | uint64_t{marker_reader::U32(bytes, at + 4)} << 32;
}

Bytes U32Bytes(uint32_t value) {
    Bytes out;
    PutU32(out, value);
    return out;
}

// A bext body of version 1 whose time reference is timeReference.
Bytes BextBody(uint64_t timeReference) {
    Bytes body(602, 0);
    const std::string description = "field recording";
    std::copy(description.begin(), description.end(), body.begin());
    for (int i = 0; i < 8; ++i)
        body[338 + size_t(i)] = uint8_t(timeReference >> (8 * i));
    body[346] = 1;
    return body;
}

// An adtl list's body of labels and regions.
Bytes AdtlBody(const std::vector<std::tuple<uint32_t, std::string, uint32_t>>& marks) {
    Bytes body;
    PutId(body, "adtl");
    for (const auto& [id, label, length] : marks) {
        Bytes labl = U32Bytes(id);
        labl.insert(labl.end(), label.begin(), label.end());
        labl.push_back(0);
        const Bytes chunk = RiffChunk("labl", labl);
        body.insert(body.end(), chunk.begin(), chunk.end());
        Bytes ltxt = U32Bytes(id);
        PutU32(ltxt, length);
        PutId(ltxt, "rgn ");
        ltxt.resize(ltxt.size() + 8, 0);
        const Bytes region = RiffChunk("ltxt", ltxt);
        body.insert(body.end(), region.begin(), region.end());
    }
    return body;
}

// Mono float samples of a sine within -1..1 (sox clips any other value, and a pattern of bytes
// makes such values).
Bytes FloatAudio(uint32_t frames) {
    Bytes out;
    for (uint32_t i = 0; i < frames; ++i) {
        const float sample = 0.5f * std::sin(float(i) * 0.01f);
        uint32_t bits = 0;
        std::memcpy(&bits, &sample, sizeof bits);
        PutU32(out, bits);
    }
    return out;
}

class BrindleSplitTest : public ::testing::Test {
protected:
    // The commands' output goes to files in a folder of its own, apart from the pieces.
    BrindleSplitTest() { fs::create_directories(File("run")); }
    ShellRun Split(const std::vector<std::string>& args) { return Run(BRINDLE_SPLIT_PATH, args); }
    ShellRun Join(const std::vector<std::string>& args) { return Run(BRINDLE_JOIN_PATH, args); }
    std::string File(const std::string& name) const { return dir.File(name); }
    // The names in a folder of the test's.
    std::vector<std::string> Names(const std::string& folder) const {
        return FolderNames(File(folder));
    }

    TempDir dir;

private:
    ShellRun Run(const std::string& program, const std::vector<std::string>& args) {
        std::string command = Quoted(program);
        for (const std::string& arg : args)
            command += " " + Quoted(arg);
        return RunShell(command, File("run"));
    }
};

// Every format the reader takes, with bext, iXML and markers: each piece holds exactly its
// frames (the source's bytes, and what sox trim gives), the source's fmt, its bext with the time
// reference advanced, the iXML, a fact chunk for float audio, and the markers inside it, shifted
// and cut at its end; a piece of an RF64 source is plain RIFF; its audio lies where it lay
// within a 4 KiB block of the source.
TEST_F(BrindleSplitTest, EveryPieceIsExactInEveryFormat) {
    struct Case {
        const char* name;
        Bytes fmt;
        uint32_t frameBytes;
        bool rf64;
        bool isFloat;
    };
    const Case cases[] = {
        {"16-bit stereo", FmtChunk({1, 2, 16, 44100}), 4, false, false},
        {"24-bit stereo", FmtChunk({1, 2, 24, 48000}), 6, false, false},
        {"float mono", FmtChunk({3, 1, 32, 96000}), 4, false, true},
        {"6-channel extensible", ExtensibleFmtChunk(1, 6, 24, 48000, 0x3F, 24), 18, false, false},
        {"RF64", FmtChunk({1, 2, 16, 44100}), 4, true, false},
    };
    constexpr uint32_t Frames = 9000;
    const Bytes ixml = {'<', 'B', 'W', 'F', 'X', 'M', 'L', '/', '>', 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(File("out"));
        fs::create_directories(File("out"));
        const Bytes audio = c.isFloat ? FloatAudio(Frames) : PatternAudio(Frames * c.frameBytes, 7);
        std::vector<Bytes> chunks = {c.fmt};
        if (c.isFloat)
            chunks.push_back(RiffChunk("fact", U32Bytes(Frames)));
        chunks.push_back(RiffChunk("bext", BextBody(1000)));
        chunks.push_back(RiffChunk("iXML", ixml));
        chunks.push_back(RiffChunk("data", audio));
        chunks.push_back(RiffChunk("cue ", CueBody({{1, 100}, {2, 4000}})));
        chunks.push_back(RiffChunk("LIST", AdtlBody({{1, "a", 5000}, {2, "b", 100}})));
        const Bytes source = c.rf64 ? Rf64Wave(chunks, audio.size()) : RiffWave(chunks);
        WriteFileBytes(File("src.wav"), source);
        const size_t sourceData =
            size_t(std::search(source.begin(), source.end(), audio.begin(), audio.begin() + 64) -
                   source.begin());

        const ShellRun run = Split({"--at", "=3000,=4000", "-d", File("out"), File("src.wav")});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, File("out") + "/src-1.wav\n" + File("out") + "/src-2.wav\n" +
                               File("out") + "/src-3.wav\n");
        EXPECT_EQ(ReadFileBytes(File("src.wav")), source) << "the source is only read";

        const uint32_t bounds[] = {0, 3000, 4000, Frames};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i + 1);
            const std::string name = File("out/src-" + std::to_string(i + 1) + ".wav");
            const Bytes piece = ReadFileBytes(name);
            const marker_reader::WaveFile wave = marker_reader::Read(piece);
            std::map<std::string, ChunkAt> pieceChunks = ChunksOf(piece);
            const uint32_t first = bounds[i];
            const uint32_t frames = bounds[i + 1] - first;
            EXPECT_EQ(marker_reader::Id(piece, 0), "RIFF");
            EXPECT_TRUE(wave.audio == Bytes(audio.begin() + long(first * c.frameBytes),
                                            audio.begin() + long((first + frames) * c.frameBytes)));
            EXPECT_EQ(pieceChunks["fmt "].body, Bytes(c.fmt.begin() + 8, c.fmt.end()));
            EXPECT_EQ(pieceChunks["iXML"].body, ixml);
            EXPECT_EQ(U64(pieceChunks["bext"].body, 338), 1000u + first);
            EXPECT_EQ(pieceChunks.contains("fact"), c.isFloat);
            if (c.isFloat) {
                EXPECT_EQ(pieceChunks["fact"].body, U32Bytes(frames));
            }
            EXPECT_EQ(pieceChunks["data"].offset % 4096,
                      (sourceData + first * c.frameBytes) % 4096);
            // sox reads neither RF64 nor floats exactly (it works in 32-bit integers).
            if (!c.rf64 && !c.isFloat && Installed("sox")) {
                const std::string raw = File("trim.raw");
                ASSERT_EQ(std::system(("sox " + Quoted(File("src.wav")) + " -t raw " + Quoted(raw) +
                                       " trim =" + std::to_string(first) +
                                       "s =" + std::to_string(first + frames) + "s")
                                          .c_str()),
                          0);
                EXPECT_TRUE(ReadFileBytes(raw) == wave.audio) << "sox trim gives the same bytes";
            }
            // Marker 1 (frame 100, a region of 5000) is cut at the first piece's end; marker 2
            // starts the third piece.
            if (i == 0) {
                ASSERT_EQ(wave.cues.size(), 1u);
                EXPECT_EQ(wave.cues[0].sampleOffset, 100u);
                EXPECT_EQ(wave.labels.at(wave.cues[0].id), "a");
                EXPECT_EQ(wave.regions.at(wave.cues[0].id).sampleLength, 2900u);
            } else if (i == 1) {
                EXPECT_TRUE(wave.cues.empty());
            } else {
                ASSERT_EQ(wave.cues.size(), 1u);
                EXPECT_EQ(wave.cues[0].sampleOffset, 0u);
                EXPECT_EQ(wave.labels.at(wave.cues[0].id), "b");
                EXPECT_EQ(wave.regions.at(wave.cues[0].id).sampleLength, 100u);
            }
        }
    }
}

struct Format {
    const char* name;
    uint16_t tag;
    uint16_t channels;
    uint16_t bits;
    uint32_t rate;
};

// Joined with markers and split again gives back the sources, whatever their formats, lengths
// and gaps; the CUE sheet that the join wrote does too where the tracks are whole CD frames, or
// where the file's markers give the exact frames; split anywhere and joined again gives back
// the joined audio. Fixed seeds, so that a failure repeats.
TEST_F(BrindleSplitTest, TheRoundTripIsExact) {
    const Format formats[] = {{"16-bit stereo", 1, 2, 16, 44100},
                              {"24-bit mono", 1, 1, 24, 48000},
                              {"float stereo", 3, 2, 32, 44100},
                              {"16-bit mono", 1, 1, 16, 8000}};
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&](uint32_t lo, uint32_t hi) {
            return std::uniform_int_distribution<uint32_t>(lo, hi)(random);
        };
        // Every fourth seed: CD audio in whole CD frames through the CUE sheet.
        const bool bySheet = seed % 4 == 0;
        const bool sheetMarkers = seed == 8; // the sheet and the file's own markers
        const Format& format = bySheet ? formats[0] : formats[pick(0, 3)];
        const uint32_t frameBytes = format.channels * format.bits / 8u;
        const uint32_t count = pick(2, 4);
        const uint32_t gap = bySheet ? 0 : pick(0, 2);
        fs::remove_all(File("w"));
        fs::create_directories(File("w/pieces"));
        fs::create_directories(File("w/cuts"));
        std::vector<std::string> joinArgs = {"--all-formats", "--gap", std::to_string(gap), "-o",
                                             File("w/j.wav")};
        if (!bySheet || sheetMarkers)
            joinArgs.push_back("--markers");
        if (bySheet)
            joinArgs.insert(joinArgs.end(), {"--cue-sheet", File("w/j.cue")});
        const Bytes fmt = FmtChunk({format.tag, format.channels, format.bits, format.rate});
        std::vector<Bytes> audios;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t frames = bySheet && !sheetMarkers ? pick(1, 40) * 588 : pick(1, 20000);
            audios.push_back(PatternAudio(frames * frameBytes, seed * 10 + i));
            const std::string name = File("w/s" + std::to_string(i + 1) + ".wav");
            WriteFileBytes(name, RiffWave({fmt, RiffChunk("data", audios.back())}));
            joinArgs.push_back(name);
        }
        const ShellRun joined = Join(joinArgs);
        ASSERT_EQ(joined.exitCode, 0) << joined.err;

        std::vector<std::string> splitArgs = {"-q", "-d", File("w/pieces"), File("w/j.wav")};
        if (bySheet)
            splitArgs.insert(splitArgs.begin(), {"--cue", File("w/j.cue")});
        const ShellRun split = Split(splitArgs);
        ASSERT_EQ(split.exitCode, 0) << split.err;
        std::vector<std::string> expectedNames;
        for (uint32_t i = 1; i <= count; ++i)
            expectedNames.push_back(std::to_string(i) + " - s" + std::to_string(i) + ".wav");
        ASSERT_EQ(Names("w/pieces"), expectedNames);
        for (uint32_t i = 0; i < count; ++i) {
            const Bytes piece = ReadFileBytes(File("w/pieces/" + expectedNames[i]));
            EXPECT_TRUE(marker_reader::Read(piece).audio == audios[i]) << expectedNames[i];
            EXPECT_EQ(ChunksOf(piece)["fmt "].body, Bytes(fmt.begin() + 8, fmt.end()));
        }

        // Cut anywhere and joined again: the joined audio, byte for byte.
        const Bytes whole = marker_reader::Read(ReadFileBytes(File("w/j.wav"))).audio;
        const uint32_t frames = uint32_t(whole.size() / frameBytes);
        std::vector<uint32_t> cuts;
        for (uint32_t k = pick(1, 3); k > 0; --k)
            cuts.push_back(pick(1, frames - 1));
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        std::string at;
        for (const uint32_t cut : cuts)
            at += (at.empty() ? "=" : ",=") + std::to_string(cut);
        const ShellRun cut = Split({"-q", "--at", at, "-d", File("w/cuts"), File("w/j.wav")});
        ASSERT_EQ(cut.exitCode, 0) << cut.err;
        std::vector<std::string> again = {"--all-formats", "-q", "-o", File("w/again.wav")};
        for (const std::string& name : Names("w/cuts"))
            again.push_back(File("w/cuts/" + name));
        ASSERT_EQ(again.size(), cuts.size() + 5);
        const ShellRun rejoined = Join(again);
        ASSERT_EQ(rejoined.exitCode, 0) << rejoined.err;
        EXPECT_TRUE(marker_reader::Read(ReadFileBytes(File("w/again.wav"))).audio == whole);
    }
}

TEST_F(BrindleSplitTest, ListShowsThePiecesAndWritesNothing) {
    WriteFileBytes(File("take.wav"),
                   RiffWave({FmtChunk({1, 2, 16, 1000}), RiffChunk("data", PatternAudio(4 * 2500)),
                             RiffChunk("cue ", CueBody({{1, 0}, {2, 1250}})),
                             RiffChunk("LIST", AdtlBody({{1, "Intro", 0}, {2, "Out/ro", 500}}))}));
    const std::vector<std::string> before = FolderNames(dir.Path().string());
    const ShellRun run = Split({"--list", File("take.wav")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "1  0:00:00.000  0:00:01.250  0:00:01.250  " + File("1 - Intro.wav") +
                           "\n2  0:00:01.250  0:00:01.750  0:00:00.500  " + File("2 - Out_ro.wav") +
                           "\n");
    EXPECT_EQ(FolderNames(dir.Path().string()), before);
}

// A recording cut short of the audio its header declares (a copy still coming in) is split as
// far as it goes: no piece is padded with silence the file does not hold.
TEST_F(BrindleSplitTest, AFileCutShortIsSplitAsFarAsItGoes) {
    Bytes file = MakeWav({1, 2, 1000, 16}, PatternAudio(4 * 3000));
    file.resize(file.size() - 4 * 500);
    WriteFileBytes(File("cut.wav"), file);
    fs::create_directories(File("out"));
    const ShellRun run = Split({"-q", "--every", "1s", "-d", File("out"), File("cut.wav")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Names("out"), (std::vector<std::string>{"cut-1.wav", "cut-2.wav", "cut-3.wav"}));
    EXPECT_TRUE(marker_reader::Read(ReadFileBytes(File("out/cut-3.wav"))).audio ==
                Bytes(file.begin() + 44 + 4 * 2000, file.end()));
}

// Refusals come before anything is written, exit 1 and say what is wrong (and what to do).
TEST_F(BrindleSplitTest, RefusalsWriteNothing) {
    const Bytes plain = MakeWav({}, PatternAudio(4 * 44100));
    WriteFileBytes(File("plain.wav"), plain);
    WriteFileBytes(File("plain-2.wav"), {'x'});
    const std::string sheet = "FILE \"other.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
    WriteFileBytes(File("other.cue"), Bytes(sheet.begin(), sheet.end()));
    const std::string bad = "FILE \"plain.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 0:0\n";
    WriteFileBytes(File("bad.cue"), Bytes(bad.begin(), bad.end()));
    WriteFileBytes(File("rate.wav"), MakeWav({1, 2, 48000, 16}, PatternAudio(4 * 4800)));
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::string plainName = File("plain.wav");
    const Case cases[] = {
        {{plainName},
         "brindle-split: " + plainName +
             " has no markers to split at.\nUse --cue, --every or --at to split it.\n"},
        {{"--every", "0.5s", plainName},
         "brindle-split: " + File("plain-2.wav") +
             " exists already.\nUse --force to replace it.\n"},
        {{"--cue", File("other.cue"), plainName},
         "brindle-split: " + File("other.cue") + " names \"other.wav\", not plain.wav.\n"},
        {{"--cue", File("bad.cue"), plainName},
         "brindle-split: " + File("bad.cue") +
             ", line 3: \"0:0\" is no time of the form mm:ss:ff.\n"},
        {{"--at", "2s", plainName},
         "brindle-split: The split at 0:00:02.000 does not lie inside the audio, which lasts "
         "0:00:01.000.\n"},
        {{"--cd", "--every", "0.5s", "-d", File("run"), File("rate.wav")},
         "brindle-split: " + File("rate.wav") + " is not CD audio (44,100 Hz, 16-bit, stereo).\n"},
    };
    const std::vector<std::string> before = FolderNames(dir.Path().string());
    for (const Case& c : cases) {
        const ShellRun run = Split(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.args.front();
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(FolderNames(dir.Path().string()), before);
    }
    EXPECT_EQ(ReadFileBytes(File("plain-2.wav")), Bytes{'x'});

    // --force replaces the file of a piece's name.
    const ShellRun forced = Split({"--force", "-q", "--every", "0.5s", plainName});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(marker_reader::Read(ReadFileBytes(File("plain-2.wav"))).audio,
              Bytes(plain.begin() + 44 + 2 * 44100, plain.end()));
}

TEST_F(BrindleSplitTest, UsageErrorsAreOneLineAndAHintWithExitTwo) {
    WriteFileBytes(File("a.wav"), MakeWav({}, PatternAudio(4 * 44100)));
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{}, "no file to split given"},
        {{"--foo", "a.wav"}, "unknown option '--foo'"},
        {{"a.wav", "b.wav"}, "only one file can be split at a time, not 'b.wav' too"},
        {{"--every", "1s", "--at", "2s", "a.wav"},
         "only one of --cue, --every and --at can be given"},
        {{"--name", "%x", "a.wav"},
         "The name template \"%x\" holds a % that is not %n, %t, %f or %%."},
        {{"--every"}, "option --every needs a value"},
        {{"--every", "soon", File("a.wav")},
         "option --every takes times such as 90s, 30:00, 1:02:03.250 or =44100, not 'soon'"},
        {{"--every", "0s", File("a.wav")}, "option --every needs a length above 0"},
    };
    for (const Case& c : cases) {
        const ShellRun run = Split(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, std::string("brindle-split: ") + c.message +
                               "\nTry 'brindle-split --help' for more information.\n");
    }
    const ShellRun help = Split({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: brindle-split [OPTION]... [--] FILE\n"));
    const ShellRun version = Split({"-V"});
    EXPECT_EQ(version.out, std::string("brindle-split ") + BRINDLE_PROJECT_VERSION + "\n");
}

// Ctrl+C and kill stop the split between or inside pieces: the pieces written are whole, the one
// being written is gone (no hidden file left), and the user reads which were written.
TEST_F(BrindleSplitTest, ASignalLeavesTheFinishedPiecesAndNoPartialOne) {
    constexpr uint32_t Second = 176400;
    const Bytes audio = PatternAudio(16 * Second, 3); // 2.8 MB in 8 pieces of 2 s
    WriteFileBytes(File("long.wav"), MakeWav({}, audio));
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        fs::remove_all(File("out"));
        fs::create_directories(File("out"));
        // 1 MB a second: a piece takes about a third of a second.
        const pid_t pid = SpawnProgram(
            BRINDLE_SPLIT_PATH, {"--every", "2s", "-q", "-d", File("out"), File("long.wav")},
            File("stderr"),
            {std::string("LD_PRELOAD=") + BRINDLE_SLOW_COPY, SanitizerOptionsForPreload(),
             "BRINDLE_SLOW_COPY_RATE=1000000"});
        ASSERT_GT(pid, 0);
        for (int i = 0; i < 20000 && !fs::exists(File("out/long-2.wav")); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(fs::exists(File("out/long-2.wav")));
        kill(pid, signal);
        EXPECT_EQ(ExitCodeOf(pid), 1);

        const std::vector<std::string> names = Names("out");
        ASSERT_GE(names.size(), 2u);
        ASSERT_LT(names.size(), 8u);
        std::string written;
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(names[i], "long-" + std::to_string(i + 1) + ".wav") << "no hidden file";
            const Bytes piece = ReadFileBytes(File("out/" + names[i]));
            EXPECT_TRUE(marker_reader::Read(piece).audio ==
                        Bytes(audio.begin() + long(i * 2 * Second),
                              audio.begin() + long((i + 1) * 2 * Second)));
            written += (written.empty() ? "" : ", ") + File("out/" + names[i]);
        }
        EXPECT_EQ(FileText(File("stderr")), "brindle-split: " + std::to_string(names.size()) +
                                                " of 8 pieces were written: " + written +
                                                "\nbrindle-split: Copying Cancelled\n");
        EXPECT_EQ(ReadFileBytes(File("long.wav")), MakeWav({}, audio));
    }
}

} // namespace
