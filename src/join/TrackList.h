#pragma once
// TrackList: the tracks to be joined, in order. A fixed block of slots (64, or 999 when every
// uncompressed WAV format is joined) with a count and a cursor; a track's fields are read through
// the cursor. Plain data: copying a list gives an independent list with the same tracks.

#include "wave/WaveFormat.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A title stored inside its slot: a length and up to 255 characters, so the list never
// allocates after its creation.
class ShortString {
public:
    static constexpr std::size_t MaxLength = 255;
    ShortString() = default;
    // Keeps the first MaxLength characters of text.
    ShortString(const std::string& text) { Assign(text); }
    void Assign(const std::string& text);
    std::string Str() const { return std::string(chars_.data(), length_); }
    operator std::string() const { return Str(); }
    std::size_t Length() const { return length_; }
    bool operator==(const ShortString& other) const { return Str() == other.Str(); }

private:
    uint8_t length_ = 0;
    std::array<char, MaxLength> chars_{};
};

struct Track {
    int32_t Start = 0;  // tenths of a second within the joined result
    int32_t Length = 0; // tenths of a second
    int64_t Size = 0;   // bytes of audio data
    ShortString Title;  // the source's full path, cut to its first 255 characters
};

class TrackList {
public:
    static constexpr int MaxTracks = 64;
    // The capacity when every uncompressed WAV format is joined.
    static constexpr int MaxTracksAllFormats = 999;

    // An empty list of `capacity` slots (1..MaxTracksAllFormats, else "Range check error"),
    // allocated here once.
    explicit TrackList(int capacity = MaxTracks);
    // The capacity for the "All Formats" setting.
    static int CapacityFor(bool allFormats) { return allFormats ? MaxTracksAllFormats : MaxTracks; }
    int Capacity() const { return static_cast<int>(Entries.size()); }
    // Changes the number of slots, keeping the tracks; "Range check error" (nothing changed)
    // for fewer slots than tracks or a capacity outside 1..MaxTracksAllFormats.
    void SetCapacity(int capacity);

    // Appends a track of `size` bytes playing at `bytesPerSecond`, in `format`; the first track
    // of an empty list sets the list's Format. A full list ignores the call. "Range check error"
    // for a negative size or a length outside 32-bit signed, "Division by zero" for a zero byte
    // rate; a failed add leaves the list exactly as it was. The cursor moves to the new track.
    void AddTrack(const std::string& title, int64_t size, int64_t bytesPerSecond,
                  const WaveFormat& format = {});
    // Removes track index (0..Count-1); the freed slot keeps its content; starts go stale. The
    // last track's removal clears the list's Format.
    void DeleteTrack(int index);
    // Takes the track at `from` out and puts it at `to`; the tracks between shift towards
    // `from`. Indices outside 0..Capacity-1 are "Range check error". Starts go stale.
    void MoveTrack(int from, int to);
    // Exchanges two slots (0..Capacity-1, else "Range check error"). Starts go stale.
    void SwapTracks(int a, int b);
    // Puts the tracks in the order given: order[k] is the index of the track that goes to k.
    // "Range check error", with the list unchanged, unless order holds each of 0..Count-1 once.
    // Starts go stale.
    void Reorder(const std::vector<int>& order);

    void First() { Current = 0; }
    // Moves to the next track, staying on the last one.
    void Next();
    void SetCurrent(int index) { Current = index; }

    // Fields of slot Current; "Range check error" unless Current lies in 0..Capacity-1.
    int32_t CurrentStart() const { return Slot(Current).Start; }
    int32_t CurrentLength() const { return Slot(Current).Length; }
    int64_t CurrentSize() const { return Slot(Current).Size; }
    std::string CurrentTitle() const { return Slot(Current).Title.Str(); }

    // Recomputes every start from the lengths and the gap of gapLength seconds before every
    // track after the first; leaves the cursor on the last track when Count >= 2.
    void RecalcStarts(int32_t gapLength = 0);
    // Sum of the sizes of the tracks in use.
    uint64_t TotalSize() const;

    int Current = 0;
    int Count = 0;
    // The format every track must have: that of the first track added to the empty list.
    WaveFormat Format{};
    std::vector<Track> Entries; // Capacity slots

private:
    const Track& Slot(int index) const;
    Track& Slot(int index);
};
