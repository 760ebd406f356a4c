// The main window's Save All command.

#include "app/MainWindow.h"
#include "gui/ErrorBox.h"
#include "gui/Help.h"
#include "gui/JoinProgressDialog.h"
#include "gui/SettingsStore.h"
#include "gui/SplitDialog.h"
#include "join/CueSheet.h"
#include "join/SaveRules.h"
#include "platform/Checked.h"
#include "support/TimeUtils.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStatusBar>

namespace {

// Whatever ends the join, the dialog goes and the main window comes back.
class SaveEnding {
public:
    explicit SaveEnding(MainWindow& window) : Window(window) {}
    ~SaveEnding() {
        Window.CopyDialog->close();
        Window.setEnabled(true);
        Window.activateWindow();
        Window.setFocus();
    }
    SaveEnding(const SaveEnding&) = delete;
    SaveEnding& operator=(const SaveEnding&) = delete;

private:
    MainWindow& Window;
};

// Marks the command as running, for a closing of the window meanwhile.
class SaveCommand {
public:
    SaveCommand(bool& running, bool& closeAsked) : Running(running) {
        Running = true;
        closeAsked = false;
    }
    ~SaveCommand() { Running = false; }
    SaveCommand(const SaveCommand&) = delete;
    SaveCommand& operator=(const SaveCommand&) = delete;

private:
    bool& Running;
};

} // namespace

void MainWindow::ShowSaved(const std::string& fileName) {
    TrackList tracks = Tracks();
    if (tracks.Empty())
        return;
    // With the gap the join used, whatever the list showed last.
    tracks.RecalcStarts(Prefs.GapLength);
    const Track& last = tracks.At(tracks.Count() - 1);
    constexpr int ShownMs = 8000;
    statusBar()->showMessage(
        tr("Saved %1 (%2)")
            .arg(QFileInfo(QFile::decodeName(QByteArray::fromStdString(fileName))).fileName(),
                 QString::fromStdString(FormatTenths(CheckedAdd(last.Start, last.Length)))
                     .trimmed()),
        ShownMs);
}

void MainWindow::SaveAll() {
    const SaveCommand command(SaveRunning, CloseAfterSave);
    if (Prefs.TargetDir.Dir.empty() || Prefs.SameAsWaveDir)
        OutputDir.SetDir(Prefs.LastFile.Dir);
    else
        OutputDir.SetDir(Prefs.TargetDir.Dir);

    if (!dlgSaveData) {
        dlgSaveData = new QFileDialog(this);
        dlgSaveData->setObjectName(QStringLiteral("dlgSaveData"));
        SetHelpTopic(dlgSaveData, HelpTopic::SaveTracks);
        dlgSaveData->setAcceptMode(QFileDialog::AcceptSave);
        dlgSaveData->setFileMode(QFileDialog::AnyFile);
        dlgSaveData->setDefaultSuffix(QStringLiteral("wav"));
        dlgSaveData->setNameFilters({tr("WAV Files (*.wav)"), tr("All files (*)")});
        dlgSaveData->setSizeGripEnabled(true);
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            dlgSaveData->setOption(QFileDialog::DontUseNativeDialog);
    }
    dlgSaveData->setDirectory(QString::fromStdString(OutputDir.Dir));
    // The previous output's full name is proposed again; its folder then wins, as it would on
    // the original platform.
    if (!SaveFileName.empty())
        dlgSaveData->selectFile(QString::fromStdString(SaveFileName));

    std::string chosen;
    if (SaveDialogHook) {
        chosen = SaveDialogHook(*dlgSaveData);
    } else if (FitOnScreen(dlgSaveData), dlgSaveData->exec() == QDialog::Accepted &&
                                             !dlgSaveData->selectedFiles().isEmpty()) {
        chosen = dlgSaveData->selectedFiles().constFirst().toStdString();
    }
    if (chosen.empty() || CloseAfterSave)
        return;
    SaveFileName = chosen;

    SaveReport report;
    bool written = false; // whether the output reached its name
    try {
        // RunJoin shows the join dialog over the disabled window. The window is not blocked
        // by a modal dialog, so that the window manager's close of it reaches closeEvent.
        setEnabled(false);
        const SaveEnding ending(*this);
        SaveJob job;
        job.OutputName = chosen;
        job.GapLength = Prefs.GapLength;
        job.DeleteFiles = Prefs.DeleteFiles;
        job.Formats = Prefs.Formats();
        job.TrackMarkers = Prefs.TrackMarkers;
        if (Prefs.CueSheet)
            job.CueSheetName = CueSheetBeside(chosen);
        // The join works on its own copy of the list, off the GUI thread: nothing the window
        // does meanwhile can change or free what it reads.
        CopyDialog->RunJoin(
            [tracks = Tracks(), job = std::move(job), &report, &written](JoinEngine& engine) {
                try {
                    SaveTracks(engine, tracks, job, &report);
                } catch (...) {
                    written = engine.OutWritten();
                    throw;
                }
            },
            Tracks().Count());
        ShowSaved(chosen);
    } catch (const JoinCancelled& e) {
        // The cancel that closing the window made is no news to the user; one asked for is
        // no error, and what it left is worth knowing.
        if (!CloseAfterSave) {
            // Stopped before its first audio was in, the join has left the file of that name
            // as it was.
            const QString name = QString::fromStdString(chosen);
            QString left = tr("Nothing was saved.");
            if (written)
                left = tr("%1 holds what was copied so far.").arg(name);
            else if (QFileInfo::exists(name))
                left = tr("%1 was left as it was.").arg(name);
            QMessageBox box(QMessageBox::Information, QStringLiteral("Brindle"),
                            QString::fromStdString(ErrorBoxText(e.Message())) + QLatin1Char('\n') +
                                left,
                            QMessageBox::Ok, this);
            SetHelpTopic(&box, HelpTopic::SaveTracks);
            box.exec();
        }
    }
    // Once the join has ended: the sources kept although deleting was asked for, and those that
    // held more audio than their headers declare.
    if (!ReportLines(report).empty()) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Brindle"),
                        QString::fromStdString(KeptSourcesText(report)), QMessageBox::Ok, this);
        SetHelpTopic(&box, HelpTopic::SaveTracks);
        box.exec();
    }
}

