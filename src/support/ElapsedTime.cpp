#include "support/ElapsedTime.h"

#include "platform/Checked.h"

#include <chrono>
#include <utility>

namespace {

TickSource& InstalledSource() {
    static TickSource source;
    return source;
}

uint32_t MonotonicTicks() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    // Taken modulo 2^32 on purpose: callers measure with TicksBetween, which handles the wrap.
    return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

} // namespace

uint32_t Ticks() {
    const TickSource& source = InstalledSource();
    return source ? source() : MonotonicTicks();
}

void SetTickSource(TickSource source) {
    InstalledSource() = std::move(source);
}

uint32_t TicksBetween(uint32_t from, uint32_t to) {
    // Unsigned subtraction is the difference modulo 2^32, which covers one wrap of the count.
    return to - from;
}

void ElapsedTime::Reset() {
    StartTick = Ticks();
    Total = 0;
    Stopped = true;
}

void ElapsedTime::Start() {
    Stopped = false;
    StartTick = Ticks();
}

void ElapsedTime::Stop() {
    Elapsed();
    Stopped = true;
}

uint32_t ElapsedTime::Elapsed() {
    if (!Stopped) {
        Total = CheckedAdd(Total, TicksBetween(StartTick, Ticks()));
        StartTick = Ticks();
    }
    return Total;
}

int32_t ElapsedTime::Seconds() {
    return RangeChecked<int32_t>((static_cast<uint64_t>(Elapsed()) + 500) / 1000);
}
