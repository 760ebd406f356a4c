// The save with track markers and a CUE sheet: what the joined file and the sheet hold, and
// what a cancelled or failed join leaves.

#include "join/SaveRules.h"

#include "join/CueSheet.h"
#include "join/OpenWave.h"
#include "platform/Exception.h"

#include "MarkerReader.h"
#include "SaveFixture.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t B = 176'400;     // 16-bit stereo at 44.1 kHz
constexpr uint32_t Tenth = B / 10;  // bytes of a tenth of a second
constexpr uint32_t Second = 44'100; // frames of a second

// "mm:ss:ff" as CD frames.
uint64_t CdFrames(const std::string& time) {
    std::smatch m;
    EXPECT_TRUE(std::regex_match(time, m, std::regex(R"((\d{2,}):(\d{2}):(\d{2}))"))) << time;
    return (std::stoull(m[1]) * 60 + std::stoull(m[2])) * 75 + std::stoull(m[3]);
}

// The times of the sheet's INDEX lines of one number, in track order.
std::vector<std::string> Indexes(const std::string& sheet, const std::string& number) {
    std::vector<std::string> times;
    const std::regex line("    INDEX " + number + " (\\S+)\n");
    for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), line);
         it != std::sregex_iterator(); ++it)
        times.push_back((*it)[1]);
    return times;
}

class TrackMarkersSaveTest : public SaveFixture {
protected:
    // Tracks of the given lengths in tenths, named by `names`, listed in order.
    void MakeTracks(const std::vector<std::pair<std::string, uint32_t>>& tracks) {
        uint32_t seed = 1;
        for (const auto& [name, tenths] : tracks) {
            audio.push_back(WriteWav(dir.File(name), {}, tenths * Tenth, seed++));
            list.AddTrack(dir.File(name), tenths * Tenth, B);
        }
    }
    // The audio of today's join: the tracks with the gap's silence between them.
    Bytes JoinedAudio() const {
        Bytes joined;
        for (size_t i = 0; i < audio.size(); ++i) {
            if (i > 0)
                joined.insert(joined.end(), job.GapLength * B, 0);
            joined.insert(joined.end(), audio[i].begin(), audio[i].end());
        }
        return joined;
    }

    std::vector<Bytes> audio;
};

TEST_F(TrackMarkersSaveTest, MarkersAndSheetDescribeEachTrackAndLeaveTheAudioAsItWas) {
    MakeTracks({{"Intro.wav", 25}, {"Sé \"live\".wav", 13}, {"Outro.WAV", 40}});
    job.GapLength = 2;
    Save(dir.File("plain.wav"));
    // Both switches off: the file is byte for byte the canonical join, and no sheet appears.
    EXPECT_EQ(ReadFileBytes(dir.File("plain.wav")), MakeWav({}, JoinedAudio()));
    EXPECT_FALSE(fs::exists(dir.File("plain.cue")));

    job.TrackMarkers = true;
    job.CueSheetName = dir.File("marked.cue");
    Save(dir.File("marked.wav"));
    EXPECT_FALSE(engine.HasOutFile());

    const Bytes file = ReadFileBytes(dir.File("marked.wav"));
    const marker_reader::WaveFile wave = marker_reader::Read(file);
    EXPECT_EQ(wave.chunkIds, (std::vector<std::string>{"fmt ", "data", "cue ", "LIST/adtl"}));
    EXPECT_EQ(wave.audio, JoinedAudio());
    // The first 44 bytes differ only in the RIFF size, which counts the markers.
    const Bytes plain = ReadFileBytes(dir.File("plain.wav"));
    EXPECT_EQ(Bytes(file.begin() + 8, file.begin() + 44),
              Bytes(plain.begin() + 8, plain.begin() + 44));
    EXPECT_EQ(Bytes(file.begin() + 44, file.begin() + static_cast<long>(plain.size())),
              Bytes(plain.begin() + 44, plain.end()));

    const uint32_t firsts[] = {0, 45 * Second / 10, 78 * Second / 10}; // 2.5 + 2, 4.5 + 1.3 + 2
    const uint32_t lengths[] = {25 * Second / 10, 13 * Second / 10, 40 * Second / 10};
    const std::string labels[] = {"Intro", "Sé \"live\"", "Outro"};
    ASSERT_EQ(wave.cues.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(wave.cues[i].id, i + 1);
        EXPECT_EQ(wave.cues[i].position, firsts[i]);
        EXPECT_EQ(wave.cues[i].sampleOffset, firsts[i]);
        EXPECT_EQ(wave.cues[i].chunk, "data");
        EXPECT_EQ(wave.labels.at(i + 1), labels[i]);
        EXPECT_EQ(wave.regions.at(i + 1).sampleLength, lengths[i]);
        EXPECT_EQ(wave.regions.at(i + 1).purpose, "rgn ");
    }

    const std::string sheet = FileText(dir.File("marked.cue"));
    EXPECT_EQ(sheet.rfind("FILE \"marked.wav\" WAVE\n  TRACK 01 AUDIO\n    TITLE \"Intro\"\n", 0),
              0u)
        << sheet;
    EXPECT_NE(sheet.find("    TITLE \"Sé 'live'\"\n"), std::string::npos) << sheet;
    EXPECT_EQ(Indexes(sheet, "00"), (std::vector<std::string>{"00:02:37", "00:05:60"}));
    // Each INDEX 01 is the list's Start column, counted with the gaps.
    list.RecalcStarts(job.GapLength);
    const std::vector<std::string> starts = Indexes(sheet, "01");
    ASSERT_EQ(starts.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CdFrames(starts[static_cast<size_t>(i)]),
                  static_cast<uint64_t>(list.At(i).Start) * 75 / 10)
            << i;
}

