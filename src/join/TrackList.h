#pragma once
// TrackList: the tracks to be joined, in order, up to a capacity (the format policy's
// MaxTracks). Plain data: copying a list gives an independent list with
// the same tracks.

#include "wave/FormatPolicy.h"
#include "wave/WaveFormat.h"

#include <cstdint>
#include <string>
#include <vector>

struct Track {
    std::string Title;  // the source's full path
    int32_t Start = 0;  // tenths of a second within the joined result
    int32_t Length = 0; // tenths of a second
    int64_t Size = 0;   // bytes of audio data
};

class TrackList {
public:
    // The largest capacity of any format policy.
    static constexpr int MaxCapacity = FormatPolicy::EveryFormat().MaxTracks();
    // The longest path a track may have, in bytes.
    static constexpr std::size_t MaxTitleLength = 255;

    // An empty list of at most `capacity` tracks (1..MaxCapacity, else "Range check error").
    explicit TrackList(int capacity = FormatPolicy::Plain().MaxTracks());
    int Capacity() const { return Capacity_; }
    // Changes the capacity, keeping the tracks; "Range check error" (nothing changed) for fewer
    // than Count or a capacity outside 1..MaxCapacity.
    void SetCapacity(int capacity);

    int Count() const { return static_cast<int>(Tracks_.size()); }
    bool Empty() const { return Tracks_.empty(); }
    // Track `index` (0..Count-1, else "Range check error").
    const Track& At(int index) const;
    Track& At(int index);
    std::vector<Track>::const_iterator begin() const { return Tracks_.begin(); }
    std::vector<Track>::const_iterator end() const { return Tracks_.end(); }
    // The format every track must have: that of the first track added to the empty list.
    const WaveFormat& Format() const { return Format_; }
    void SetFormat(const WaveFormat& format) { Format_ = format; }

    // Appends a track of `size` bytes playing at `bytesPerSecond`, in `format`; the first track
    // of an empty list sets the list's Format. A full list ignores the call. "Range check error"
    // for a negative size or a length outside 32-bit signed, "Division by zero" for a zero byte
    // rate; a failed add leaves the list exactly as it was.
    void AddTrack(const std::string& title, int64_t size, int64_t bytesPerSecond,
                  const WaveFormat& format = {});
    // Removes track `index`; starts go stale. The last track's removal clears the Format.
    void DeleteTrack(int index);
    // Takes the track at `from` out and puts it at `to`; the tracks between shift towards
    // `from`. Starts go stale.
    void MoveTrack(int from, int to);
    // Exchanges two tracks. Starts go stale.
    void SwapTracks(int a, int b);
    // Puts the tracks in the order given: order[k] is the index of the track that goes to k.
    // "Range check error", with the list unchanged, unless order holds each of 0..Count-1 once.
    // Starts go stale.
    void Reorder(const std::vector<int>& order);

    // Recomputes every start from the lengths and the gap of gapLength seconds before every
    // track after the first.
    void RecalcStarts(int32_t gapLength = 0);
    // Sum of the sizes of the tracks.
    uint64_t TotalSize() const;

private:
    int Capacity_;
    WaveFormat Format_{};
    std::vector<Track> Tracks_;
};
