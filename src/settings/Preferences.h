#pragma once
// Preferences: the values the user sets in the preferences dialog (and the last file's folder),
// as one plain value. Its defaults are the first run's. The settings store reads and writes it; the
// main window holds the program's one value and hands it to the dialogs that need it.
//
// The ranges of the numbers live here, so that the settings store, the dialog and brindle-join
// agree on them.

#include "platform/FileUtils.h"
#include "wave/FormatPolicy.h"

#include <cstdint>
#include <string>

struct Preferences {
    int32_t GapLength = 0;     // seconds of silence before every track after the first
    bool ToolTips = true;      // the application shows tool tips
    bool StatusTips = true;    // the status bar shows the long hint under the mouse
    bool XPStyles = true;      // menu bar and tool bar use the XP style
    bool DeleteFiles = false;  // each source is deleted once it has been joined
    bool TrackMarkers = false; // the joined file marks where each track lies
    bool CueSheet = false;     // a CUE sheet is written beside the joined file
    bool AllFormats = false;   // every uncompressed WAV format is joined, not only 16-bit PCM
    int32_t PreferenceTab = 0; // page of the preferences dialog shown first
    FilePath WaveDir;          // where Open starts unless LastUsedDir
    FilePath TargetDir;        // where Save All starts unless SameAsWaveDir
    FilePath LastFile;         // the last WAV file tried (only its folder is stored)
    bool LastUsedDir = true;   // Open starts in LastFile's folder
    bool SameAsWaveDir = true; // Save All starts in LastFile's folder
    // The ALSA name of the playback device the user chose; empty: the system's default output.
    std::string PlaybackName;

    // What the open, save and preview paths take and make, from AllFormats.
    FormatPolicy Formats() const { return FormatPolicy::ForSetting(AllFormats); }

    bool operator==(const Preferences&) const = default;
};

// The gap, in seconds.
inline constexpr int32_t MinGapLength = 0;
inline constexpr int32_t MaxGapLength = 10;
// The preferences dialog's pages, which PreferenceTab chooses from.
inline constexpr int32_t PreferencePageCount = 3;

// A gap brought into range, as a hand-edited stored value is.
int32_t ClampedGapLength(int64_t seconds);
// A page brought into range, as a hand-edited stored value is.
int32_t ClampedPreferenceTab(int64_t page);
// The gap is one the program works with.
bool ValidGapLength(int64_t seconds);