TEST_F(TrackMarkersSaveTest, AMarkedFileJoinsAgainAsATrackOfItsAudio) {
    MakeTracks({{"a.wav", 10}, {"b.wav", 7}});
    job.TrackMarkers = true;
    Save(dir.File("marked.wav"));
    const Bytes joined = JoinedAudio();

    TrackList again;
    AddWaveFile(dir.File("marked.wav"), again, FormatPolicy::Plain());
    AddWaveFile(dir.File("a.wav"), again, FormatPolicy::Plain());
    ASSERT_EQ(again.Count(), 2);
    EXPECT_EQ(again.At(0).Size, static_cast<int64_t>(joined.size()));
    job.TrackMarkers = false;
    job.OutputName = dir.File("again.wav");
    SaveTracks(engine, again, job);
    Bytes expected = joined;
    expected.insert(expected.end(), audio[0].begin(), audio[0].end());
    EXPECT_EQ(ReadFileBytes(dir.File("again.wav")), MakeWav({}, expected));
}

TEST_F(TrackMarkersSaveTest, ACancelledJoinHasNoMarkersAndNoSheet) {
    MakeTracks({{"a.wav", 30}, {"b.wav", 50}});
    job.TrackMarkers = true;
    job.CueSheetName = dir.File("out.cue");
    steps.OnStep = [&] {
        if (steps.Caption == "Joining b.wav..." && steps.Position == 1)
            stop.request_stop();
    };
    EXPECT_EQ(MessageOf([&] { Save(dir.File("out.wav")); }), "Copying Cancelled");
    EXPECT_FALSE(fs::exists(dir.File("out.cue")));
    // Track a and two seconds of track b, as a plain WAV file.
    Bytes expected = audio[0];
    expected.insert(expected.end(), audio[1].begin(), audio[1].begin() + 2 * B);
    EXPECT_EQ(ReadFileBytes(dir.File("out.wav")), MakeWav({}, expected));
}

TEST_F(TrackMarkersSaveTest, MarkersThatCannotBeWrittenLeaveTheWholeAudioWithoutThem) {
    MakeTracks({{"a.wav", 10}, {"b.wav", 10}});
    job.TrackMarkers = true;
    job.CueSheetName = dir.File("out.cue");
    // The file system takes the audio and a few bytes more, then refuses (as a full disk would).
    const rlim_t limit = 44 + 2 * B + 10;
    std::string message;
    WithFileSizeLimit(limit, [&] { message = MessageOf([&] { Save(dir.File("out.wav")); }); });

    EXPECT_EQ(message, "Error writing file");
    EXPECT_FALSE(engine.HasOutFile());
    EXPECT_EQ(ReadFileBytes(dir.File("out.wav")), MakeWav({}, JoinedAudio()));
    EXPECT_FALSE(fs::exists(dir.File("out.cue")));
}

