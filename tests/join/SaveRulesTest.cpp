#include "join/SaveRules.h"
#include "join/OpenWave.h"

#include "platform/FileUtils.h"

#include "SaveFixture.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t B = 176'400; // 16-bit stereo at 44.1 kHz

TrackList ListOf(const std::vector<std::pair<std::string, int64_t>>& tracks) {
    TrackList list;
    for (const auto& [title, size] : tracks)
        list.AddTrack(title, size, B);
    return list;
}

Bytes Slice(const Bytes& bytes, size_t offset, size_t length) {
    return Bytes(bytes.begin() + static_cast<long>(offset),
                 bytes.begin() + static_cast<long>(offset + length));
}

uint32_t U32At(const Bytes& bytes, size_t offset) {
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

TEST(SaveRules, OutputLengthCountsTracksAndGapsInWholeWords) {
    struct Case {
        std::vector<int64_t> sizes;
        int32_t gap;
        uint64_t expected;
    } cases[] = {
        {{10 * B, 10 * B, 10 * B}, 2, 5'997'600},
        {{10 * B, 10 * B, 10 * B}, 0, 30 * B},
        {{10 * B}, 10, 10 * B},
        {{1001, 2000}, 0, 3000}, // a damaged odd size counts by its even part
        {{INT32_MAX, INT32_MAX, INT32_MAX}, 10, 3ull * (INT32_MAX - 1) + 2 * 10 * B},
    };
    for (const Case& c : cases) {
        TrackList list;
        for (int64_t size : c.sizes)
            list.AddTrack("t.wav", size, B);
        EXPECT_EQ(OutputDataLength(list, c.gap, B), c.expected) << c.sizes.size() << " " << c.gap;
    }
    const TrackList oddRate = ListOf({{"a", 100}, {"b", 100}});
    EXPECT_EQ(OutputDataLength(oddRate, 1, 11'025), 200u + 11'024u);

    // Whole frames of the block align: tracks, gaps and the deleting need alike.
    const TrackList damaged = ListOf({{"a", 4 * 1000 + 2}, {"b", 4 * 500 + 3}});
    EXPECT_EQ(OutputDataLength(damaged, 0, B, 4), 6000u);
    EXPECT_EQ(OutputDataLength(damaged, 1, 4 * 11'025 + 2, 4), 6000u + 44'100u);
    EXPECT_EQ(DeletingSpaceNeeded(damaged, 1, 4 * 11'025 + 2, 4), 4000u + 44'100u);
    EXPECT_EQ(OutputDataLength(ListOf({{"a", 6 * 7 + 5}}), 0, B, 6), 42u) << "six channels";
}

TEST(SaveRules, SizeLimitAndFreeSpaceBoundaries) {
    EXPECT_TRUE(WithinSize(2'147'483'603, MaxJoinedFileSize));
    EXPECT_FALSE(WithinSize(2'147'483'604, MaxJoinedFileSize));
    EXPECT_FALSE(WithinSize(UINT64_MAX - 10, MaxJoinedFileSize));

    EXPECT_FALSE(EnoughDiskSpace(1000, 1000 + 2'000'000));
    EXPECT_TRUE(EnoughDiskSpace(1000, 1000 + 2'000'001));
    EXPECT_FALSE(EnoughDiskSpace(0, -1));
    EXPECT_FALSE(EnoughDiskSpace(0, 0));

    const TrackList list = ListOf({{"a", 3 * B}, {"b", 7 * B}, {"c", 5 * B}});
    EXPECT_EQ(DeletingSpaceNeeded(list, 2, B), 9u * B);
    EXPECT_EQ(DeletingSpaceNeeded(list, 0, B), 7u * B);

    // Only tracks whose deleting gives room back on the output's disk shrink the need; every
    // other one is counted whole, with a gap.
    struct Case {
        std::vector<bool> frees;
        int32_t gap;
        uint64_t expected;
    } cases[] = {
        {{true, true, true}, 2, 9 * B},
        {{true, false, true}, 2, (7 + 2) * B + (5 + 2) * B},
        {{false, false, true}, 0, 3 * B + 7 * B + 5 * B},
        {{false, true, false}, 1, (3 + 1) * B + (5 + 1) * B + (7 + 1) * B},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeletingSpaceNeeded(list, c.gap, B, 2, c.frees), c.expected)
            << c.frees[0] << c.frees[1] << c.frees[2] << " gap " << c.gap;
}

class SaveTracksTest : public SaveFixture {
protected:
    // Tracks t1.wav .. tN.wav of `seconds` each, listed in order.
    std::vector<Bytes> MakeTracks(int count, uint32_t seconds) {
        std::vector<Bytes> audio;
        for (int i = 1; i <= count; ++i) {
            audio.push_back(WriteWav(Track(i), {}, seconds * B, i));
            list.AddTrack(Track(i), seconds * B, B);
        }
        return audio;
    }
    std::string Track(int i) const { return dir.File("t" + std::to_string(i) + ".wav"); }
};

TEST_F(SaveTracksTest, ThreeTracksWithATwoSecondGap) {
    const std::vector<Bytes> audio = MakeTracks(3, 10);
    job.GapLength = 2;
    Save(dir.File("out.wav"));

    const Bytes out = ReadFileBytes(dir.File("out.wav"));
    ASSERT_EQ(out.size(), 5'997'644u);
    EXPECT_EQ(U32At(out, 40), 5'997'600u);
    EXPECT_EQ(U32At(out, 4), 5'997'636u);
    const Bytes gap(2 * B, 0);
    const size_t track = 10 * B;
    EXPECT_EQ(Slice(out, 44, track), audio[0]);
    EXPECT_EQ(Slice(out, 44 + track, gap.size()), gap);
    EXPECT_EQ(Slice(out, 44 + track + gap.size(), track), audio[1]);
    EXPECT_EQ(Slice(out, 44 + 2 * track + gap.size(), gap.size()), gap);
    EXPECT_EQ(Slice(out, 44 + 2 * track + 2 * gap.size(), track), audio[2]);
    EXPECT_FALSE(engine.HasOutFile());
    EXPECT_EQ(Drives, std::vector<std::string>{MountPointOf(dir.File("out.wav"))});
}

TEST_F(SaveTracksTest, NoGapAndSingleTrackWriteNoSilence) {
    const std::vector<Bytes> audio = MakeTracks(2, 3);
    Save(dir.File("nogap.wav"));
    Bytes both = audio[0];
    both.insert(both.end(), audio[1].begin(), audio[1].end());
    EXPECT_EQ(ReadFileBytes(dir.File("nogap.wav")), MakeWav({}, both));

    list.DeleteTrack(1);
    job.GapLength = 10;
    Save(dir.File("single.wav"));
    EXPECT_EQ(ReadFileBytes(dir.File("single.wav")), MakeWav({}, audio[0]));
}

TEST_F(SaveTracksTest, RefusalsComeBeforeTheOutputIsTouched) {
    MakeTracks(2, 1);
    const std::string existing = dir.File("existing.wav");
    WriteFileBytes(existing, Bytes{1, 2, 3});
    const std::string fresh = dir.File("fresh.wav");

    // Free space exactly the need plus the reserve is refused; one byte more is enough.
    FreeSpace = 2 * B + 2'000'000;
    EXPECT_EQ(MessageOf([&] { Save(existing); }),
              "There is not enough free disk space to save the file.");
    EXPECT_EQ(MessageOf([&] { Save(fresh); }),
              "There is not enough free disk space to save the file.");
    EXPECT_EQ(ReadFileBytes(existing), (Bytes{1, 2, 3}));
    EXPECT_FALSE(fs::exists(fresh));
    FreeSpace = -1;
    EXPECT_NE(MessageOf([&] { Save(fresh); }), "");
    FreeSpace = 2 * B + 2'000'001;
    Save(fresh);
    EXPECT_EQ(fs::file_size(fresh), 44 + 2 * B);

    // Sources whose headers declare a huge size: nothing near 2 GB is ever written.
    const uint32_t size = 1'073'741'804; // whole frames
    Bytes huge = MakeWav({}, PatternAudio(64));
    for (int i = 0; i < 4; ++i) {
        huge[40 + i] = static_cast<uint8_t>(size >> (8 * i));
        huge[4 + i] = static_cast<uint8_t>((size + 36) >> (8 * i));
    }
    WriteFileBytes(dir.File("huge.wav"), huge);
    fs::resize_file(dir.File("huge.wav"), 44 + uint64_t{size}); // sparse: the file holds it all
    TrackList hugeList;
    hugeList.AddTrack(dir.File("huge.wav"), size, B);
    hugeList.AddTrack(dir.File("huge.wav"), size, B);
    ASSERT_EQ(OutputDataLength(hugeList, 0, B, 4), 2'147'483'608u);
    job.OutputName = existing;
    EXPECT_EQ(MessageOf([&] { SaveTracks(engine, hugeList, job); }),
              "The total WAV file size cannot be larger than 2Gb.");
    EXPECT_EQ(ReadFileBytes(existing), (Bytes{1, 2, 3}));
}

TEST_F(SaveTracksTest, AnOutputThatIsOneOfTheSourcesIsRefused) {
    const std::vector<Bytes> audio = MakeTracks(2, 1);
    fs::create_symlink(Track(2), dir.File("link.wav"));
    fs::create_hard_link(Track(2), dir.File("hard.wav"));
    fs::create_directory(dir.File("sub"));
    for (const std::string& output :
         {Track(1), dir.File("link.wav"), dir.File("hard.wav"), dir.File("sub/../t2.wav")}) {
        EXPECT_EQ(MessageOf([&] { Save(output); }),
                  "The output file cannot be one of the tracks being joined.")
            << output;
    }
    EXPECT_EQ(ReadFileBytes(Track(1)), MakeWav({}, audio[0]));
    EXPECT_EQ(ReadFileBytes(Track(2)), MakeWav({}, audio[1]));
}

TEST_F(SaveTracksTest, DeletingSourcesWaitsForTheLastUseOfAFile) {
    MakeTracks(2, 1);
    list.AddTrack(Track(1), B, B); // t1, t2, t1
    job.DeleteFiles = true;
    std::vector<std::pair<bool, bool>> present; // t1 and t2 when each copy starts
    steps.OnCaption = [&](const std::string&) {
        present.emplace_back(fs::exists(Track(1)), fs::exists(Track(2)));
    };
    Save(dir.File("out.wav"));
    EXPECT_EQ(present,
              (std::vector<std::pair<bool, bool>>{{true, true}, {true, true}, {true, false}}));
    EXPECT_FALSE(fs::exists(Track(1)));
    EXPECT_EQ(fs::file_size(dir.File("out.wav")), 44 + 3 * B);
}

TEST_F(SaveTracksTest, DeletingOnTheSameDriveNeedsOnlyTheLargestTrackAndAGap) {
    MakeTracks(3, 2);
    job.DeleteFiles = true;
    job.GapLength = 1;
    FreeSpace = 3 * B + 2'000'001; // the largest track and one gap, not the 8 s output
    Save(dir.File("out.wav"));
    EXPECT_EQ(fs::file_size(dir.File("out.wav")), 44 + 8 * B);
    EXPECT_FALSE(fs::exists(Track(1)));

    // A file listed again later goes only after its last use: its first listing makes no room.
    list = TrackList();
    MakeTracks(2, 2);
    list.AddTrack(Track(1), 2 * B, B); // t1, t2, t1
    EXPECT_EQ(MessageOf([&] { Save(dir.File("out2.wav")); }),
              "There is not enough free disk space to save the file.");
    EXPECT_TRUE(fs::exists(Track(1)));
}

TEST_F(SaveTracksTest, CancelDuringTrackThreeOfFiveKeepsTheRestAndAValidOutput) {
    const std::vector<Bytes> audio = MakeTracks(5, 4);
    job.GapLength = 1;
    job.DeleteFiles = true;
    steps.OnStep = [&] {
        if (steps.Caption == "Joining t3.wav..." && steps.Position == 1)
            stop.request_stop();
    };
    EXPECT_EQ(MessageOf([&] { Save(dir.File("out.wav")); }), "Copying Cancelled");
    EXPECT_FALSE(engine.HasOutFile());
    EXPECT_FALSE(fs::exists(Track(1)));
    EXPECT_FALSE(fs::exists(Track(2)));
    for (int i = 3; i <= 5; ++i)
        EXPECT_TRUE(fs::exists(Track(i))) << i;

    // Tracks 1 and 2, the gaps before tracks 2 and 3, and two seconds of track 3.
    Bytes expected = audio[0];
    for (int i : {1, 2}) {
        expected.insert(expected.end(), B, 0);
        expected.insert(expected.end(), audio[i].begin(),
                        audio[i].begin() + (i == 2 ? 2 * B : audio[i].size()));
    }
    EXPECT_EQ(ReadFileBytes(dir.File("out.wav")), MakeWav({}, expected));
}

// A device keeps nothing: deleting the sources into one is refused before anything is written;
// without deleting, its failing write is the error.
TEST_F(SaveTracksTest, ADeviceIsNeverTheOnlyCopyOfDeletedSources) {
    MakeTracks(2, 1);
    job.DeleteFiles = true;
    EXPECT_EQ(MessageOf([&] { Save("/dev/full"); }), StreamDeleteMessage);
    EXPECT_TRUE(fs::exists(Track(1)));
    EXPECT_TRUE(fs::exists(Track(2)));
    EXPECT_FALSE(engine.HasOutFile());
    job.DeleteFiles = false;
    EXPECT_EQ(MessageOf([&] { Save("/dev/full"); }), "Error writing file");
    EXPECT_FALSE(engine.HasOutFile());
}

TEST_F(SaveTracksTest, AJoinThatFailsPartWayLeavesAValidWavOfWhatWasWritten) {
    job.DeleteFiles = true;
    // The file system takes so many bytes, then refuses (as a full disk would): in the first
    // track, before the output holds audio worth keeping, or in the second.
    for (const rlim_t limit : {rlim_t{44 + 3 * 8192 + 6}, rlim_t{44 + B + 3 * 8192 + 6}}) {
        SCOPED_TRACE(limit);
        list = TrackList();
        fs::remove(dir.File("out.wav"));
        const std::vector<Bytes> audio = MakeTracks(2, 1);
        std::string message;
        WithFileSizeLimit(limit, [&] { message = MessageOf([&] { Save(dir.File("out.wav")); }); });

        EXPECT_EQ(message, "Error writing file");
        EXPECT_TRUE(fs::exists(Track(2)));
        if (limit < 44 + B) {
            EXPECT_TRUE(fs::exists(Track(1)));
            EXPECT_EQ(FolderNames(dir.Path().string()),
                      (std::vector<std::string>{"t1.wav", "t2.wav"}))
                << "nothing took the output's name, nothing was left beside it";
            continue;
        }
        EXPECT_FALSE(fs::exists(Track(1)));
        // Cut to whole frames of 4 bytes, the header announcing exactly that.
        const uint32_t written = (limit - 44) / 4 * 4;
        Bytes expected = audio[0];
        const Bytes second = Slice(audio[1], 0, written - B);
        expected.insert(expected.end(), second.begin(), second.end());
        EXPECT_EQ(ReadFileBytes(dir.File("out.wav")), MakeWav({}, expected));
    }
}

TEST_F(SaveTracksTest, DeletesTheFileThatWasReadNotATrimmedNamesake) {
    MakeTracks(1, 1);
    const std::string blank = Track(1) + " ";
    fs::rename(Track(1), blank);
    WriteWav(Track(1), {}, B, 9); // the namesake without the blank
    list = TrackList();
    list.AddTrack(blank, B, B);
    job.DeleteFiles = true;
    Save(dir.File("out.wav"));
    EXPECT_FALSE(fs::exists(blank));
    EXPECT_TRUE(fs::exists(Track(1)));
}

// The size limit counts what the join writes: a 4n + 2 stereo track adds its 4n bytes. A
// BlockAlign that is not the format's frame is refused before anything is joined.
TEST_F(SaveTracksTest, HeaderAndChecksCountWholeFrames) {
    WavSpec honest;
    WavSpec lying; // stereo that claims frames of one 16-bit sample
    lying.blockAlign = 2;
    lying.bytesPerSec = B;
    WriteFileBytes(Track(1), MakeWav(lying, PatternAudio(B + 2, 1)));
    TrackList refused;
    EXPECT_EQ(MessageOf([&] { AddWaveFile(Track(1), refused, FormatPolicy::Plain()); }),
              "WAV file has a block alignment of 2 bytes. It should be 4 bytes for 2 channels of "
              "16-bit samples.");
    for (const WavSpec& spec : {honest}) {
        SCOPED_TRACE(spec.blockAlign);
        list = TrackList();
        const Bytes first = PatternAudio(B + 2, 1);
        WriteFileBytes(Track(1), MakeWav(spec, first));
        list.AddTrack(Track(1), B + 2, B);
        const Bytes second = WriteWav(Track(2), {}, B, 2);
        list.AddTrack(Track(2), B, B);
        job.GapLength = 1;
        Save(dir.File("out.wav"));
        Bytes expected = Slice(first, 0, B);
        expected.insert(expected.end(), B, 0);
        expected.insert(expected.end(), second.begin(), second.end());
        EXPECT_EQ(ReadFileBytes(dir.File("out.wav")), MakeWav(spec, expected));
    }
}

// A source that changed after the checks, while earlier tracks were copied, is refused where it
// would be copied: the join ends as on an error, the output a valid WAV file of what was
// copied, and no source not yet joined is deleted.
TEST_F(SaveTracksTest, ASourceThatChangedDuringTheJoinIsRefusedWhereItIsCopied) {
    WavSpec mono;
    mono.channels = 1;
    struct Case {
        const char* what;
        std::function<void()> change; // to t3, while t1 is copied
    } cases[] = {
        {"a new mono take saved over it",
         [&] {
             WriteWav(Track(3), mono, 2 * B, 7);
         }},
        {"a new take of the same length renamed onto it",
         [&] {
             WriteWav(dir.File("new.wav"), {}, B, 7);
             fs::rename(dir.File("new.wav"), Track(3));
         }},
        {"audio appended to it",
         [&] {
             std::ofstream out(Track(3), std::ios::binary | std::ios::app);
             out << std::string(B, 'a');
         }},
        {"no longer a WAV file",
         [&] {
             WriteFileBytes(Track(3), Bytes(60, 'x'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list = TrackList();
        const std::vector<Bytes> audio = MakeTracks(4, 1);
        job.DeleteFiles = true;
        job.GapLength = 1;
        steps.OnCaption = [&](const std::string& caption) {
            if (caption == "Joining t1.wav...")
                c.change();
        };
        EXPECT_EQ(MessageOf([&] { Save(dir.File("out.wav")); }),
                  Track(3) + " has changed since it was opened. Open it again.");
        Bytes expected = audio[0];
        expected.insert(expected.end(), B, 0);
        expected.insert(expected.end(), audio[1].begin(), audio[1].end());
        EXPECT_EQ(ReadFileBytes(dir.File("out.wav")), MakeWav({}, expected));
        EXPECT_FALSE(fs::exists(Track(1)));
        EXPECT_FALSE(fs::exists(Track(2)));
        EXPECT_TRUE(fs::exists(Track(3)));
        EXPECT_EQ(ReadFileBytes(Track(4)), MakeWav({}, audio[3]));
    }
}

// A source is deleted only when its name still names the very file that was joined, as it
// stood at its check; a short source (a copy still coming in) is joined with zeros and kept.
// Each kept source is told once, after the join, with the reason.
TEST_F(SaveTracksTest, OnlyASourceThatStoodStillIsDeleted) {
    using Cause = KeptSource::Cause;
    struct Case {
        const char* what;
        std::function<void(std::vector<Bytes>& audio)> before; // before the save
        std::function<void()> atEnd;                           // once t2's audio has been copied
        std::function<void()> atStart;                         // as t2's copy starts
        Cause reason;
        std::string message;
    } cases[] = {
        {"audio appended while it is joined",
         {},
         {},
         [&] {
             std::ofstream out(Track(2), std::ios::binary | std::ios::app);
             out << std::string(4 * B, 'a');
         },
         Cause::Changed,
         "it changed while it was being joined."},
        {"another file renamed onto its name after its copy",
         {},
         [&] {
             WriteWav(dir.File("new.wav"), {}, 2 * B, 9);
             fs::rename(dir.File("new.wav"), Track(2));
         },
         {},
         Cause::Changed,
         "it changed while it was being joined."},
        {"rewritten in place with the same bytes",
         {},
         [&] {
             const Bytes same = ReadFileBytes(Track(2));
             std::this_thread::sleep_for(std::chrono::milliseconds(20));
             WriteFileBytes(Track(2), same);
         },
         {},
         Cause::Changed,
         "it changed while it was being joined."},
        {"a copy still coming in",
         [&](std::vector<Bytes>& audio) {
             Bytes partial = MakeWav({}, audio[1]);
             partial.resize(44 + B / 2);
             WriteFileBytes(Track(2), partial);
             // Listed as the audio it holds, which is what is joined.
             audio[1].resize(B / 2);
             list.At(1).Size = B / 2;
         },
         {},
         {},
         Cause::HoldsLess,
         "it holds less audio than its header declares."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list = TrackList();
        std::vector<Bytes> audio = MakeTracks(3, 2);
        if (c.before)
            c.before(audio);
        const auto track2 = [&] {
            return steps.Caption == "Joining t2.wav...";
        };
        steps.OnCaption = [&](const std::string&) {
            if (track2() && c.atStart)
                c.atStart();
        };
        steps.OnStep = [&] {
            if (track2() && steps.Position == 1 && c.atEnd)
                c.atEnd(); // two seconds: the one step comes after the last word
        };
        const Bytes before = ReadFileBytes(Track(2));
        job.DeleteFiles = true;
        job.OutputName = dir.File("out.wav");
        SaveReport report;
        SaveTracks(engine, list, job, &report);

        EXPECT_EQ(report.KeptSources, (std::vector<KeptSource>{{Track(2), c.reason}}));
        EXPECT_EQ(KeptSourcesText(report),
                  Track(2) + " was not deleted: " + c.message +
                      (c.reason == Cause::HoldsLess ? "\n" + CutShortMessage(Track(2)) : ""));
        EXPECT_TRUE(fs::exists(Track(2)));
        EXPECT_FALSE(fs::exists(Track(1)));
        EXPECT_FALSE(fs::exists(Track(3)));
        Bytes expected;
        for (const Bytes& a : audio)
            expected.insert(expected.end(), a.begin(), a.end());
        EXPECT_EQ(ReadFileBytes(dir.File("out.wav")), MakeWav({}, expected))
            << "the audio of t2 as it was checked";
        if (!c.atStart && !c.atEnd) {
            EXPECT_EQ(ReadFileBytes(Track(2)), before);
        }
    }
}

// Every source's header is read again before the checks: one that changed since the list was
// made is refused, naming it, before anything is written.
TEST_F(SaveTracksTest, ASourceThatChangedSinceItWasOpenedIsRefused) {
    WavSpec mono;
    mono.channels = 1;
    Bytes text = {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'};
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"re-recorded shorter",
         [&] {
             WriteWav(Track(2), {}, B / 2, 7);
         }},
        {"grown",
         [&] {
             WriteWav(Track(2), {}, 2 * B, 7);
         }},
        {"now mono",
         [&] {
             WriteWav(Track(2), mono, B, 7);
         }},
        {"now another rate",
         [&] {
             WavSpec rate;
             rate.sampleRate = 48000;
             WriteWav(Track(2), rate, B, 7);
         }},
        {"no longer a WAV file",
         [&] {
             WriteFileBytes(Track(2), text);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list = TrackList();
        MakeTracks(3, 1);
        c.change();
        const Bytes changed = ReadFileBytes(Track(2));
        job.DeleteFiles = true;
        EXPECT_EQ(MessageOf([&] { Save(dir.File("out.wav")); }),
                  Track(2) + " has changed since it was opened. Open it again.");
        EXPECT_FALSE(fs::exists(dir.File("out.wav")));
        EXPECT_TRUE(fs::exists(Track(1)));
        EXPECT_EQ(ReadFileBytes(Track(2)), changed);
    }
    // The format the list was opened with counts, also when the first track changed.
    list = TrackList();
    MakeTracks(2, 1);
    WriteWav(Track(1), mono, B, 1);
    WriteWav(Track(2), mono, B, 2);
    WaveFormat opened = list.Format();
    opened.Channels = 2;
    opened.SampleRate = 44100;
    list.SetFormat(opened);
    EXPECT_EQ(MessageOf([&] { Save(dir.File("out.wav")); }),
              Track(1) + " has changed since it was opened. Open it again.");
}

// A recorder that stopped before fixing its header leaves a data size (often 0) smaller than the
// audio that follows. Only the declared audio is joined, so such a file is never deleted.
TEST_F(SaveTracksTest, ASourceHoldingMoreThanItDeclaresIsKept) {
    const std::vector<Bytes> audio = MakeTracks(3, 1);
    // t2: data size 0, a second of audio behind it. t3: a LIST chunk after its audio.
    Bytes zero = MakeWav({}, audio[1]);
    std::fill_n(zero.begin() + 40, 4, 0);
    WriteFileBytes(Track(2), zero);
    list.At(1).Size = 0;
    Bytes listed = MakeWav({}, audio[2]);
    PutId(listed, "LIST");
    PutU32(listed, 4);
    PutId(listed, "INFO");
    WriteFileBytes(Track(3), listed);
    job.DeleteFiles = true;
    SaveReport report;
    job.OutputName = dir.File("out.wav");
    SaveTracks(engine, list, job, &report);

    EXPECT_EQ(report.KeptSources,
              (std::vector<KeptSource>{{Track(2), KeptSource::Cause::HoldsMore}}));
    EXPECT_EQ(KeptSourcesText(report),
              Track(2) + " was not deleted: it holds more audio than its header declares.");
    EXPECT_FALSE(fs::exists(Track(1)));
    EXPECT_EQ(ReadFileBytes(Track(2)), zero);
    EXPECT_FALSE(fs::exists(Track(3))) << "well-formed chunks after the audio hold no audio";
    Bytes expected = audio[0];
    expected.insert(expected.end(), audio[2].begin(), audio[2].end());
    EXPECT_EQ(ReadFileBytes(dir.File("out.wav")), MakeWav({}, expected));
}

// A file at the output's name is replaced only once the new join has its room: what goes
// wrong before keeps the file as it was, and leaves nothing behind in its folder.
TEST_F(SaveTracksTest, TheOldOutputStaysUntilTheNewOneIsSure) {
    const std::vector<Bytes> audio = MakeTracks(2, 1);
    const std::string out = dir.File("out.wav");
    WriteFileBytes(out, Bytes{1, 2, 3});
    fs::permissions(out, fs::perms(0640));
    job.DeleteFiles = true;

    Steps otherSteps;
    JoinEngine other(otherSteps);
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string message;
    } cases[] = {
        {"the CUE sheet's folder is missing", [&] { job.CueSheetName = dir.File("gone/out.cue"); },
         "Cannot create file \"" + dir.File("gone/out.cue") + "\". No such file or directory"},
        {"another join is writing it", [&] { other.CreateOutFile(out); },
         out + " is being written by another join. Try again once it has ended."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        EXPECT_EQ(MessageOf([&] { Save(out); }), c.message);
        EXPECT_EQ(ReadFileBytes(out), (Bytes{1, 2, 3}));
        EXPECT_TRUE(fs::exists(Track(1)));
        EXPECT_TRUE(fs::exists(Track(2)));
        job.CueSheetName.clear();
        other.AbandonOutFile();
        EXPECT_EQ(FolderNames(dir.Path().string()),
                  (std::vector<std::string>{"out.wav", "t1.wav", "t2.wav"}));
    }

    // Replaced, it keeps its mode; a new file gets the usual one, the umask taken off.
    Save(out);
    EXPECT_EQ(ReadFileBytes(out), MakeWav({}, [&] {
                  Bytes both = audio[0];
                  both.insert(both.end(), audio[1].begin(), audio[1].end());
                  return both;
              }()));
    EXPECT_EQ(fs::status(out).permissions(), fs::perms(0640));
    EXPECT_EQ(FolderNames(dir.Path().string()), std::vector<std::string>{"out.wav"});

    list = TrackList();
    MakeTracks(1, 1);
    job.DeleteFiles = false;
    const mode_t old = ::umask(027);
    Save(dir.File("new.wav"));
    ::umask(old);
    EXPECT_EQ(fs::status(dir.File("new.wav")).permissions(), fs::perms(0640));
}

// Two joins onto one output, the second started while the first copies: the second is refused
// before it writes or deletes anything, by whatever path it names the output.
TEST_F(SaveTracksTest, ASecondJoinOntoTheSameOutputIsRefused) {
    const std::vector<Bytes> audio = MakeTracks(2, 1);
    const std::string out = dir.File("out.wav");
    fs::create_directory(dir.File("sub"));
    fs::create_symlink(out, dir.File("sub/link.wav"));
    const std::string second = dir.File("second.wav");
    const Bytes secondAudio = WriteWav(second, {}, B, 7);
    TrackList secondList;
    secondList.AddTrack(second, B, B);

    std::vector<std::string> refusals;
    steps.OnCaption = [&](const std::string& caption) {
        if (caption != "Joining t2.wav...")
            return;
        for (const std::string& name :
             {out, dir.File("sub/../out.wav"), dir.File("sub/link.wav")}) {
            Steps otherSteps;
            JoinEngine other(otherSteps);
            SaveJob otherJob;
            otherJob.OutputName = name;
            otherJob.DeleteFiles = true;
            refusals.push_back(MessageOf([&] { SaveTracks(other, secondList, otherJob); }));
        }
    };
    Save(out);
    const std::string refused = " is being written by another join. Try again once it has ended.";
    EXPECT_EQ(refusals, (std::vector<std::string>{out + refused, out + refused,
                                                  dir.File("sub/link.wav") + refused}));
    EXPECT_EQ(ReadFileBytes(second), MakeWav({}, secondAudio));
    Bytes both = audio[0];
    both.insert(both.end(), audio[1].begin(), audio[1].end());
    EXPECT_EQ(ReadFileBytes(out), MakeWav({}, both));

    // Once it has ended the output is free again.
    steps.OnCaption = nullptr;
    list = secondList;
    Save(dir.File("sub/link.wav"));
    EXPECT_EQ(ReadFileBytes(out), MakeWav({}, secondAudio));
}

// A symlink at the output's name is followed, as writing into it always did: the file it
// names gets the join and the link stays.
TEST_F(SaveTracksTest, ASymlinkAtTheOutputLeadsToTheFileItNames) {
    const std::vector<Bytes> audio = MakeTracks(1, 1);
    fs::create_directory(dir.File("store"));
    const std::string real = dir.File("store/real.wav");
    WriteFileBytes(real, Bytes{1, 2, 3});
    fs::create_symlink("store/real.wav", dir.File("link.wav"));
    fs::create_symlink("store/new.wav", dir.File("dangling.wav"));
    Save(dir.File("link.wav"));
    Save(dir.File("dangling.wav"));
    EXPECT_TRUE(fs::is_symlink(dir.File("link.wav")));
    EXPECT_TRUE(fs::is_symlink(dir.File("dangling.wav")));
    EXPECT_EQ(ReadFileBytes(real), MakeWav({}, audio[0]));
    EXPECT_EQ(ReadFileBytes(dir.File("store/new.wav")), MakeWav({}, audio[0]));
}

// Room for the whole output is reserved once the checks pass: a disk that turns out full is
// told as such before any audio is written, and a file already at the output's name stays.
TEST_F(SaveTracksTest, AFullDiskIsToldBeforeAnyAudioIsWritten) {
    MakeTracks(2, 1);
    const std::string small = dir.File("small");
    if (!MountSmallDisk(small, "64k"))
        GTEST_SKIP() << "cannot mount a small file system here (no mount or user namespace)";
    FreeSpace = Plenty; // as a stale or lying free-space figure would say
    job.DeleteFiles = true;
    const std::string out = small + "/out.wav";
    EXPECT_EQ(MessageOf([&] { Save(out); }),
              "There is not enough free disk space to save the file.");
    EXPECT_FALSE(fs::exists(out));
    WriteFileBytes(out, Bytes{1, 2, 3});
    EXPECT_EQ(MessageOf([&] { Save(out); }),
              "There is not enough free disk space to save the file.");
    EXPECT_EQ(ReadFileBytes(out), (Bytes{1, 2, 3}));
    EXPECT_EQ(FolderNames(small), std::vector<std::string>{"out.wav"}) << "nothing left behind";
    EXPECT_TRUE(fs::exists(Track(1)));

    // Sources on that drive, deleted as they are joined, make the room as the join goes: no
    // room is reserved for the whole output then.
    list = TrackList();
    std::vector<Bytes> audio;
    for (int i = 1; i <= 2; ++i) {
        const std::string name = small + "/s" + std::to_string(i) + ".wav";
        audio.push_back(WriteWav(name, {}, 20'000, i));
        list.AddTrack(name, 20'000, B);
    }
    Save(out);
    audio[0].insert(audio[0].end(), audio[1].begin(), audio[1].end());
    EXPECT_EQ(ReadFileBytes(out), MakeWav({}, audio[0]));
    EXPECT_FALSE(fs::exists(small + "/s1.wav"));
    ::umount(small.c_str());
}

// Deleting a source makes room only on its own file system: sources elsewhere count whole.
TEST_F(SaveTracksTest, OnlySourcesOnTheOutputsDiskMakeRoomWhenDeleted) {
    const std::string small = dir.File("small");
    if (!MountSmallDisk(small, "6m"))
        GTEST_SKIP() << "cannot mount a small file system here (no mount or user namespace)";
    RealFreeSpace = true; // the disk's own figure
    std::vector<Bytes> audio;
    for (const auto& [name, seconds] :
         {std::pair{Track(1), 17u}, std::pair{Track(2), 17u}, std::pair{small + "/s3.wav", 1u}}) {
        audio.push_back(WriteWav(name, {}, seconds * B));
        list.AddTrack(name, seconds * B, B);
    }
    job.DeleteFiles = true;
    const std::string out = small + "/out.wav";
    EXPECT_EQ(MessageOf([&] { Save(out); }),
              "There is not enough free disk space to save the file.");
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(FolderNames(small), std::vector<std::string>{"s3.wav"});
    EXPECT_EQ(ReadFileBytes(Track(1)), MakeWav({}, audio[0]));
    EXPECT_EQ(ReadFileBytes(Track(2)), MakeWav({}, audio[1]));

    // The same sources, the output beside the two large ones: they make its room.
    Save(dir.File("out.wav"));
    EXPECT_FALSE(fs::exists(Track(1)));
    EXPECT_FALSE(fs::exists(small + "/s3.wav"));
    ::umount(small.c_str());
}

} // namespace
