#pragma once
// The settings store: everything the program remembers between runs, kept in the settings key of
// the current user (sections "Preferences" and "Setting"). The values themselves live in
// KorrData and the main window's TPreferences; these operations read and write them. GUI thread
// only.

#include "platform/IniFile.h"
#include "settings/Preferences.h"

#include <memory>
#include <string>

class QWidget;

// The one settings object: created by LoadSettings, released by SaveSettings.
extern std::unique_ptr<TRegistryIniFile> SettingsIni;

// Creates SettingsIni and reads every setting into KorrData, `preferences` and the main window;
// a value not stored keeps the one `preferences` holds. Numbers are brought into range (as
// ClampedGapLength and ClampedPreferenceTab do), the main
// window's size to at least 462 x 290. A value that must be refused (a column width below -2,
// "Range check error for '...'"; a value of the wrong stored type, "Invalid data type for
// '...'") keeps its default while every other value is still read; the refusals are then raised
// together, naming the settings file.
void LoadSettings(TPreferences& preferences);
// Writes every setting, releases SettingsIni, then writes the preferences into the trace. Does
// not write the store when LoadSettings never ran, so that initial values never replace the
// user's stored ones.
//
// Every write here and in WriteFormPosition/WriteFormSize goes on when the file cannot be
// written: the first failure after LoadSettings is shown once, as "Brindle cannot save its
// settings in FILE: REASON", later ones not at all.
void SaveSettings(const TPreferences& preferences);

// Positions are those of the window's frame as the user sees it (the window manager's title bar
// and borders included), so that a window comes back exactly where it was.
//
// Places form's frame at the stored prefix+"Top"/"Left" when that lies on the primary screen,
// otherwise centres it there with its current size; either way the whole frame is brought onto
// the screen, the form shrunk (not below its minimum size) when it is larger than the screen.
void ReadFormPosition(QWidget* form, const std::string& prefix);
// Stores the position of form's frame, only in the normal window state.
void WriteFormPosition(QWidget* form, const std::string& prefix);
// Applies the stored prefix+"Height"/"Width" (default: the current size), fitted onto the screen
// as ReadFormPosition does, and maximises the form when prefix+"Maximised" is on; the size set
// stays its restored size.
void ReadFormSize(QWidget* form, const std::string& prefix);
// Stores the size (normal state only) and prefix+"Maximised" (1 only when maximised).
void WriteFormSize(QWidget* form, const std::string& prefix);

// The main window's position, size and state, then the five column widths of lstTracks.
void ReadMainWindow();
void WriteMainWindow();

// Writes the preference values into the main window's trace file.
void TraceSettings(const TPreferences& preferences);

// Switches the application's tool tips on or off at once.
void ApplyToolTips(bool on);
