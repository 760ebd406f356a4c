/*
 * Table-driven checks of the time formatters: each test runs its cases through one function and
 * reports the failing input.
 */
#include "support/TimeUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct Case {
    int32_t in;
    const char* out;
};

} // namespace

TEST(TimeUtils, TwoDigits) {
    for (const Case& c : {Case{0, "00"}, Case{3, "03"}, Case{9, "09"}, Case{10, "10"},
                          Case{59, "59"}, Case{125, "125"}})
        EXPECT_EQ(TwoDigits(c.in), c.out) << c.in;
}

// 3725 s splits into 1 h, 2 m, 5 s. Hours keep growing past two digits, as 360000 gives "100h".
TEST(TimeUtils, FormatSeconds) {
    for (const Case& c :
         {Case{0, "00h 00m 00s"}, Case{59, "00h 00m 59s"}, Case{60, "00h 01m 00s"},
          Case{3599, "00h 59m 59s"}, Case{3725, "01h 02m 05s"}, Case{360000, "100h 00m 00s"}})
        EXPECT_EQ(FormatSeconds(c.in), c.out) << c.in;
}

// Inputs read as tenths of a second, truncated to whole seconds: 1234 is 123 s, so "  2:03".
// Minutes below ten get two leading blanks, keeping the width at 10:00 and above.
TEST(TimeUtils, FormatMinutesPadsSingleDigitMinutesWithTwoBlanks) {
    for (const Case& c :
         {Case{0, "  0:00"}, Case{9, "  0:00"}, Case{95, "  0:09"}, Case{1234, "  2:03"},
          Case{5999, "  9:59"}, Case{6000, "10:00"}, Case{7050, "11:45"}, Case{51000, "85:00"}})
        EXPECT_EQ(FormatMinutes(c.in), c.out) << c.in;
}

// Same layout, but a non-zero tenth is appended: 1234 gives "  2:03.4", while 1230 gives "  2:03".
TEST(TimeUtils, FormatTenthsAddsOnlyANonZeroTenth) {
    for (const Case& c :
         {Case{0, "  0:00"}, Case{9, "  0:00.9"}, Case{25, "  0:02.5"}, Case{600, "  1:00"},
          Case{1230, "  2:03"}, Case{1234, "  2:03.4"}, Case{7051, "11:45.1"}})
        EXPECT_EQ(FormatTenths(c.in), c.out) << c.in;
}
