#pragma once
// MainWindow: the main window. Its commands change the track list and rebuild the view from it.
// Every handler runs inside the error guard.

#include "app/StatusHintPanel.h"
#include "app/TrackListModel.h"
#include "app/TrackView.h"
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

#include <QIcon>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class JoinProgressDialog;
class QComboBox;
class QDragMoveEvent;
class QDropEvent;
class QFileDialog;
class QLabel;
class QMenuBar;
class QToolBar;

class Help;

// What the window takes from the system, which a test may give instead: the file-system calls
// of its joins and the folder its trace goes to.
struct WindowServices {
    DiskAccess Disk;
    std::string TraceDirectory = TraceFolder();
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

    // The run's trace file "BrindleTrace.txt", written out when the window closes.
    std::unique_ptr<TraceFile> Trace;

    // Actions, in the order of the action table.
    QAction* ActionNew = nullptr;
    QAction* ActionOpen = nullptr;
    QAction* ActionPreviewTracks = nullptr;
    QAction* ActionSaveTracks = nullptr;
    QAction* ActionSplitFile = nullptr;
    QAction* ActionExit = nullptr;
    QAction* ActionMoveUp = nullptr;
    QAction* ActionMoveDown = nullptr;
    QAction* ActionDelete = nullptr;
    QAction* ActionSortByName = nullptr;
    QAction* ActionSortByTime = nullptr;
    QAction* ActionPreferences = nullptr;
    QAction* ActionContents = nullptr;
    QAction* ActionHomePage = nullptr;
    QAction* ActionAbout = nullptr;

    QMenuBar* ActionMainMenuBar = nullptr;
    QToolBar* ActionToolBar = nullptr;
    TrackView* lstTracks = nullptr;
    StatusHintPanel* StatusHint = nullptr; // hints
    QLabel* StatusTotalSize = nullptr;     // total size
    QLabel* StatusTotalLength = nullptr;   // the joined file's length, gaps included
    QLabel* StatusFormat = nullptr;        // the list's format, with every format joined
    QLabel* StatusPlayback = nullptr;      // shown when there is no sound output to preview on

    // --- Save command (MainWindowSave.cpp) ---
    // Save All: asks for the output name, then joins every track into it.
    // Says in the status bar for a few seconds that the list was joined into fileName, and
    // how long the joined file plays.
    void ShowSaved(const std::string& fileName);
    void SaveAll();
    // The folder the save dialog starts in.
    FilePath OutputDir;
    // The join dialog Save All shows, made with the window.
    std::unique_ptr<JoinProgressDialog> CopyDialog;
    // The save dialog, made at its first use; it keeps its file name between saves.
    QFileDialog* dlgSaveData = nullptr;
    // Replaces showing the save dialog (tests answer it): gets the dialog as set up for this
    // save and returns the chosen file name, empty for cancel.
    std::function<std::string(QFileDialog& dialog)> SaveDialogHook;

    // Split a File: asks for a WAV file, shows its pieces in the split dialog and writes them
    // with the join dialog, which cancels and closes as for Save All.
    void SplitFile();
    // The open dialog of Split a File, made at its first use.
    QFileDialog* dlgSplitData = nullptr;
    // Replaces showing that open dialog (tests answer it): returns the chosen file, empty for
    // cancel.
    std::function<std::string(QFileDialog& dialog)> SplitFileDialogHook;

private:
    std::string SaveFileName;    // the last output chosen, proposed again
    bool SaveRunning = false;    // inside SaveAll
    bool CloseAfterSave = false; // the window closed while it ran
    // --- end of save command ---

public:
    // Ends the program as logging out does (SIGTERM, SIGHUP): a Save All under way is cancelled
    // without a message and the window closes once it has ended; open dialogs are closed, the
    // top one first, and then the window, writing settings and trace as a close does.
    void EndSession();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateControls();
    void OnShow();
    void OnClose();
    void OnDestroy();

    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateTrackView();
    void CreateStatusBar();

    void ExitProgram();
    void ShowAbout();
    void OpenHomePage();
    void ShowHelpContents();
    // Empties status panel 0, as when the pointer has left the control whose hint it showed.
    void ClearStatusHint();

