// Sorting the tracks: the natural order of names, the recording time read from bext chunks
// (written here, and by ffmpeg when it is installed) and from modification times.

#include "join/TrackOrder.h"
#include "join/TrackList.h"
#include "wave/ByteSource.h"

#include "RiffFiles.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Reduces a comparison result to -1, 0 or 1 by subtracting two bools, e.g. Sign(-5) is 0 - 1 = -1,
// so the tests check only the direction CompareNatural gives and not its size.
int Sign(int value) {
    return (value > 0) - (value < 0);
}

// The names of `names` in the order SortedOrder gives.
std::vector<std::string> Sorted(const std::vector<std::string>& names, TrackOrder order) {
    std::vector<std::string> result;
    // SortedOrder hands back int indices into names; each is cast to size_t and looked up, so a
    // returned permutation such as 2, 0, 1 becomes the third, first and second name.
    for (const int index : SortedOrder(names, order))
        result.push_back(names[static_cast<std::size_t>(index)]);
    return result;
}

// A bext body of `size` bytes (at least 338) with the two origination fields as given.
Bytes BextBody(const std::string& date, const std::string& time, std::size_t size = 602) {
    // Zero-filled so any field not set stays empty. The date goes at byte 320 and the time at byte
    // 330, so an eight-character time ends at byte 338: a 338-byte body holds it whole, while 337
    // bytes leave room for only seven characters.
    Bytes body(size, 0);
    std::copy(date.begin(), date.end(), body.begin() + 320);
    std::copy(time.begin(), time.end(), body.begin() + 330);
    return body;
}

// A stereo WAV file with a bext chunk before (or after) its audio.
Bytes WavWithBext(const Bytes& bextBody, bool bextAfterData = false) {
    // Both layouts use the same fmt chunk and the same PatternAudio(40) data; the flag only moves
    // bext behind data, so a reader must find the chunk on either side of the audio.
    const Bytes fmt = FmtChunk({});
    const Bytes data = RiffChunk("data", PatternAudio(40));
    const Bytes bext = RiffChunk("bext", bextBody);
    return bextAfterData ? RiffWave({fmt, data, bext}) : RiffWave({fmt, bext, data});
}

// Sets both the access and the modification time of the named file to whole seconds; on failure
// the ASSERT returns from this helper only, with the path in the message.
void SetModificationTime(const std::string& name, std::time_t seconds) {
    // The first entry is the access time and the second the modification time; flag 0 makes
    // utimensat follow a symlink.
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0) << name;
}

// Local time is UTC in these tests, so that modification times and bext times meet on one clock.
class RecordingTimeTest : public ::testing::Test {
protected:
    // setenv with 1 replaces any TZ the runner inherited, and tzset makes the C library reread it
    // before the test body converts any time.
    RecordingTimeTest() {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    // Each test builds its files under its own dir; dir.File(name) gives a path inside it.
    TempDir dir;
};

} // namespace

