/*
 * Tests the checked integer helpers and the exception messages: each conversion or arithmetic step
 * either returns the exact value or throws a typed error whose Message() is fixed text, while the
 * file and list errors build their message from a path or an index plus the system's wording for
 * an errno value.
 */
#include "platform/Checked.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(Checked, RangeCheckedConvertsOrRefuses) {
    EXPECT_EQ(RangeChecked<int32_t>(int64_t{2147483647}), 2147483647);
    // The minimum is written -2147483647 - 1 because the literal 2147483648 alone does not fit in
    // int.
    EXPECT_EQ(RangeChecked<int32_t>(int64_t{-2147483648LL}), -2147483647 - 1);
    EXPECT_THROW(RangeChecked<int32_t>(int64_t{2147483648LL}), OutOfRangeError);
    EXPECT_THROW(RangeChecked<uint32_t>(-1), OutOfRangeError);
    EXPECT_THROW(RangeChecked<int16_t>(40000), OutOfRangeError);
    try {
        RangeChecked<uint8_t>(256);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Range check error");
    }
}

TEST(Checked, OverflowIsAnErrorNotAWrap) {
    EXPECT_EQ(CheckedAdd<int32_t>(2147483646, 1), 2147483647);
    EXPECT_THROW(CheckedAdd<int32_t>(2147483647, 1), IntOverflowError);
    EXPECT_THROW(CheckedAdd<uint32_t>(4294967295u, 1u), IntOverflowError);
    EXPECT_THROW(CheckedSub<uint32_t>(0u, 1u), IntOverflowError);
    // INT64_MAX / 2 + 1 doubled is INT64_MAX + 1, one past the largest value.
    EXPECT_THROW(CheckedMul<int64_t>(INT64_MAX / 2 + 1, 2), IntOverflowError);
    try {
        CheckedAdd<int32_t>(-2147483647 - 1, -1);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Integer overflow");
    }
}

TEST(Checked, DivisionTruncatesAndRefusesZero) {
    EXPECT_EQ(CheckedDiv<int64_t>(4410000, 176400), 25);
    // 1763990 / 176400 is 9.9999..., truncated to 9; likewise -7 / 2 truncates toward zero to -3,
    // not -4.
    EXPECT_EQ(CheckedDiv<int64_t>(1763990, 176400), 9);
    EXPECT_EQ(CheckedDiv<int32_t>(-7, 2), -3);
    try {
        CheckedDiv<int64_t>(1, 0);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Division by zero");
    }
    // INT32_MIN / -1 would be 2147483648, which int32_t cannot hold, so this counts as overflow
    // rather than as a division error.
    EXPECT_THROW(CheckedDiv<int32_t>(-2147483647 - 1, -1), IntOverflowError);
}

TEST(Exceptions, FileErrorsNameTheFileAndTheReason) {
    try {
        RaiseFileOpenError("/tmp/x.wav", ENOENT);
        FAIL();
    } catch (const FileOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file \"/tmp/x.wav\". No such file or directory");
    }
    try {
        RaiseFileCreateError("/ro/out.wav", EACCES);
        FAIL();
    } catch (const FileCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file \"/ro/out.wav\". Permission denied");
    }
    try {
        RaiseListIndexError(5);
        FAIL();
    } catch (const ListIndexError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (5)");
    }
}