    Preferences& Prefs;
    SettingsStore Store;
    WindowSlot Slot; // this window's place among the Brindle windows open at once
    std::vector<std::string> Arguments;
    TrackListModel* TrackModel = nullptr; // owns the track list
    std::unique_ptr<PlaybackDevices> OutputDevices;
    Help* Pages = nullptr; // the help pages and F1, a child of the window
    bool Shown = false;
    bool StatusAutoHint = true;

public:
    // --- Track list view and editing commands (MainWindowTracks.cpp) ---
    void NewList();
    // Removes the selected track; the row in its place (or the new last row) is selected.
    void DeleteSelectedTrack();
    // Swap the selected track with the one above (below); the moved track stays selected.
    void MoveTrackUp();
    void MoveTrackDown();
    // Sort the whole list by file name (numbers in order) or by recording time; the selected
    // track stays selected wherever it lands.
    void SortByName();
    void SortByRecordingTime();
    // Fills the preview dialog's track box and shows the dialog; nothing while disabled.
    void OpenPreview();
    // A drop onto the view is accepted exactly when the dragged object is a list view.
    bool TrackListDragOver(QObject* source) const;
    // Moves the selected track to the row at `position` (viewport coordinates) and selects it
    // there; nothing happens below the last row or without a selected row.
    void TrackListDrop(const QPoint& position);
    // Shows on the view where a row dragged to `position` (viewport coordinates) would land.
    void ShowLanding(const QPoint& position);
    // The application's pointer becomes the hand over a row and the default pointer elsewhere.
    void TrackListMouseMove(const QPoint& position);
    // Enables exactly the commands that apply to the track list and the selection as they are.
    void UpdateCommands();
    // The tracks as the preview plays them, in list order.
    std::vector<PreviewTrack> PreviewTracks();
    // Index of the selected row, -1 when none.
    int SelectedRow() const;

private:
    void ConnectTrackCommands();
    void SortTracksBy(TrackOrder order);
    // After every change of the list: the totals, the column widths, the commands, the focus.
    void TracksChanged();
    bool TrackViewEvent(QEvent* event);
    void SetHandPointer(bool hand);
    bool HandPointer = false; // our override of the application's pointer is in place
    // The event hooks on the window and its view. Members, so that they go before the widgets do
    // and no hook runs on a half-destroyed window.
    std::vector<std::unique_ptr<QObject>> EventHooks;
    // --- end of track list view ---

public:
    // --- Opening WAV files (MainWindowOpen.cpp) ---
    // Opens the files in order up to the first failure, rebuilds the view once, then raises that
    // failure: the files before it stay listed, the ones after it are not opened.
    void OpenFiles(const std::vector<std::string>& fileNames);
    // One message naming the unfinished recordings the batch recovered (RecoveredMessage).
    void ShowRecovered();
    std::vector<std::string> Recovered; // the batch's recovered files, in the order opened
    // The open dialog, then the chosen files as one batch.
    void ChooseFilesToOpen();
    // Files dropped from a file manager: the local files among the URLs, any extension, as one
    // batch opened after the drop has finished.
    bool DropFiles(QDropEvent* event);
    // The open dialog, made at its first use.
    QFileDialog* dlgOpenData = nullptr;
    // Replaces showing the open dialog (tests answer it): gets the dialog as set up and returns
    // the chosen file names, none for cancel.
    std::function<std::vector<std::string>(QFileDialog& dialog)> OpenDialogHook;

private:
    void ConnectOpenCommands();
    // Reads, checks and adds one WAV file to `tracks`; raises on any refusal.
    void OpenFile(const std::string& fileName, TrackList& tracks);
    void CreateOpenDialog();
    bool FileDragOver(QDragMoveEvent* event);
    // The files named on the command line, opened at the first showing.
    void OpenCommandLineFiles();
    // --- end of opening WAV files ---

public:
    // --- Menu style and preferences (MainWindowStyle.cpp) ---
    // Draws the menu bar and the tool bar with XPColorMap in the XP style when XPStyles is on,
    // else with StandardColorMap in the standard style.
    void ApplyMenuStyle();
    // Shows the preferences dialog; when it has closed, whatever its result, applies what it
    // returns.
    void EditPreferences();
    // Takes `preferences` as the program's and puts them into effect: tool tips, menu style,
    // status-bar hints, and the tracks' starts and ends for the gap (the selected row stays
    // selected).
    void ApplyPreferences(const Preferences& preferences);
    // The program's preferences as the window holds them.
    const Preferences& CurrentPreferences() const { return Prefs; }
    // The XP-style map, owned by the window from its creation to its destruction.
    std::unique_ptr<PaletteColorMap> XPColorMap;
    // The standard map with its design colours.
    ColorMap StandardColorMap = MakeStandardColorMap();

private:
    void ConnectStyleCommands();
    void CreateColorMap();
    // --- end of menu style and preferences ---
};
