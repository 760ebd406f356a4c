/*
 * Brings hand-edited gap lengths and preference pages into range in 64 bits before narrowing, and
 * tests a gap against that range.
 */
#include "settings/Preferences.h"

#include <algorithm>

int32_t ClampedGapLength(int64_t seconds) {
    return static_cast<int32_t>(std::clamp<int64_t>(seconds, MinGapLength, MaxGapLength));
}

int32_t ClampedPreferenceTab(int64_t page) {
    return static_cast<int32_t>(std::clamp<int64_t>(page, 0, PreferencePageCount - 1));
}

bool ValidGapLength(int64_t seconds) {
    return seconds >= MinGapLength && seconds <= MaxGapLength;
}
