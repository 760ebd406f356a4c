#pragma once
// The settings store: everything the program remembers between runs, kept in the settings key of
// the current user (sections "Preferences" and "Setting"). The values themselves live in the
// program's Preferences and the main window; the store reads and writes them. GUI thread only.

#include "platform/IniFile.h"
#include "settings/Preferences.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class TraceFile;

// The main window as the store keeps it: the window itself (its frame's place, its size and
// state) and the widths of its track list's five columns as they are to be stored (-1: sized to
// the contents, -2: to the header).
struct MainWindowLayout {
    QWidget* Form = nullptr;
    std::array<int32_t, 5> ColumnWidths{-1, -1, -1, -1, -1};
    // Brindle windows open before this one: it is placed that many steps down and right of the
    // stored place, so that it does not hide the first.
    int Cascade = 0;
};

// The store, owned by the main window and handed to the dialogs that keep their place in it.
class SettingsStore {
public:
    // Opens the settings file and reads every setting into `preferences` and `window`
    // (placed and sized; its column widths filled in, also when a refusal is raised); a value not
    // stored keeps the one `preferences` holds. Numbers are brought into range (as
    // ClampedGapLength and ClampedPreferenceTab do), the main window's size to at least
    // 462 x 290. A value that must be refused (a column width below -2, "Range check error for
    // '...'"; a value of the wrong stored type, "Invalid data type for '...'") keeps its default
    // while every other value is still read; the refusals are then raised together, naming the
    // settings file.
    void Load(Preferences& preferences, MainWindowLayout& window);
    // Writes every setting, closes the settings file, then writes the preferences into `trace`
    // (none when null). Does not write the store when Load never ran, so that initial values
    // never replace the user's stored ones.
    //
    // WriteFormPosition/WriteFormSize only change the values held; Save and Commit write the
    // file. Each goes on when the file cannot be written: the first failure after Load is shown
    // once, as "Brindle cannot save its settings in FILE: REASON", later ones not at all.
    void Save(const Preferences& preferences, const MainWindowLayout& window, TraceFile* trace);
    // Writes every setting and the places dialogs stored since, in one rewrite of the file that
    // happens only when a value changed; the store stays open. Failures as for Save.
    void Commit(const Preferences& preferences, const MainWindowLayout& window);

    // Positions are those of the window's frame as the user sees it (the window manager's title
    // bar and borders included), so that a window comes back exactly where it was. A window not
    // yet framed is expected to get the frame its parent's window has.
    //
    // Places form's frame at the stored prefix+"Top"/"Left" when that lies on the primary
    // screen, otherwise centres it there with its current size; either way the whole frame is
    // brought onto the screen, the form shrunk (not below its minimum size) when it is larger
    // than the screen.
    void ReadFormPosition(QWidget* form, const std::string& prefix);
    // Stores the position of form's frame, only in the normal window state.
    void WriteFormPosition(QWidget* form, const std::string& prefix);
    // Applies the stored prefix+"Height"/"Width" (default: the current size), fitted onto the
    // screen as ReadFormPosition does, and maximises the form when prefix+"Maximised" is on; the
    // size set stays its restored size.
    void ReadFormSize(QWidget* form, const std::string& prefix);
    // Stores the size (normal state only) and prefix+"Maximised" (1 only when maximised).
    void WriteFormSize(QWidget* form, const std::string& prefix);

    // The main window's position, size and state, then the five column widths of its track list.
    void ReadMainWindow(MainWindowLayout& window);
    void WriteMainWindow(const MainWindowLayout& window);

    // The open settings file: made by Load, released by Save. While there is none, reads give
    // their defaults and writes are dropped, so that a dialog shown outside the main window's
    // life still opens centred.
    std::unique_ptr<SettingsIniFile> Ini;

private:
    struct WriteRefusal {
        std::string Message, FileName, Reason;
    };
    template <typename T, typename F> T Tolerant(F read, T def);
    template <typename F> void WriteGuarded(F write);
    int32_t ReadSetting(const std::string& ident, int32_t def);
    void WriteSetting(const std::string& ident, int32_t value);
    void WriteAll(const Preferences& preferences, const MainWindowLayout& window);

    // Values refused while Load runs; reported together once every other value is read.
    std::vector<WriteRefusal>* Refusals = nullptr;
};

// Brings a window within the room of the primary screen, the window manager's frame included, so
// that it fits at any scale: no larger than that room (its minimum size lowered where it asks for
// more), and a window showing wholly on the screen. A window that fits is left as it is.
void FitOnScreen(QWidget* form);

// Writes the preference values into `trace`.
void TraceSettings(const Preferences& preferences, TraceFile& trace);

// Switches the application's tool tips on or off at once.
void ApplyToolTips(bool on);
