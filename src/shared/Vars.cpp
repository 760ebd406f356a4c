/*
 * Defines the preference variables with the values they keep until settings load.
 */
#include "shared/Vars.h"

int32_t GapLength = 0;
bool ToolTips = true;
bool StatusTips = true;
bool XPStyles = true;
bool DeleteFiles = false;
int32_t PreferenceTab = 0;
bool TrackMarkers = false;
bool CueSheet = false;
