#pragma once
// The millisecond tick count and ElapsedTime, a stopwatch over it that can be paused and
// resumed.

#include <cstdint>
#include <functional>

// The system's millisecond tick count: a monotonic clock in milliseconds taken modulo 2^32, so
// it wraps about every 49.7 days.
uint32_t Ticks();

// Replaces the clock behind Ticks (tests); an empty function restores the monotonic clock.
using TickSource = std::function<uint32_t()>;
void SetTickSource(TickSource source);

// Milliseconds from `from` to `to`, the exact difference modulo 2^32 when the count has wrapped
// in between.
uint32_t TicksBetween(uint32_t from, uint32_t to);

class ElapsedTime {
public:
    // Starts stopped at 0 ms.
    ElapsedTime() { Reset(); }

    // Zeroes the total and stops.
    void Reset();
    // Starts or resumes accumulating; the total so far stays.
    void Start();
    // Folds in the running stretch, then stops.
    void Stop();
    // Folds the running stretch into Total and returns Total in ms.
    uint32_t Elapsed();
    // Elapsed rounded to whole seconds, halves up (1499 ms -> 1, 1500 ms -> 2).
    int32_t Seconds();

    uint32_t Total = 0;     // ms accumulated in earlier running stretches
    uint32_t StartTick = 0; // tick at which the running stretch began (or of the last fold-in)
    bool Stopped = true;
};