// A sheet that cannot be written is told before anything else is: no joined file, no source
// deleted.
TEST_F(TrackMarkersSaveTest, ASheetThatCannotBeWrittenIsRefusedBeforeTheJoin) {
    MakeTracks({{"a.wav", 10}, {"b.wav", 10}});
    job.TrackMarkers = true;
    job.DeleteFiles = true;
    fs::create_directory(dir.File("locked"));
    fs::permissions(dir.File("locked"), fs::perms(0500));
    const bool root = ::geteuid() == 0; // the folder's rights do not hold root back
    struct Case {
        std::string cue;
        std::string message;
    } cases[] = {
        {dir.File("no such folder/out.cue"), "Cannot create file \"" +
                                                 dir.File("no such folder/out.cue") +
                                                 "\". No such file or directory"},
        {dir.File("locked/out.cue"),
         "Cannot create file \"" + dir.File("locked/out.cue") + "\". Permission denied"},
    };
    for (const Case& c : cases) {
        if (root && c.cue.find("locked") != std::string::npos)
            continue;
        job.CueSheetName = c.cue;
        EXPECT_EQ(MessageOf([&] { Save(dir.File("out.wav")); }), c.message);
        EXPECT_FALSE(fs::exists(dir.File("out.wav")));
        EXPECT_EQ(ReadFileBytes(dir.File("a.wav")), MakeWav({}, audio[0]));
        EXPECT_EQ(ReadFileBytes(dir.File("b.wav")), MakeWav({}, audio[1]));
    }
    EXPECT_EQ(FolderNames(dir.Path().string()),
              (std::vector<std::string>{"a.wav", "b.wav", "locked"}));
}

// The sheet can be neither the joined file nor a track by any path, also before the joined
// file exists; a sheet's name that is a symlink to another file is replaced, never followed.
TEST_F(TrackMarkersSaveTest, TheSheetIsNeverWrittenOntoAudio) {
    MakeTracks({{"a.wav", 10}, {"b.wav", 10}});
    job.DeleteFiles = true;
    fs::create_directory(dir.File("sub"));
    fs::create_directory_symlink(dir.Path(), dir.File("sub/up"));
    fs::create_symlink(dir.File("out.wav"), dir.File("out.cue"));
    fs::create_symlink("a.wav", dir.File("a.cue"));
    fs::create_hard_link(dir.File("b.wav"), dir.File("b.cue"));
    const std::string itself = "The CUE sheet cannot be the joined file itself.";
    const std::string track = "The output file cannot be one of the tracks being joined.";
    struct Case {
        std::string cue;
        std::string message;
    } cases[] = {
        {dir.File("out.wav"), itself},        {dir.File("./out.wav"), itself},
        {dir.File("sub/up/out.wav"), itself}, // a symlinked folder
        {dir.File("out.cue"), itself},        // a symlink to the output, not yet there
        {dir.File("a.wav"), track},           {dir.File("a.cue"), track}, // a symlink to a track
        {dir.File("b.cue"), track},                                       // a hard link to a track
    };
    for (const bool existing : {false, true}) {
        if (existing)
            WriteFileBytes(dir.File("out.wav"), Bytes{1, 2, 3});
        for (const Case& c : cases) {
            job.CueSheetName = c.cue;
            EXPECT_EQ(MessageOf([&] { Save(dir.File("out.wav")); }), c.message) << c.cue;
            EXPECT_EQ(fs::exists(dir.File("out.wav")), existing) << c.cue;
            EXPECT_EQ(ReadFileBytes(dir.File("a.wav")), MakeWav({}, audio[0])) << c.cue;
            EXPECT_EQ(ReadFileBytes(dir.File("b.wav")), MakeWav({}, audio[1])) << c.cue;
        }
    }
    EXPECT_EQ(ReadFileBytes(dir.File("out.wav")), (Bytes{1, 2, 3}));

    // The same folder reached through a bind mount.
    const std::string bound = dir.File("bound");
    fs::create_directory(bound);
    if (PrivateMountNamespace() &&
        ::mount(dir.Path().c_str(), bound.c_str(), nullptr, MS_BIND, nullptr) == 0) {
        job.CueSheetName = bound + "/out.wav";
        EXPECT_EQ(MessageOf([&] { Save(dir.File("out.wav")); }), itself);
        job.CueSheetName = bound + "/a.wav";
        EXPECT_EQ(MessageOf([&] { Save(dir.File("out.wav")); }), track);
        ::umount(bound.c_str());
    }

    // A symlink at the sheet's name to some other file: the link is replaced by the sheet.
    WriteFileBytes(dir.File("notes.txt"), Bytes{'n'});
    fs::create_symlink("notes.txt", dir.File("book.cue"));
    job.DeleteFiles = false;
    job.CueSheetName = dir.File("book.cue");
    Save(dir.File("book.wav"));
    EXPECT_FALSE(fs::is_symlink(dir.File("book.cue")));
    EXPECT_EQ(ReadFileBytes(dir.File("book.cue")).front(), 'F');
    EXPECT_EQ(ReadFileBytes(dir.File("notes.txt")), Bytes{'n'});
}

