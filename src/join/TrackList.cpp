/*
 * Keeps the ordered tracks, with start and length in tenths of a second and size in bytes.
 * CheckRange and the Checked helpers raise on bad input, and each method checks before it changes
 * anything. AddTrack chains each start after the previous track without a gap; moves, swaps,
 * reorders and deletes leave starts stale until RecalcStarts lays them out again with gaps.
 */
#include "join/TrackList.h"

#include "platform/Checked.h"

#include <algorithm>
#include <utility>

TrackList::TrackList(int capacity) : Capacity_(CheckRange(capacity, 1, MaxCapacity)) {}

void TrackList::SetCapacity(int capacity) {
    // The lower bound is at least Count, so shrinking the capacity can never drop tracks.
    Capacity_ = CheckRange(capacity, std::max(Count(), 1), MaxCapacity);
}

const Track& TrackList::At(int index) const {
    return Tracks_[static_cast<std::size_t>(CheckRange(index, 0, Count() - 1))];
}

Track& TrackList::At(int index) {
    return Tracks_[static_cast<std::size_t>(CheckRange(index, 0, Count() - 1))];
}

void TrackList::AddTrack(const std::string& title, int64_t size, int64_t bytesPerSecond,
                         const WaveFormat& format) {
    // A full list returns without raising.
    if (Count() == Capacity_)
        return;
    // Everything that can fail is computed before the list changes.
    CheckRange(size, 0, INT64_MAX);
    // Length in tenths, truncated: 441000 bytes at 176400 bytes per second gives 4410000 / 176400
    // = 25 (2.5 s).
    const int32_t length =
        RangeChecked<int32_t>(CheckedDiv(CheckedMul<int64_t>(size, 10), bytesPerSecond));
    const int32_t start = Empty() ? 0 : CheckedAdd(Tracks_.back().Start, Tracks_.back().Length);
    if (Empty())
        Format_ = format;
    Tracks_.push_back(Track{title, start, length, size});
}

void TrackList::DeleteTrack(int index) {
    CheckRange(index, 0, Count() - 1);
    Tracks_.erase(Tracks_.begin() + index);
    if (Empty())
        Format_ = {};
}

void TrackList::MoveTrack(int from, int to) {
    CheckRange(from, 0, Count() - 1);
    CheckRange(to, 0, Count() - 1);
    const auto first = Tracks_.begin();
    // With from=3 and to=1, track 3 goes to slot 1 and old tracks 1 and 2 shift to slots 2 and 3.
    if (to < from)
        std::rotate(first + to, first + from, first + from + 1);
    else
        std::rotate(first + from, first + from + 1, first + to + 1);
}

void TrackList::SwapTracks(int a, int b) {
    std::swap(At(a), At(b));
}

void TrackList::Reorder(const std::vector<int>& order) {
    if (order.size() != Tracks_.size())
        RaiseOutOfRange();
    // Since order has Count entries, finding no index twice proves it is a permutation; this is
    // checked before any track moves.
    std::vector<bool> taken(Tracks_.size());
    for (const int index : order) {
        const auto slot = static_cast<std::size_t>(CheckRange(index, 0, Count() - 1));
        if (taken[slot])
            RaiseOutOfRange();
        taken[slot] = true;
    }
    std::vector<Track> reordered;
    reordered.reserve(Tracks_.size());
    for (const int index : order)
        reordered.push_back(std::move(Tracks_[static_cast<std::size_t>(index)]));
    Tracks_ = std::move(reordered);
}

void TrackList::RecalcStarts(int32_t gapLength) {
    // Lengths 25 and 30 with a 2-second gap give starts 0 and 45.
    const int32_t gapTenths = CheckedMul<int32_t>(gapLength, 10);
    // Worked out whole before any start changes, so that an overflow leaves the list as it was.
    std::vector<int32_t> starts(Tracks_.size());
    for (std::size_t i = 1; i < Tracks_.size(); ++i)
        starts[i] = CheckedAdd(CheckedAdd(starts[i - 1], Tracks_[i - 1].Length), gapTenths);
    for (std::size_t i = 0; i < Tracks_.size(); ++i)
        Tracks_[i].Start = starts[i];
}

uint64_t TrackList::TotalSize() const {
    uint64_t total = 0;
    for (const Track& track : Tracks_)
        total += static_cast<uint64_t>(track.Size);
    return total;
}
