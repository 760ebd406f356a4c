#pragma once
// Program-wide preference variables, holding their initial values until the settings load.

#include <cstdint>

extern int32_t GapLength;     // seconds of silence before every track after the first
extern bool ToolTips;         // the application shows tool tips
extern bool StatusTips;       // status-bar panel 0 shows the long hint under the mouse
extern bool XPStyles;         // menu bar and tool bar use the XP style
extern bool DeleteFiles;      // each source is deleted once it has been joined
extern int32_t PreferenceTab; // page of the preferences dialog shown first
extern bool TrackMarkers;     // the joined file marks where each track lies
extern bool CueSheet;         // a CUE sheet is written beside the joined file

// The range of GapLength, in seconds, and the number of pages PreferenceTab chooses from.
constexpr int32_t MinGapLength = 0;
constexpr int32_t MaxGapLength = 10;
constexpr int32_t PreferencePageCount = 3;