// The FILE line must give the joined file's name exactly: a name it cannot hold is refused
// when a sheet is asked for, and joins as ever without one.
TEST_F(TrackMarkersSaveTest, AJoinedFileNameASheetCannotHoldIsRefused) {
    MakeTracks({{"a.wav", 10}});
    for (const std::string name : {"say \"hi\".wav", "two\nlines.wav", "cr\r.wav"}) {
        job.CueSheetName = dir.File("out.cue");
        EXPECT_EQ(MessageOf([&] { Save(dir.File(name)); }),
                  "The CUE sheet cannot name " + dir.File(name) +
                      ": a name in it cannot hold a double quote or a line break.");
        EXPECT_FALSE(fs::exists(dir.File(name)));
        EXPECT_FALSE(fs::exists(dir.File("out.cue")));
        job.CueSheetName.clear();
        Save(dir.File(name));
        EXPECT_EQ(ReadFileBytes(dir.File(name)), MakeWav({}, audio[0]));
    }
}

TEST_F(TrackMarkersSaveTest, SizeAndFreeSpaceChecksCountTheMarkers) {
    MakeTracks({{"t1.wav", 10}, {"t2.wav", 10}, {"t3.wav", 10}});
    job.TrackMarkers = true;
    // "cue " 8 + 4 + 3 x 24; LIST 8 + 4 + 3 x (labl 8 + 8, ltxt 8 + 20).
    const int64_t markers = 84 + 144;
    FreeSpace = 3 * B + markers + 2'000'000;
    EXPECT_EQ(MessageOf([&] { Save(dir.File("out.wav")); }),
              "There is not enough free disk space to save the file.");
    EXPECT_FALSE(fs::exists(dir.File("out.wav")));
    FreeSpace += 1;
    Save(dir.File("out.wav"));
    EXPECT_EQ(fs::file_size(dir.File("out.wav")), 44 + 3 * B + markers);

    // Two sources whose headers declare 1,073,741,760 bytes each: the audio alone fits below
    // 2 GB, with its 164 bytes of markers it does not.
    const uint32_t size = 1'073'741'760;
    Bytes huge = MakeWav({}, PatternAudio(64));
    for (int i = 0; i < 4; ++i) {
        huge[40 + i] = static_cast<uint8_t>(size >> (8 * i));
        huge[4 + i] = static_cast<uint8_t>((size + 36) >> (8 * i));
    }
    WriteFileBytes(dir.File("huge.wav"), huge);
    std::filesystem::resize_file(dir.File("huge.wav"), 44 + uint64_t{size}); // sparse
    list = TrackList();
    list.AddTrack(dir.File("huge.wav"), size, B);
    list.AddTrack(dir.File("huge.wav"), size, B);
    FreeSpace = 0;
    EXPECT_EQ(MessageOf([&] { Save(dir.File("big.wav")); }),
              "The total WAV file size cannot be larger than 2Gb.");
    job.TrackMarkers = false;
    EXPECT_EQ(MessageOf([&] { Save(dir.File("big.wav")); }),
              "There is not enough free disk space to save the file.");
    EXPECT_FALSE(fs::exists(dir.File("big.wav")));
}

} // namespace
