/*
 * Orders a join's track list either by natural file-name comparison or by recording time. The
 * recording time comes from the origination date and time of the first bext chunk when the file is
 * an accepted WAV, and otherwise from the file's modification time read on the local clock. Both
 * kinds become WallTime seconds built from a civil-date day count, so they compare without time
 * zones. SortedOrder reads every time before sorting and uses name order as the last tie-breaker,
 * and SortTracks applies that order to a TrackList.
 */
#include "join/TrackOrder.h"

#include "join/TrackList.h"
#include "platform/Exception.h"
#include "wave/ByteFile.h"
#include "wave/WaveLib.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <numeric>

#include <sys/stat.h>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Folds only A to Z; bytes of 0x80 and up are left as they are, so non-ASCII letters compare by
// byte value.
char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only '/' separates folders: a path without one is its own file name, and a trailing slash gives
// an empty name.
std::string_view FileNamePart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t year, int month, int day) {
    // Counts years from March, so that February and its leap day end the computed year; January
    // and February belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // Floors the division for negative years, so that every era of 400 years (146097 days) starts
    // at a multiple of 400.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // March 1 is day 0. January maps to month 10, so January 1 gives (153 * 10 + 2) / 5 + 0 = 306.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is the count this scheme gives 1970-01-01, so that date maps to 0.
    return era * 146097 + dayOfEra - 719468;
}

int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // month must lie in 1..12. ParseOrigination's earlier tests short-circuit before this call
    // when it does not.
    return month == 2 && leap ? 29 : days[static_cast<std::size_t>(month - 1)];
}

// Three two-or-more-digit fields of `text` separated as `pattern` shows: 'd' a digit, 's' a
// separator. False when a digit or separator is missing.
bool ReadFields(std::string_view text, std::string_view pattern, std::array<int, 3>& fields) {
    // The length must match exactly, so each field has exactly as many digits as the pattern
    // shows; a one-digit month fails.
    if (text.size() != pattern.size())
        return false;
    fields = {};
    std::size_t field = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = text[i];
        if (pattern[i] == 'd') {
            if (!IsDigit(c))
                return false;
            // Digits add up into the current field: "07:05:09" against "ddsddsdd" gives {7, 5, 9}.
            fields[field] = fields[field] * 10 + (c - '0');
        } else {
            if (std::string_view("-_:. ").find(c) == std::string_view::npos)
                return false;
            // Each separator moves on to the next field. Both patterns used hold two separators,
            // so the index stays within 0..2.
            ++field;
        }
    }
    return true;
}

std::optional<WallTime> ParseOrigination(std::string_view date, std::string_view time) {
    std::array<int, 3> ymd{};
    std::array<int, 3> hms{};
    if (!ReadFields(date, "ddddsddsdd", ymd) || !ReadFields(time, "ddsddsdd", hms))
        return std::nullopt;
    const auto [year, month, day] = ymd;
    const auto [hour, minute, second] = hms;
    // Year 0 is refused, and seconds stop at 59, so a leap second of 60 fails.
    if (year == 0 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return WallTimeOf(year, month, day, hour, minute, second);
}

std::optional<WallTime> ModificationTime(const std::string& fileName) {
    struct stat info {};
    if (::stat(fileName.c_str(), &info) != 0)
        return std::nullopt;
    std::tm local{};
    // The modification time is broken down on the local clock and encoded again as a wall time, so
    // it matches bext times, which carry no zone.
    if (!::localtime_r(&info.st_mtim.tv_sec, &local))
        return std::nullopt;
    WallTime time = WallTimeOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                               local.tm_min, local.tm_sec);
    // Sub-second precision is kept, while bext times carry 0 nanoseconds, so a bext time never
    // orders after a modification time of the same second.
    time.Nanoseconds = static_cast<int32_t>(info.st_mtim.tv_nsec);
    return time;
}

} // namespace

