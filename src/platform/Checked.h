#pragma once
// Checked arithmetic: every size, count and index computation goes through these, so that a
// value out of range is "Range check error" and an overflow "Integer overflow", never a wrapped
// value.

#include "platform/Exception.h"

#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

// value converted to To; "Range check error" when To cannot hold it.
template <std::integral To, std::integral From> constexpr To RangeChecked(From value) {
    if (!std::in_range<To>(value))
        RaiseOutOfRange();
    return static_cast<To>(value);
}

// value must lie in lo..hi; "Range check error" otherwise.
template <std::integral T, std::integral L, std::integral H>
constexpr T CheckRange(T value, L lo, H hi) {
    if (std::cmp_less(value, lo) || std::cmp_greater(value, hi))
        RaiseOutOfRange();
    return value;
}

// a + b, a - b and a * b in T; "Integer overflow" when the result does not fit in T.
template <std::integral T> constexpr T CheckedAdd(T a, T b) {
    T result;
    if (__builtin_add_overflow(a, b, &result))
        RaiseIntOverflow();
    return result;
}

template <std::integral T> constexpr T CheckedSub(T a, T b) {
    T result;
    if (__builtin_sub_overflow(a, b, &result))
        RaiseIntOverflow();
    return result;
}

template <std::integral T> constexpr T CheckedMul(T a, T b) {
    T result;
    if (__builtin_mul_overflow(a, b, &result))
        RaiseIntOverflow();
    return result;
}

// a div b truncated toward zero; "Division by zero" for b = 0, "Integer overflow" for
// the one signed quotient that does not fit (minimum / -1).
template <std::integral T> constexpr T CheckedDiv(T a, T b) {
    if (b == 0)
        RaiseDivisionByZero();
    if constexpr (std::is_signed_v<T>) {
        if (a == std::numeric_limits<T>::min() && b == -1)
            RaiseIntOverflow();
    }
    return a / b;
}
