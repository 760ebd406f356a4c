/*
 * Checks the tick clock and the ElapsedTime stopwatch. TicksBetween gives differences modulo 2^32,
 * Ticks reads a replaceable source, and ElapsedTime adds up only the time between Start and Stop,
 * with Seconds rounding halves up. The fixture installs a fake source before each test and clears
 * it afterwards.
 */
#include "support/ElapsedTime.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Drives Ticks() from a variable for the life of the fixture.
class FakeTicks : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda captures this, so each Ticks call returns the fixture's current now; tests
        // move time by changing now.
        SetTickSource([this] { return now; });
    }
    // An empty function goes back to the real clock, so a fake never outlives its fixture.
    void TearDown() override { SetTickSource({}); }
    uint32_t now = 1000;
};

} // namespace

TEST(Ticks, TicksBetweenIsTheDifferenceModulo2To32) {
    struct Case {
        uint32_t from, to, ms;
    };
    // 4294967290 to 5 is 6 ticks up to the wrap plus 5, giving 11; 1 to 0 counts forward all the
    // way round, giving 2^32 - 1.
    for (const Case& c : {Case{0, 0, 0}, Case{100, 1600, 1500}, Case{4294967290u, 5, 11},
                          Case{4294967295u, 0, 1}, Case{1, 0, 4294967295u}})
        EXPECT_EQ(TicksBetween(c.from, c.to), c.ms) << c.from << " -> " << c.to;
}

TEST(Ticks, RealClockIsMonotonicMilliseconds) {
    SetTickSource({});
    const uint32_t a = Ticks();
    const uint32_t b = Ticks();
    // A clock running backwards would show here as a difference near 2^32.
    EXPECT_LT(TicksBetween(a, b), 1000u);
}

TEST_F(FakeTicks, SecondsRoundHalvesUp) {
    struct Case {
        uint32_t ms;
        int32_t seconds;
    };
    // 499 gives 0, while 500 and 1500 round up to 1 and 2.
    for (const Case& c :
         {Case{0, 0}, Case{499, 0}, Case{500, 1}, Case{1499, 1}, Case{1500, 2}, Case{60000, 60}}) {
        ElapsedTime clock;
        clock.Start();
        now += c.ms;
        EXPECT_EQ(clock.Seconds(), c.seconds) << c.ms;
    }
}

TEST_F(FakeTicks, CountsOnlyRunningStretches) {
    ElapsedTime clock;
    now += 5000; // stopped after construction
    EXPECT_EQ(clock.Elapsed(), 0u);
    clock.Start();
    now += 1200;
    clock.Stop();
    now += 7000; // paused
    EXPECT_EQ(clock.Elapsed(), 1200u);
    clock.Start(); // resume keeps the total
    now += 300;
    EXPECT_EQ(clock.Elapsed(), 1500u);
    now += 200; // folding in does not lose or double-count time
    EXPECT_EQ(clock.Elapsed(), 1700u);
    EXPECT_FALSE(clock.Stopped);
    clock.Reset();
    EXPECT_TRUE(clock.Stopped);
    now += 900;
    EXPECT_EQ(clock.Elapsed(), 0u);
}

TEST_F(FakeTicks, RunsAcrossTheWrapOfTheTickCount) {
    now = 4294967290u;
    ElapsedTime clock;
    clock.Start();
    now = 5;
    EXPECT_EQ(clock.Elapsed(), 11u);
    now = 1505;
    // 6 ms before the wrap plus 1505 after it gives 1511 ms, which rounds to 2 s.
    EXPECT_EQ(clock.Seconds(), 2); // 1511 ms
}
