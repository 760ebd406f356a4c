/*
 * Tests for a list of audio tracks that derives each track's length in tenths of a second from its
 * byte size and byte rate, and chains each start from the previous track's start and length. Adds
 * that fail or overflow must leave the list untouched, and a full list silently drops further
 * adds. Moves, swaps and deletes reorder titles but leave starts stale until RecalcStarts runs,
 * optionally with a gap. The tests also cover index range errors, copy independence, total byte
 * size and permutation-checked reordering.
 */
#include "join/TrackList.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Passing this as both size and rate gives a one-second track, 10 tenths long.
constexpr int64_t StereoRate = 176400; // 16-bit stereo 44.1 kHz

// Titles in iteration order, so a whole order can be compared in one assertion.
std::vector<std::string> Titles(const TrackList& list) {
    std::vector<std::string> titles;
    for (const Track& track : list)
        titles.push_back(track.Title);
    return titles;
}

// One-second tracks named by each character, so starts run 0, 10, 20 and so on.
TrackList Letters(const std::string& letters) {
    TrackList list;
    for (char c : letters)
        list.AddTrack(std::string(1, c), StereoRate, StereoRate);
    return list;
}

} // namespace

TEST(TrackList, LengthIsTheFloorOfTenthsOfASecond) {
    TrackList list;
    list.AddTrack("a", 441000, StereoRate);
    // 441000 / 176400 is 2.5 s, which is 25 tenths, while 176399 bytes falls just short of one
    // second and floors to 9.
    EXPECT_EQ(list.At(0).Length, 25);
    list.AddTrack("b", 176399, StereoRate);
    EXPECT_EQ(list.At(1).Length, 9);
}

TEST(TrackList, StartsFollowFromLengthsWhenAddedAndRecalculated) {
    TrackList list;
    list.AddTrack("a", 441000, StereoRate);
    list.AddTrack("b", 176400, StereoRate);
    list.AddTrack("c", 123480, StereoRate);
    // A starts at 0, B at 0 + 25, and C at 25 + 10; C's 123480 bytes make 7 tenths.
    const int32_t expected[] = {0, 25, 35};
    // The second pass checks that RecalcStarts reproduces the starts AddTrack assigned.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(list.At(i).Start, expected[i]) << "pass " << pass << " track " << i;
        list.RecalcStarts();
    }
}

TEST(TrackList, CapacityIsSixtyFourAndAFullListIgnoresAdds) {
    TrackList list;
    for (int i = 0; i < FormatPolicy::Plain().MaxTracks(); ++i)
        list.AddTrack("t" + std::to_string(i), 1000, StereoRate);
    EXPECT_EQ(list.Count(), 64);
    // A snapshot to show that the ignored add changed neither count nor order.
    TrackList before = list;
    EXPECT_NO_THROW(list.AddTrack("extra", 1000, StereoRate));
    EXPECT_EQ(list.Count(), 64);
    EXPECT_EQ(Titles(list), Titles(before));
    // 64 tracks of 1000 bytes each.
    EXPECT_EQ(list.TotalSize(), 64000u);
}