TEST(NaturalOrder, ComparesNumbersByValueAndLettersInEitherCase) {
    // Rows pin down the rules: digit runs compare by value with leading zeros dropped (002 equals
    // 2, 007 equals 7), letters compare without regard to case, a name that is a prefix of another
    // comes first (a before a1, empty before a), and the last two rows use runs of 23 and 24
    // digits, more than a 64-bit integer holds, so a longer run after dropping zeros must still
    // count as the greater number.
    struct Case {
        const char* a;
        const char* b;
        int sign; // of CompareNatural(a, b)
    } cases[] = {
        {"take2.wav", "take10.wav", -1},
        {"take10.wav", "take9.wav", 1},
        {"take002.wav", "take2.wav", 0}, // leading zeros do not count
        {"take002.wav", "take10.wav", -1},
        {"take0.wav", "take.wav", 1},
        {"9.wav", "10.wav", -1}, // digits only
        {"100", "99", 1},
        {"007", "7", 0},
        {"Take3.wav", "take2.wav", 1}, // letters in either case alike
        {"TAKE2.wav", "take10.wav", -1},
        {"Take2.wav", "take2.wav", 0},
        {"take2b.wav", "take2a.wav", 1},
        {"take2.wav", "take2a.wav", -1},
        {"a1b2", "a1b10", -1},
        {"a", "a1", -1},
        {"", "a", -1},
        {"", "", 0},
        {"12345678901234567890123", "12345678901234567890124", -1}, // past 64 bits
        {"99999999999999999999999", "100000000000000000000000", -1},
    };
    for (const Case& c : cases) {
        // Each pair is also checked swapped, so the comparison must give the opposite sign, and a
        // case expected to be 0 must give 0 both ways.
        EXPECT_EQ(Sign(CompareNatural(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(CompareNatural(c.b, c.a)), -c.sign) << c.b << " vs " << c.a;
    }
}

TEST(NaturalOrder, SortsByFileNameAndBreaksTiesByTheWholePath) {
    // Only the file name is compared first, so /z/a2 precedes /a/b1. Ties are broken by comparing
    // whole paths naturally (day2 before day10), and paths still equal then fall to an order
    // consistent with comparing bytes: 'T' before 't', and '0' before '1' or '2', which puts
    // take02 before take2 and 0010 before 10.
    struct Case {
        const char* what;
        std::vector<std::string> given;
        std::vector<std::string> sorted;
    } cases[] = {
        {"numbered takes",
         {"/r/take10.wav", "/r/take2.wav", "/r/take1.wav", "/r/take02b.wav"},
         {"/r/take1.wav", "/r/take2.wav", "/r/take02b.wav", "/r/take10.wav"}},
        {"the folder does not count before the name",
         {"/z/a2.wav", "/a/b1.wav", "/m/a10.wav"},
         {"/z/a2.wav", "/m/a10.wav", "/a/b1.wav"}},
        {"equal names in different folders go by folder",
         {"/s/day10/take.wav", "/s/day2/take.wav", "/s/Day1/take.wav"},
         {"/s/Day1/take.wav", "/s/day2/take.wav", "/s/day10/take.wav"}},
        {"names equal but for case or zeros still get one order",
         {"/r/take2.wav", "/r/Take2.wav", "/r/take02.wav"},
         {"/r/Take2.wav", "/r/take02.wav", "/r/take2.wav"}},
        {"digits only",
         {"10.wav", "1.wav", "9.wav", "0010.wav"},
         {"1.wav", "9.wav", "0010.wav", "10.wav"}},
        {"mixed case",
         {"b.wav", "A.wav", "C.wav", "a1.wav"},
         {"A.wav", "a1.wav", "b.wav", "C.wav"}},
        {"the same file twice keeps both",
         {"/r/b.wav", "/r/a.wav", "/r/b.wav"},
         {"/r/a.wav", "/r/b.wav", "/r/b.wav"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sorted(c.given, TrackOrder::Name), c.sorted) << c.what;
        // Whatever the order given, the result is the same.
        std::vector<std::string> reversed(c.given.rbegin(), c.given.rend());
        EXPECT_EQ(Sorted(reversed, TrackOrder::Name), c.sorted) << c.what << ", reversed";
    }
}

TEST(BextChunk, OriginationDateAndTimeAreReadWhenValid) {
    // Rows cover the field format: ':' and '-' accepted in either field, calendar checks (month
    // 13, the 29th of February in a non-leap year, hour 24 and second 60 all refused), all-zero or
    // empty fields, a body one byte too short for the time, and a RIFF file whose form type is not
    // WAVE.
    struct Case {
        const char* what;
        Bytes file;
        std::optional<WallTime> expected;
    } cases[] = {
        {"the usual fields", WavWithBext(BextBody("2024-03-05", "10:20:30")),
         WallTimeOf(2024, 3, 5, 10, 20, 30)},
        {"other separators the format allows", WavWithBext(BextBody("2024:03:05", "10-20-30")),
         WallTimeOf(2024, 3, 5, 10, 20, 30)},
        {"a leap day", WavWithBext(BextBody("2024-02-29", "23:59:59")),
         WallTimeOf(2024, 2, 29, 23, 59, 59)},
        {"the chunk after the audio", WavWithBext(BextBody("1999-12-31", "00:00:00"), true),
         WallTimeOf(1999, 12, 31, 0, 0, 0)},
        {"a body just long enough", WavWithBext(BextBody("2024-03-05", "10:20:30", 338)),
         WallTimeOf(2024, 3, 5, 10, 20, 30)},
        {"a body cut before the time's end", WavWithBext(BextBody("2024-03-05", "10:20:3", 337)),
         std::nullopt},
        {"empty fields", WavWithBext(BextBody("", "")), std::nullopt},
        {"zeros", WavWithBext(BextBody("0000-00-00", "00:00:00")), std::nullopt},
        {"month 13", WavWithBext(BextBody("2024-13-05", "10:20:30")), std::nullopt},
        {"no leap day", WavWithBext(BextBody("2023-02-29", "10:20:30")), std::nullopt},
        {"hour 24", WavWithBext(BextBody("2024-03-05", "24:00:00")), std::nullopt},
        {"second 60", WavWithBext(BextBody("2024-03-05", "10:20:60")), std::nullopt},
        {"a letter in the date", WavWithBext(BextBody("2024-O3-05", "10:20:30")), std::nullopt},
        {"no separator", WavWithBext(BextBody("20240305  ", "10:20:30")), std::nullopt},
        {"no bext chunk", MakeWav({}, PatternAudio(40)), std::nullopt},
        {"not a WAV file", RiffWave({BextBody("2024-03-05", "10:20:30")}, "RIFF", "AVI "),
         std::nullopt},
    };
    for (const Case& c : cases) {
        // MemorySource lets BextOriginationTime read the built bytes straight from memory.
        MemorySource source(c.file);
        EXPECT_EQ(BextOriginationTime(source), c.expected) << c.what;
    }
    // A bext id in another letter case is another chunk.
    Bytes lower = WavWithBext(BextBody("2024-03-05", "10:20:30"));
    // Overwrites four bytes at offset 36, the bext id in this layout, with upper-case letters;
    // expecting nullopt shows ids are matched exactly, case included.
    std::copy_n("BEXT", 4, lower.begin() + 36);
    MemorySource source(lower);
    EXPECT_EQ(BextOriginationTime(source), std::nullopt);
}

TEST(BextChunk, WallTimesCountFromTheEpochOfTheirOwnClock) {
    // Seconds counts from the Unix epoch on the wall clock itself, with no time zone applied, so
    // the second before the epoch is -1; the middle row lands just past the leap day of a year
    // divisible by 400.
    EXPECT_EQ(WallTimeOf(1970, 1, 1, 0, 0, 0).Seconds, 0);
    EXPECT_EQ(WallTimeOf(2000, 3, 1, 0, 0, 1).Seconds, 951'868'801);
    EXPECT_EQ(WallTimeOf(1969, 12, 31, 23, 59, 59).Seconds, -1);
}

TEST_F(RecordingTimeTest, BextTimesComeBeforeModificationTimesAndNames) {
    // Names and modification times both run against the recording times.
    struct File {
        const char* name;
        const char* date;
        const char* time;
        std::time_t modified;
    } files[] = {
        {"a.wav", "2024-03-05", "12:00:00", 100},
        {"b.wav", "2024-03-05", "11:00:00", 200},
        {"c.wav", "2024-03-04", "23:59:59", 300},
    };
    std::vector<std::string> names;
    for (const File& f : files) {
        names.push_back(dir.File(f.name));
        WriteFileBytes(names.back(), WavWithBext(BextBody(f.date, f.time)));
        SetModificationTime(names.back(), f.modified);
    }
    // Bext times put c (the day before) first, then b at 11:00, then a at 12:00; names and
    // modification times would both give a, b, c, so getting c, b, a back proves the bext time is
    // used first.
    EXPECT_EQ(Sorted(names, TrackOrder::RecordingTime),
              (std::vector<std::string>{dir.File("c.wav"), dir.File("b.wav"), dir.File("a.wav")}));
    // RecordingTime gives the wall time from a.wav's bext chunk, not its modification time of 100
    // seconds.
    EXPECT_EQ(RecordingTime(names[0]), WallTimeOf(2024, 3, 5, 12, 0, 0));
}

TEST_F(RecordingTimeTest, WithoutABextTimeTheModificationTimeCountsAndTiesGoByName) {
    struct File {
        const char* name;
        Bytes bytes;
        std::time_t modified; // seconds after 2024-03-05 00:00:00 UTC
    } files[] = {
        {"take1.wav", MakeWav({}, PatternAudio(40)), 7200},
        {"take10.wav", MakeWav({}, PatternAudio(40)), 60},
        {"take3.wav", WavWithBext(BextBody("0000-00-00", "00:00:00")), 3600},
        {"take2.wav", WavWithBext(BextBody("2024-03-05", "01:00:00")), 0}, // bext: 3600
        {"noise.txt", {'h', 'i'}, 10},
    };
    // Midnight of the test day in seconds; with TZ set to UTC it is also the file-time value of
    // that midnight, so bext wall times and modification times compare directly.
    const std::time_t day = WallTimeOf(2024, 3, 5, 0, 0, 0).Seconds;
    std::vector<std::string> names;
    for (const File& f : files) {
        names.push_back(dir.File(f.name));
        WriteFileBytes(names.back(), f.bytes);
        SetModificationTime(names.back(), day + f.modified);
    }
    names.push_back(dir.File("gone.wav")); // no time at all: last
    // Worked order: noise.txt is no WAV and falls back to its modification time day+10, take10 has
    // no bext and gives day+60, take3's all-zero bext is refused so it gives day+3600, take2's
    // bext 01:00:00 gives day+3600 and its own day+0 is ignored, and take1 gives day+7200. take2
    // and take3 tie at 3600 and the name order puts take2 first; gone.wav has no file and so no
    // time, and goes last.
    EXPECT_EQ(Sorted(names, TrackOrder::RecordingTime),
              (std::vector<std::string>{dir.File("noise.txt"), dir.File("take10.wav"),
                                        dir.File("take2.wav"), dir.File("take3.wav"),
                                        dir.File("take1.wav"), dir.File("gone.wav")}));
    EXPECT_EQ(RecordingTime(dir.File("gone.wav")), std::nullopt);
}

TEST_F(RecordingTimeTest, ModificationTimesOrderToTheNanosecond) {
    const std::string early = dir.File("b.wav");
    const std::string late = dir.File("a.wav");
    // Both files share one whole second and differ by 100 nanoseconds; b.wav is the earlier one,
    // so the name order (a before b) would give the opposite result.
    for (const auto& [name, nanoseconds] : {std::pair{early, 100L}, std::pair{late, 200L}}) {
        WriteFileBytes(name, MakeWav({}, PatternAudio(40)));
        const struct timespec times[2] = {{1'700'000'000, nanoseconds},
                                          {1'700'000'000, nanoseconds}};
        ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
    }
    // Given late first; getting early, late back shows the nanosecond part of the modification
    // time is compared, not just the seconds.
    EXPECT_EQ(Sorted({late, early}, TrackOrder::RecordingTime),
              (std::vector<std::string>{early, late}));
}

TEST_F(RecordingTimeTest, FfmpegBextChunksAreRead) {
    // command -v exits non-zero when ffmpeg is not on the PATH, so the test is skipped rather than
    // failed.
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffmpeg is not installed";
    struct File {
        const char* name;
        const char* date;
        const char* time;
    } files[] = {
        {"late.wav", "2025-06-01", "08:00:00"},
        {"early.wav", "2025-05-31", "22:15:07"},
    };
    std::vector<std::string> names;
    for (const File& f : files) {
        names.push_back(dir.File(f.name));
        // Generates 0.05 s of stereo silence at 44100 Hz as 16-bit PCM, with -write_bext 1 asking
        // for a bext chunk filled from the origination_date and origination_time metadata;
        // -nostdin keeps ffmpeg off the test's input, -y overwrites, and the path sits in single
        // quotes so the shell takes it as one argument.
        const std::string command =
            "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi "
            "-i anullsrc=r=44100:cl=stereo -t 0.05 -c:a pcm_s16le -write_bext 1 "
            "-metadata origination_date=" +
            std::string(f.date) + " -metadata origination_time=" + f.time + " '" + names.back() +
            "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    // Written late first, so that the modification times would give the other order.
    SetModificationTime(names[0], 1000);
    SetModificationTime(names[1], 2000);
    // late.wav is modified at 1000 and early.wav at 2000, so modification order would be late,
    // early; the bext times put early.wav the evening before late.wav's morning, and the sort must
    // follow those.
    EXPECT_EQ(RecordingTime(names[0]), WallTimeOf(2025, 6, 1, 8, 0, 0));
    EXPECT_EQ(RecordingTime(names[1]), WallTimeOf(2025, 5, 31, 22, 15, 7));
    EXPECT_EQ(Sorted(names, TrackOrder::RecordingTime),
              (std::vector<std::string>{names[1], names[0]}));
}

TEST(SortTracks, ReordersTheListAndReportsWhereEachTrackWent) {
    TrackList list;
    const std::vector<std::string> titles = {"/r/take10.wav", "/r/take2.wav", "/r/Take1.wav"};
    // Each track gets a different second argument, 176400 times 1, 2 and 3, which reads back as
    // Length 10, 20 and 30, so the test can tell whether fields travelled with their titles.
    for (std::size_t i = 0; i < titles.size(); ++i)
        list.AddTrack(titles[i], static_cast<int64_t>(176'400 * (i + 1)), 176'400);
    const std::vector<int> order = SortTracks(list, TrackOrder::Name);
    // Natural order gives Take1, take2, take10, which for this input reverses the list, so the
    // reported order is 2, 1, 0.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
    std::vector<std::string> sorted;
    std::vector<int32_t> lengths;
    // Iterating the list after SortTracks shows it was reordered in place.
    for (const Track& track : list) {
        sorted.push_back(track.Title);
        lengths.push_back(track.Length);
    }
    EXPECT_EQ(sorted, (std::vector<std::string>{"/r/Take1.wav", "/r/take2.wav", "/r/take10.wav"}));
    EXPECT_EQ(lengths, (std::vector<int32_t>{30, 20, 10})) << "each track keeps its own fields";
}
