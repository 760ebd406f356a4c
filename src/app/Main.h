#pragma once
// TfrmMenu: the main window. Its commands change the track list and rebuild the view from it.
// Every handler runs inside the error guard.

#include "join/TrackList.h"
#include "playback/WaveMixer.h"
#include "support/ActionUtils.h"
#include "support/Tracer.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QFileDialog;
class QLabel;
class QMenuBar;
class QTableWidget;
class QToolBar;

class TfrmMenu : public QMainWindow {
    Q_OBJECT
public:
    // FormCreate: builds the window and creates the process-wide objects. `arguments` are the
    // WAV files named on the command line, opened at the first showing.
    explicit TfrmMenu(std::vector<std::string> arguments = {}, QWidget* parent = nullptr);
    ~TfrmMenu() override;

    // Track list view (published operations).
    void ShowTracks();
    void ClearTracks();

    // The process-wide track list (replaced by New).
    TTrackList& Tracks() { return *TrackList; }

    // The run's trace file "BrindleTrace.txt", written out when the window closes.
    std::unique_ptr<TTraceFile> TraceFile;

    // Actions, in the order of the action table.
    QAction* ActionNew = nullptr;
    QAction* ActionOpen = nullptr;
    QAction* ActionPreviewTracks = nullptr;
    QAction* ActionSaveTracks = nullptr;
    QAction* ActionExit = nullptr;
    QAction* ActionMoveUp = nullptr;
    QAction* ActionMoveDown = nullptr;
    QAction* ActionDelete = nullptr;
    QAction* ActionPreferences = nullptr;
    QAction* ActionContents = nullptr;
    QAction* ActionHomePage = nullptr;
    QAction* ActionAbout = nullptr;

    QMenuBar* ActionMainMenuBar = nullptr;
    QToolBar* ActionToolBar = nullptr;
    QTableWidget* lstTracks = nullptr;
    QLabel* StatusPanel0 = nullptr; // hints
    QLabel* StatusPanel1 = nullptr; // total size

    // --- Save command (MainSave.cpp) ---
    // Save All: asks for the output name, then joins every track into it.
    void ActionSaveTracksExecute();
    // The save dialog, made at its first use; it keeps its file name between saves.
    QFileDialog* dlgSaveData = nullptr;
    // Replaces showing the save dialog (tests answer it): gets the dialog as set up for this
    // save and returns the chosen file name, empty for cancel.
    std::function<std::string(QFileDialog& dialog)> SaveDialogHook;

private:
    std::string SaveFileName; // the last output chosen, proposed again
    // --- end of save command ---

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormDestroy();

    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateTrackView();
    void CreateStatusBar();

    void ActionExitExecute();
    void ActionAboutExecute();
    void ActionHomePageExecute();
    void ActionContentsExecute();

    std::vector<std::string> Arguments;
    std::unique_ptr<TTrackList> TrackList;
    std::unique_ptr<TWaveMixer> MixerObject; // the process-wide Mixer
    bool Shown = false;
    bool StatusAutoHint = true;

public:
    // --- Menu style and preferences (MainStyle.cpp) ---
    // Draws the menu bar and the tool bar with XPColorMap in the XP style when XPStyles is on,
    // else with StandardColorMap in the standard style.
    void ApplyMenuStyle();
    // Shows the preferences dialog; when it has closed, whatever its result, re-applies the menu
    // style and the status-bar hint switch.
    void ActionPreferencesExecute();
    // The XP-style map, owned by the window from its creation to its destruction.
    std::unique_ptr<TXPColorMapEx> XPColorMap;
    // The standard map with its design colours.
    TColorMap StandardColorMap = MakeStandardColorMap();

private:
    void ConnectStyleCommands();
    void CreateColorMap();
    void ActionMainMenuBarPopup();
    // --- end of menu style and preferences ---
};

// The main window; the first form created.
extern TfrmMenu* frmMenu;

// The picture of ImageList entry `index` (command and track pictures).
class QIcon;
QIcon ImageListIcon(int index);
