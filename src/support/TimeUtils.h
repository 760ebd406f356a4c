#pragma once
// The display formats for times: the preview's labels use FormatSeconds, the track list's
// Length, Start and End columns FormatTenths.

#include <cstdint>
#include <string>

// n in decimal, with a leading "0" below 10 (3 -> "03", 10 -> "10", 125 -> "125").
std::string TwoDigits(int32_t n);
// "HHh MMm SSs" for a number of seconds; hours are not limited (360000 -> "100h 00m 00s").
std::string FormatSeconds(int32_t seconds);
// "M:SS" for a time in tenths, the fraction dropped; minutes below 10 get two leading blanks
// so that a column of times lines up ("  2:03"), and are not limited to 59 ("85:00").
std::string FormatMinutes(int32_t tenths);
// FormatMinutes plus "." and the tenth when it is not 0 ("  2:03.4", "  2:03").
std::string FormatTenths(int32_t tenths);