int CompareNatural(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            // Two numbers: without their leading zeros, the longer is the larger; of equal
            // lengths, the first differing digit decides.
            while (i < a.size() && a[i] == '0')
                ++i;
            while (j < b.size() && b[j] == '0')
                ++j;
            const std::size_t aEnd =
                std::find_if_not(a.begin() + static_cast<std::ptrdiff_t>(i), a.end(), IsDigit) -
                a.begin();
            const std::size_t bEnd =
                std::find_if_not(b.begin() + static_cast<std::ptrdiff_t>(j), b.end(), IsDigit) -
                b.begin();
            // For "take2" against "take10" the letters match, then the runs "2" and "10" differ in
            // length, which gives -1.
            if (aEnd - i != bEnd - j)
                return aEnd - i < bEnd - j ? -1 : 1;
            // Digit runs of equal length compare the same as text and as numbers. "007" and "7"
            // tie here, and the scan goes on.
            if (const int digits = a.substr(i, aEnd - i).compare(b.substr(j, bEnd - j)))
                return digits < 0 ? -1 : 1;
            i = aEnd;
            j = bEnd;
            continue;
        }
        // Bytes compare unsigned, so bytes of 0x80 and up sort after ASCII.
        const auto ca = static_cast<unsigned char>(FoldAscii(a[i]));
        const auto cb = static_cast<unsigned char>(FoldAscii(b[j]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // A text that runs out first is the smaller: "take" comes before "take1".
    const bool aLeft = i < a.size();
    const bool bLeft = j < b.size();
    return aLeft == bLeft ? 0 : (aLeft ? 1 : -1);
}

bool NameOrderLess(std::string_view a, std::string_view b) {
    // File names decide first, so folders do not change the order. Paths and then raw bytes break
    // ties, which makes the order strict.
    if (const int names = CompareNatural(FileNamePart(a), FileNamePart(b)))
        return names < 0;
    if (const int paths = CompareNatural(a, b))
        return paths < 0;
    // "a/01.wav" and "a/1.wav" tie naturally, but here '0' < '1' puts the first one ahead.
    return a < b;
}

WallTime WallTimeOf(int year, int month, int day, int hour, int minute, int second) {
    // No field is checked: out-of-range values just add up, so hour 25 lands in the next day.
    return {DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second, 0};
}

std::optional<WallTime> BextOriginationTime(ByteSource& source) {
    // The reader of every format, which takes whatever the list may hold; a file it refuses has
    // no bext time.
    try {
        // Only OutOfRangeError is turned into nothing; any other error leaves to the caller.
        if (!ReadWave(source, FormatPolicy::EveryFormat()).Accepted())
            return std::nullopt;
    } catch (const OutOfRangeError&) {
        return std::nullopt;
    }
    // The date sits 320 bytes into the bext body and the time follows it at 330, so 18 bytes are
    // read.
    constexpr uint64_t DateOffset = 320;
    constexpr uint64_t FieldsEnd = 338; // past the 8 characters of the time at 330
    // Audio a recorder wrote past a data size of 0 would read as endless tiny chunks.
    constexpr int MaxChunks = 4096;
    // The walk starts at 12, past the RIFF id, size and form type.
    ChunkWalker walker(source, 12, source.Length());
    for (int n = 0; n < MaxChunks; ++n) {
        const std::optional<ChunkHeader> chunk = walker.Next();
        // A cut header ends the search, but a cut body of a chunk other than bext does not.
        if (!chunk || walker.Stop() == ChunkWalker::WalkState::HeaderCut)
            return std::nullopt;
        if (IdToString(chunk->Id) != "bext")
            continue;
        // The bext chunk must be long enough to hold both fields, and its body must be wholly
        // present.
        if (chunk->Size < FieldsEnd || walker.Stop() == ChunkWalker::WalkState::BodyCut)
            return std::nullopt;
        std::array<char, FieldsEnd - DateOffset> fields{};
        if (source.ReadAt(chunk->BodyOffset() + DateOffset,
                          reinterpret_cast<uint8_t*>(fields.data()),
                          fields.size()) != fields.size())
            return std::nullopt;
        const std::string_view text(fields.data(), fields.size());
        // Only the first bext chunk is used: a bad date there returns nothing even when another
        // bext chunk follows.
        return ParseOrigination(text.substr(0, 10), text.substr(10, 8));
    }
    return std::nullopt;
}

std::optional<WallTime> RecordingTime(const std::string& fileName) {
    try {
        ByteFile file;
        // Open failures and any Exception raised while reading fall through to the modification
        // time, and so does a file without a usable bext time.
        file.Open(fileName);
        if (const std::optional<WallTime> recorded = BextOriginationTime(file))
            return recorded;
    } catch (const Exception&) {
        // Unreadable: the file system's time is all there is.
    }
    return ModificationTime(fileName);
}

std::vector<int> SortedOrder(const std::vector<std::string>& fileNames, TrackOrder order) {
    std::vector<int> result(fileNames.size());
    // Starts from the identity order 0..n-1.
    std::iota(result.begin(), result.end(), 0);
    const auto byName = [&](int a, int b) {
        return NameOrderLess(fileNames[static_cast<std::size_t>(a)],
                             fileNames[static_cast<std::size_t>(b)]);
    };
    if (order == TrackOrder::Name) {
        // stable_sort keeps paths that name-tie (only equal paths) in their given order.
        std::stable_sort(result.begin(), result.end(), byName);
        return result;
    }
    std::vector<std::optional<WallTime>> times;
    times.reserve(fileNames.size());
    // Each time is read once before sorting. The comparator then sees fixed values, and each file
    // is opened once instead of at every comparison.
    for (const std::string& name : fileNames)
        times.push_back(RecordingTime(name));
    std::stable_sort(result.begin(), result.end(), [&](int a, int b) {
        const std::optional<WallTime>& ta = times[static_cast<std::size_t>(a)];
        const std::optional<WallTime>& tb = times[static_cast<std::size_t>(b)];
        // Known times sort before unknown ones.
        if (ta.has_value() != tb.has_value())
            return ta.has_value();
        if (ta && *ta != *tb)
            return *ta < *tb;
        // Equal times, and two unknown times, fall back to name order.
        return byName(a, b);
    });
    return result;
}

std::vector<int> SortTracks(TrackList& tracks, TrackOrder order) {
    std::vector<std::string> titles;
    for (int i = 0; i < tracks.Count(); ++i)
        titles.push_back(tracks.At(i).Title);
    const std::vector<int> sorted = SortedOrder(titles, order);
    // The list is reordered by the same indices that are returned.
    tracks.Reorder(sorted);
    return sorted;
}
