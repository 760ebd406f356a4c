#include "join/TrackList.h"

#include "platform/Checked.h"

#include <algorithm>
#include <utility>

void ShortString::Assign(const std::string& text) {
    length_ = static_cast<uint8_t>(std::min(text.size(), MaxLength));
    std::copy_n(text.data(), length_, chars_.data());
}

TrackList::TrackList(int capacity)
    : Entries(static_cast<std::size_t>(CheckRange(capacity, 1, MaxTracksAllFormats))) {}

void TrackList::SetCapacity(int capacity) {
    CheckRange(capacity, std::max(Count, 1), MaxTracksAllFormats);
    Entries.resize(static_cast<std::size_t>(capacity));
}

const Track& TrackList::Slot(int index) const {
    return Entries[static_cast<std::size_t>(CheckRange(index, 0, Capacity() - 1))];
}

Track& TrackList::Slot(int index) {
    return Entries[static_cast<std::size_t>(CheckRange(index, 0, Capacity() - 1))];
}

void TrackList::AddTrack(const std::string& title, int64_t size, int64_t bytesPerSecond,
                         const WaveFormat& format) {
    if (Count == Capacity())
        return;
    // Everything that can fail is computed before the list changes.
    CheckRange(size, 0, INT64_MAX);
    const int32_t length =
        RangeChecked<int32_t>(CheckedDiv(CheckedMul<int64_t>(size, 10), bytesPerSecond));
    const int32_t start =
        Count == 0 ? 0 : CheckedAdd(Entries[Count - 1].Start, Entries[Count - 1].Length);

    Track& slot = Entries[static_cast<std::size_t>(Count)];
    slot.Title.Assign(title);
    slot.Size = size;
    slot.Length = length;
    slot.Start = start;
    if (Count == 0)
        Format = format;
    Count += 1;
    Current = Count - 1;
}

void TrackList::DeleteTrack(int index) {
    CheckRange(index, 0, Count - 1);
    Count -= 1;
    for (int k = index; k < Count; ++k)
        Entries[k] = Entries[k + 1];
    if (Count == 0)
        Format = {};
}

void TrackList::MoveTrack(int from, int to) {
    CheckRange(from, 0, Capacity() - 1);
    CheckRange(to, 0, Capacity() - 1);
    Track saved = Entries[from];
    if (to < from) {
        for (int k = from; k > to; --k)
            Entries[k] = Entries[k - 1];
    } else {
        for (int k = from; k < to; ++k)
            Entries[k] = Entries[k + 1];
    }
    Entries[to] = saved;
}

void TrackList::SwapTracks(int a, int b) {
    std::swap(Slot(a), Slot(b));
}

void TrackList::Reorder(const std::vector<int>& order) {
    if (order.size() != static_cast<std::size_t>(Count))
        RaiseOutOfRange();
    std::vector<bool> taken(static_cast<std::size_t>(Count));
    for (const int index : order) {
        const auto slot = static_cast<std::size_t>(CheckRange(index, 0, Count - 1));
        if (taken[slot])
            RaiseOutOfRange();
        taken[slot] = true;
    }
    const std::vector<Track> before(Entries.begin(), Entries.begin() + Count);
    for (std::size_t k = 0; k < order.size(); ++k)
        Entries[k] = before[static_cast<std::size_t>(order[k])];
}

void TrackList::Next() {
    Current = std::min(Current + 1, Count - 1);
}

void TrackList::RecalcStarts(int32_t gapLength) {
    const int32_t gapTenths = CheckedMul<int32_t>(gapLength, 10);
    Entries[0].Start = 0;
    for (int i = 1; i < Count; ++i) {
        Current = i;
        Entries[i].Start =
            CheckedAdd(CheckedAdd(Entries[i - 1].Start, Entries[i - 1].Length), gapTenths);
    }
}

uint64_t TrackList::TotalSize() const {
    uint64_t total = 0;
    for (int i = 0; i < Count; ++i)
        total += static_cast<uint64_t>(Entries[i].Size);
    return total;
}