TEST(TrackList, FailedAddsLeaveTheListUnchanged) {
    struct Case {
        int64_t size;
        int64_t rate;
        const char* message;
    } cases[] = {
        {-1, StereoRate, "Range check error"},  // a negative size
        {2000000000LL, 1, "Range check error"}, // length beyond 32-bit signed
        {1000, 0, "Division by zero"},          // no byte rate
    };
    // With rate 1, 2,000,000,000 bytes make 20,000,000,000 tenths, which is past 2,147,483,647.
    for (const Case& c : cases) {
        TrackList list = Letters("AB");
        try {
            list.AddTrack("bad", c.size, c.rate);
            ADD_FAILURE() << "no error for size " << c.size;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(list.Count(), 2);
        EXPECT_EQ(Titles(list), (std::vector<std::string>{"A", "B"}));
    }
    TrackList list;
    // Size times ten exceeds 32 bits here, yet the length still comes out as exactly one second.
    list.AddTrack("max", 2147483647LL, 2147483647LL);
    EXPECT_EQ(list.At(0).Size, 2147483647);
    EXPECT_EQ(list.At(0).Length, 10);
}

TEST(TrackList, StartsBeyondThirtyTwoBitsAreAnOverflow) {
    TrackList list;
    list.AddTrack("a", 2000000000LL, 10); // 2,000,000,000 tenths
    list.AddTrack("b", 2000000000LL, 10); // starts at 2,000,000,000
    // Track c would start at 4,000,000,000, which is past the 32-bit signed maximum.
    EXPECT_THROW(list.AddTrack("c", 2000000000LL, 10), IntOverflowError);
    EXPECT_EQ(list.Count(), 2);
}

TEST(TrackList, MoveSwapAndDeleteOrders) {
    struct Case {
        const char* name;
        void (*op)(TrackList&);
        std::vector<std::string> expected;
    } cases[] = {
        {"move 0 to 3", [](TrackList& l) { l.MoveTrack(0, 3); }, {"B", "C", "D", "A", "E"}},
        {"move 3 to 0", [](TrackList& l) { l.MoveTrack(3, 0); }, {"D", "A", "B", "C", "E"}},
        {"move onto itself", [](TrackList& l) { l.MoveTrack(2, 2); }, {"A", "B", "C", "D", "E"}},
        {"swap 2 and 3", [](TrackList& l) { l.SwapTracks(2, 3); }, {"A", "B", "D", "C", "E"}},
        {"delete 1", [](TrackList& l) { l.DeleteTrack(1); }, {"A", "C", "D", "E"}},
    };
    for (const Case& c : cases) {
        TrackList list = Letters("ABCDE");
        // A move takes the track out of its old index and inserts it at the new one.
        c.op(list);
        EXPECT_EQ(Titles(list), c.expected) << c.name;
    }
}

TEST(TrackList, StartsStayStaleUntilRecalculatedWithTheGap) {
    TrackList list;
    list.AddTrack("A", 441000, StereoRate); // 25
    list.AddTrack("B", 176400, StereoRate); // 10
    list.AddTrack("C", 123480, StereoRate); // 7
    list.DeleteTrack(1);
    EXPECT_EQ(list.Count(), 2);
    // Lengths are 25, 10 and 7, so C keeps B's old end of 35 after the delete.
    EXPECT_EQ(list.At(1).Start, 35); // stale
    list.RecalcStarts();
    EXPECT_EQ(list.At(1).Start, 25);
    list.RecalcStarts(2);
    // A gap of 2 adds 20 tenths between tracks, so 25 + 20 = 45.
    EXPECT_EQ(list.At(1).Start, 45);
    // A gap whose starts overflow changes no start.
    list.AddTrack("D", 1000, StereoRate);
    // Here C would fit at 2,000,000,025, but D's start of that plus 7 plus 2,000,000,000
    // overflows, so the whole recalculation is refused.
    EXPECT_THROW(list.RecalcStarts(200000000), IntOverflowError);
    EXPECT_EQ(list.At(1).Start, 45);
    // AddTrack chains from C's 45 + 7 with no gap, and D's 1000 bytes round down to 0 tenths.
    EXPECT_EQ(list.At(2).Start, 52); // as added
}

TEST(TrackList, TotalSizeCountsOnlyTracksInUse) {
    TrackList list;
    EXPECT_EQ(list.TotalSize(), 0u);
    list.AddTrack("a", 2147483647LL, StereoRate);
    list.AddTrack("b", 2147483647LL, StereoRate);
    // Two 32-bit maxima still fit in an unsigned 32-bit total.
    EXPECT_EQ(list.TotalSize(), 4294967294u);
    list.DeleteTrack(1);
    list.DeleteTrack(0);
    EXPECT_EQ(list.TotalSize(), 0u);
    EXPECT_TRUE(list.Empty());
    // An emptied list reports a default-constructed WaveFormat.
    EXPECT_EQ(list.Format(), WaveFormat{});
}

TEST(TrackList, IndicesOutsideTheTracksAreOutOfRange) {
    TrackList list = Letters("AB");
    const TrackList& readOnly = list;
    EXPECT_THROW(readOnly.At(2), OutOfRangeError);
    EXPECT_THROW(list.At(-1), OutOfRangeError);
    // A move target equal to the count is out of range, so a track cannot be moved past the last
    // one.
    EXPECT_THROW(list.MoveTrack(0, 2), OutOfRangeError);
    EXPECT_THROW(list.MoveTrack(-1, 0), OutOfRangeError);
    EXPECT_THROW(list.SwapTracks(-1, 1), OutOfRangeError);
    EXPECT_THROW(list.DeleteTrack(2), OutOfRangeError);
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"A", "B"}));
}

TEST(TrackList, ACopyIsIndependent) {
    TrackList list = Letters("ABC");
    TrackList copy = list;
    list.MoveTrack(0, 2);
    list.DeleteTrack(0);
    EXPECT_EQ(Titles(copy), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(TrackList, ReorderPutsTheTracksInTheOrderGivenOrRefusesAnOrderThatIsNoPermutation) {
    TrackList list = Letters("ABCD");
    // Each entry names the old index that fills that position, so position 0 takes old D.
    list.Reorder({3, 0, 2, 1});
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"D", "A", "C", "B"}));

    const std::vector<std::vector<int>> refused = {
        {0, 1, 2},       // too few
        {0, 1, 2, 3, 0}, // too many
        {0, 1, 1, 3},    // one twice, one missing
        {0, 1, 2, 4},    // past the count
        {-1, 0, 1, 2},
    };
    for (const std::vector<int>& order : refused) {
        // Each refused order must throw and keep D, A, C, B as they were.
        EXPECT_THROW(list.Reorder(order), OutOfRangeError) << order.size();
        EXPECT_EQ(Titles(list), (std::vector<std::string>{"D", "A", "C", "B"}));
    }
}
