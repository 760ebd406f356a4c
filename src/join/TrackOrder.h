#pragma once
// The orders the track list can be sorted into: by file name as recorders and people number
// their files (take2 before take10), and by the time each file was recorded.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ByteSource;
class TrackList;

enum class TrackOrder { Name, RecordingTime };

// Compares two texts as people read numbered names: a run of digits by its value (leading zeros
// do not count), ASCII letters in either case alike, every other byte by its value. Negative,
// zero or positive as a comes before, with or after b.
int CompareNatural(std::string_view a, std::string_view b);

// Name order of two paths: their file names by CompareNatural; equal names by the whole paths,
// first by CompareNatural and then byte by byte, so that only equal paths tie.
bool NameOrderLess(std::string_view a, std::string_view b);

// A clock reading as seconds from 1970-01-01 00:00:00 of the same wall clock (no time zone
// applied), so that a recorder's local date and a file's local modification time compare.
struct WallTime {
    int64_t Seconds = 0;
    int32_t Nanoseconds = 0;
    auto operator<=>(const WallTime&) const = default;
};

// The wall time of a civil date and time, with no check of the fields.
WallTime WallTimeOf(int year, int month, int day, int hour, int minute, int second);

// The origination date and time of the first bext chunk of a RIFF/WAVE source: "yyyy-mm-dd" at
// offset 320 and "hh:mm:ss" at 330 of its body (any of - _ : . and space as separators). Nothing
// when the source is no accepted WAV file, has no such chunk, or either field is not a real date
// or time. A failed read raises the source's error.
std::optional<WallTime> BextOriginationTime(ByteSource& source);

// When the file was recorded: its bext origination time, else its modification time on the local
// clock. Nothing when the file can be neither read nor found.
std::optional<WallTime> RecordingTime(const std::string& fileName);

// The positions of `fileNames` in the given order: result[k] is the index of the file that comes
// k-th. Recording time ties are taken in name order; files whose time is unknown go last, in
// name order. Equal names keep their relative order.
std::vector<int> SortedOrder(const std::vector<std::string>& fileNames, TrackOrder order);

// Sorts the tracks by their titles (full paths) and returns the order applied, as SortedOrder;
// starts go stale.
std::vector<int> SortTracks(TrackList& tracks, TrackOrder order);
