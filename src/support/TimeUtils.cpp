/*
 * Formats times by integer division and remainder; FormatTenths extends FormatMinutes with the
 * tenth, and all the padding rests on the same below-10 test.
 */
#include "support/TimeUtils.h"

std::string TwoDigits(int32_t n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string FormatSeconds(int32_t seconds) {
    const int32_t hours = seconds / 3600;
    // The remainder comes first so that minutes stay within 0..59: 3725 gives 1 hour, 125 / 60 = 2
    // minutes and 5 seconds, so the text is "01h 02m 05s".
    const int32_t minutes = (seconds % 3600) / 60;
    return TwoDigits(hours) + "h " + TwoDigits(minutes) + "m " + TwoDigits(seconds % 60) + "s";
}

std::string FormatMinutes(int32_t tenths) {
    const int32_t wholeSeconds = tenths / 10;
    const int32_t minutes = wholeSeconds / 60;
    const int32_t secs = wholeSeconds % 60;
    return (minutes < 10 ? "  " : "") + std::to_string(minutes) + ":" + (secs < 10 ? "0" : "") +
           std::to_string(secs);
}

std::string FormatTenths(int32_t tenths) {
    std::string text = FormatMinutes(tenths);
    if (tenths % 10 > 0)
        text += "." + std::to_string(tenths % 10);
    return text;
}
