#pragma once
// SaveCommand: the main window's Save All and Split a File, with their file dialogs and the one
// join dialog both run their work in. While either runs, the window is disabled (not blocked by
// a modal dialog), so that a close of the window reaches it and cancels the work.

#include "app/FileChooser.h"
#include "platform/DiskAccess.h"
#include "platform/FileUtils.h"

#include <QCoreApplication>
#include <QObject>

#include <memory>
#include <string>

class JoinProgressDialog;
class QFileDialog;
class QMainWindow;
class TrackList;
struct Preferences;

class SaveCommand : public QObject {
    // Its texts are the window's, translated as the window's.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
public:
    // `preferences` and `tracks` are the window's, read at each run; `chooser` shows the file
    // dialogs. All must outlive the command. The joins and splits reach the disk through `disk`.
    SaveCommand(QMainWindow& window, const Preferences& preferences, const TrackList& tracks,
                const FileChooser& chooser, DiskAccess disk = {});
    ~SaveCommand() override;

    // Asks for the output name, then joins every track into it.
    void SaveAll();
    // Asks for a WAV file, shows its pieces in the split dialog and writes them with the join
    // dialog, which cancels and closes as for Save All.
    void SplitFile();
    // Inside SaveAll or SplitFile.
    bool Running() const { return Busy; }
    // The window is closing: the command's dialog is rejected and its work cancelled and waited
    // for; the command then ends without a word of that cancel.
    void CancelForClose();
    // The folder the save dialog started in last.
    const FilePath& OutputFolder() const { return OutputDir; }

private:
    // Says in the status bar for a few seconds that the list was joined into fileName, and
    // how long the joined file plays.
    void ShowSaved(const std::string& fileName);
    QFileDialog* SaveFileDialog();
    QFileDialog* SplitFileDialog();

    QMainWindow& Window;
    const Preferences& Prefs;
    const TrackList& Tracks;
    const FileChooser& Chooser;
    // Made with the window; a window of its own (a child would be disabled with the window).
    std::unique_ptr<JoinProgressDialog> CopyDialog;
    QFileDialog* dlgSaveData = nullptr;  // made at its first use; keeps its name between saves
    QFileDialog* dlgSplitData = nullptr; // made at its first use
    FilePath OutputDir;
    std::string SaveFileName; // the last output chosen, proposed again
    bool Busy = false;
    bool CloseAsked = false; // the window closed while the command ran
};
