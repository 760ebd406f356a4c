#pragma once
// MainWindow: the main window. It owns the track list (through its model), the settings store and
// the playback devices, and connects its commands (MainActions) to their handlers; Save All and
// Split a File run in SaveCommand, the status bar is StatusPanels. Every handler runs inside the
// error guard.

#include "app/FileChooser.h"
#include "app/TrackListModel.h"
#include "gui/ColorMaps.h"
#include "gui/PreviewDialog.h"
#include "gui/SettingsStore.h"
#include "gui/WindowSlot.h"
#include "join/TrackList.h"
#include "join/TrackOrder.h"
#include "platform/DiskAccess.h"
#include "playback/SoundOutput.h"
#include "settings/Preferences.h"
#include "support/Tracer.h"

#include <QMainWindow>

#include <memory>
#include <string>
#include <vector>

class MainActions;
class QDragMoveEvent;
class QDropEvent;
class QFileDialog;
class SaveCommand;
class StatusPanels;
class TrackView;
class Help;

// What the window takes from the system, which a test may give instead: the file-system calls
// of its joins, the folder its trace goes to and how its file dialogs are shown.
struct WindowServices {
    DiskAccess Disk;
    std::string TraceDirectory = TraceFolder();
    FileChooser Files = DesktopFileChooser();
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // CreateControls: builds the window and the objects it owns (help, devices). `preferences` is
    // the program's one value, read into at the first showing, changed by the Preferences command
    // and stored when the window closes; it must outlive the window. `arguments` are the WAV files
    // named on the command line, opened at the first showing.
    explicit MainWindow(Preferences& preferences, std::vector<std::string> arguments = {},
                        WindowServices services = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Shows the track list anew after a change made through Tracks().
    void ShowTracks();

    // The track list (emptied by New).
    TrackList& Tracks() { return TrackModel->Tracks(); }
    // The playback devices, from the window's creation to its closing; null before and after.
    PlaybackDevices* Devices() const { return OutputDevices.get(); }

    // The settings store, from the window's creation to its destruction; the dialogs keep their
    // places in it.
    SettingsStore& Settings() { return Store; }
    // The window as the settings store keeps it, as it is now.
    MainWindowLayout Layout();
    // Reads the stored settings into the preferences and the window (its place, size and column
    // widths), as the first showing does; a refused value is raised once the rest is in place.
    void LoadStoredSettings();
    // Stores the preferences and the window and traces the preferences, as a close does.
    void StoreSettings();
    // The run's trace, written out when the window closes; null once it has been.
    const TraceFile* RunTrace() const { return Trace.get(); }

    // Ends the program as logging out does (SIGTERM, SIGHUP): a Save All under way is cancelled
    // without a message and the window closes once it has ended; open dialogs are closed, the
    // top one first, and then the window, writing settings and trace as a close does.
    void EndSession();

    // Opens the files in order up to the first failure, shows the rows once, then raises that
    // failure: the files before it stay listed, the ones after it are not opened.
    void OpenFiles(const std::vector<std::string>& fileNames);

    // Removes the selected track; the row in its place (or the new last row) is selected.
    void DeleteSelectedTrack();
    // A drop onto the view is accepted exactly when the dragged object is a list view.
    bool TrackListDragOver(QObject* source) const;
    // Moves the selected track to the row at `position` (viewport coordinates) and selects it
    // there; nothing happens below the last row or without a selected row.
    void TrackListDrop(const QPoint& position);
    // The tracks as the preview plays them, in list order.
    std::vector<PreviewTrack> PreviewTracks();
    // Index of the selected row, -1 when none.
    int SelectedRow() const;

    // Draws the menu bar and the tool bar in the XP style when XPStyles is on, else in the
    // standard style.
    void ApplyMenuStyle();
    // The program's preferences as the window holds them.
    const Preferences& CurrentPreferences() const { return Prefs; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateControls();
    void CreateTrackView();
    void ConnectCommands();
    void OnShow();
    void OnClose();
    void OnDestroy();

    void ShowAbout();
    void OpenHomePage();
    void ShowHelpContents();

    // --- Track list view and editing commands (MainWindowTracks.cpp) ---
    void ConnectTrackCommands();
    // Empties the list.
    void NewList();
    // Swap the selected track with the one above (below); the moved track stays selected.
    void MoveTrackUp();
    void MoveTrackDown();
    // Sort the whole list by file name (numbers in order) or by recording time; the selected
    // track stays selected wherever it lands.
    void SortTracksBy(TrackOrder order);
    // Shows the preview dialog over the tracks as they are; nothing while disabled.
    void OpenPreview();
    // Shows on the view where a row dragged to `position` (viewport coordinates) would land.
    void ShowLanding(const QPoint& position);
    // The application's pointer becomes the hand over a row and the default pointer elsewhere.
    void TrackListMouseMove(const QPoint& position);
    // Enables exactly the commands that apply to the track list and the selection as they are.
    void UpdateCommands();
    // After every change of the list: the totals, the column widths, the commands, the focus.
    void TracksChanged();
    bool TrackViewEvent(QEvent* event);
    void SetHandPointer(bool hand);

    // --- Opening WAV files (MainWindowOpen.cpp) ---
    void ConnectOpenCommands();
    // Reads, checks and adds one WAV file to `tracks`; raises on any refusal. A file recovered
    // from an unfinished recording is added to `recovered`.
    void OpenFile(const std::string& fileName, TrackList& tracks,
                  std::vector<std::string>& recovered);
    // One message naming the unfinished recordings a batch recovered (RecoveredMessage).
    void ShowRecovered(const std::vector<std::string>& recovered);
    // The open dialog, then the chosen files as one batch.
    void ChooseFilesToOpen();
    QFileDialog* OpenDialog();
    bool FileDragOver(QDragMoveEvent* event);
    // Files dropped from a file manager: the local files among the URLs, any extension, as one
    // batch opened after the drop has finished.
    bool DropFiles(QDropEvent* event);
    // The files named on the command line, opened at the first showing.
    void OpenCommandLineFiles();

    // --- Menu style and preferences (MainWindowStyle.cpp) ---
    void CreateColorMap();
    // Shows the preferences dialog and applies what it returns, whatever its result.
    void EditPreferences();
    // Takes `preferences` as the program's and puts them into effect: tool tips, menu style,
    // status-bar hints, and the tracks' starts and ends for the gap (the selected row stays
    // selected).
    void ApplyPreferences(const Preferences& preferences);

    Preferences& Prefs;
    SettingsStore Store;
    WindowSlot Slot; // this window's place among the Brindle windows open at once
    std::vector<std::string> Arguments;
    const FileChooser Chooser;
    TrackListModel* TrackModel = nullptr; // owns the track list
    TrackView* lstTracks = nullptr;
    MainActions* Actions = nullptr;
    StatusPanels* Status = nullptr;
    SaveCommand* Saving = nullptr;
    QFileDialog* dlgOpenData = nullptr; // made at its first use
    std::unique_ptr<PlaybackDevices> OutputDevices;
    std::unique_ptr<TraceFile> Trace; // "BrindleTrace.txt"
    Help* Pages = nullptr;            // the help pages and F1, a child of the window
    bool Shown = false;
    bool HandPointer = false; // our override of the application's pointer is in place
    // The event hooks on the window and its view. Members, so that they go before the widgets do
    // and no hook runs on a half-destroyed window.
    std::vector<std::unique_ptr<QObject>> EventHooks;
    // The XP-style map, owned by the window from its creation to its destruction.
    std::unique_ptr<PaletteColorMap> XPColorMap;
    // The standard map with its design colours.
    ColorMap StandardColorMap = MakeStandardColorMap();
};