void MainWindow::SplitFile() {
    const SaveCommand command(SaveRunning, CloseAfterSave);
    if (!dlgSplitData) {
        dlgSplitData = new QFileDialog(this, tr("Split a File"));
        dlgSplitData->setObjectName(QStringLiteral("dlgSplitData"));
        dlgSplitData->setAcceptMode(QFileDialog::AcceptOpen);
        dlgSplitData->setFileMode(QFileDialog::ExistingFile);
        dlgSplitData->setNameFilters({tr("WAV Files (*.wav)"), tr("All files (*)")});
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            dlgSplitData->setOption(QFileDialog::DontUseNativeDialog);
    }
    // Where Open starts.
    const QString start =
        QString::fromStdString(Prefs.LastUsedDir ? Prefs.LastFile.Dir : Prefs.WaveDir.Dir);
    dlgSplitData->setDirectory(!start.isEmpty() && QDir(start).exists() ? start : QDir::homePath());
    std::string chosen;
    if (SplitFileDialogHook) {
        chosen = SplitFileDialogHook(*dlgSplitData);
    } else if (dlgSplitData->exec() == QDialog::Accepted &&
               !dlgSplitData->selectedFiles().isEmpty()) {
        chosen = dlgSplitData->selectedFiles().constFirst().toStdString();
    }
    if (chosen.empty() || CloseAfterSave)
        return;

    // The pieces go where Save All writes, or beside the file when that is the rule.
    FilePath target;
    target.SetFullName(chosen);
    const std::string folder =
        Prefs.TargetDir.Dir.empty() || Prefs.SameAsWaveDir ? target.Dir : Prefs.TargetDir.Dir;
    SplitDialog dialog(chosen, folder, CopyDialog->Engine().Disk(), this);
    if (dialog.exec() != QDialog::Accepted || CloseAfterSave)
        return;

    std::vector<std::string> written;
    try {
        setEnabled(false);
        const SaveEnding ending(*this);
        // The worker owns the open source and its own copy of the pieces.
        CopyDialog->RunJoin(
            [source = dialog.Source(), pieces = dialog.Pieces(), &written](JoinEngine& engine) {
                WritePieces(engine, *source, pieces,
                            [&](const SplitPiece& piece) { written.push_back(piece.FileName); });
            });
    } catch (Exception& e) {
        // The cancel that closing the window made is no news to the user.
        if (CloseAfterSave && dynamic_cast<const JoinCancelled*>(&e) != nullptr)
            return;
        QString names;
        for (const std::string& name : written)
            names += (names.isEmpty() ? "" : ", ") + QString::fromStdString(name);
        e.SetHint((written.empty() ? tr("No piece was written.")
                                   : tr("These pieces were written: %1.").arg(names))
                      .toStdString());
        throw;
    }
    QMessageBox::information(this, QStringLiteral("Brindle"),
                             tr("%n piece(s) written to %1.", nullptr, int(written.size()))
                                 .arg(QString::fromStdString(folder)));
}
