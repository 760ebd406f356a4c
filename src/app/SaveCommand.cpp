// The main window's Save All and Split a File commands.

#include "app/SaveCommand.h"

#include "gui/ErrorBox.h"
#include "gui/Help.h"
#include "gui/JoinProgressDialog.h"
#include "gui/SplitDialog.h"
#include "join/CueSheet.h"
#include "join/SaveRules.h"
#include "platform/Checked.h"
#include "settings/Preferences.h"
#include "support/TimeUtils.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>

namespace {

// Whatever ends the join, the dialog goes and the main window comes back.
class SaveEnding {
public:
    SaveEnding(QMainWindow& window, QDialog& joinDialog) : Window(window), JoinDialog(joinDialog) {}
    ~SaveEnding() {
        JoinDialog.close();
        Window.setEnabled(true);
        Window.activateWindow();
        Window.setFocus();
    }
    SaveEnding(const SaveEnding&) = delete;
    SaveEnding& operator=(const SaveEnding&) = delete;

private:
    QMainWindow& Window;
    QDialog& JoinDialog;
};

// Marks the command as running, for a closing of the window meanwhile.
class RunningMark {
public:
    RunningMark(bool& running, bool& closeAsked) : Running(running) {
        Running = true;
        closeAsked = false;
    }
    ~RunningMark() { Running = false; }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    bool& Running;
};

} // namespace

SaveCommand::SaveCommand(QMainWindow& window, const Preferences& preferences,
                         const TrackList& tracks, const FileChooser& chooser, DiskAccess disk)
    : QObject(&window), Window(window), Prefs(preferences), Tracks(tracks), Chooser(chooser),
      CopyDialog(std::make_unique<JoinProgressDialog>(std::move(disk))) {
    setObjectName(QStringLiteral("SaveCommand"));
    CopyDialog->setObjectName(QStringLiteral("CopyDialog"));
}

SaveCommand::~SaveCommand() = default;

void SaveCommand::CancelForClose() {
    if (!Busy)
        return;
    CloseAsked = true;
    if (dlgSaveData && dlgSaveData->isVisible())
        dlgSaveData->reject();
    if (CopyDialog->Joining())
        CopyDialog->CancelAndWait();
}

void SaveCommand::ShowSaved(const std::string& fileName) {
    TrackList tracks = Tracks;
    if (tracks.Empty())
        return;
    // With the gap the join used, whatever the list showed last.
    tracks.RecalcStarts(Prefs.GapLength);
    const Track& last = tracks.At(tracks.Count() - 1);
    constexpr int ShownMs = 8000;
    Window.statusBar()->showMessage(
        tr("Saved %1 (%2)")
            .arg(QFileInfo(QFile::decodeName(QByteArray::fromStdString(fileName))).fileName(),
                 QString::fromStdString(FormatTenths(CheckedAdd(last.Start, last.Length)))
                     .trimmed()),
        ShownMs);
}

QFileDialog* SaveCommand::SaveFileDialog() {
    if (!dlgSaveData) {
        dlgSaveData = new QFileDialog(&Window);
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
    return dlgSaveData;
}

void SaveCommand::SaveAll() {
    const RunningMark running(Busy, CloseAsked);
    if (Prefs.TargetDir.Dir.empty() || Prefs.SameAsWaveDir)
        OutputDir.SetDir(Prefs.LastFile.Dir);
    else
        OutputDir.SetDir(Prefs.TargetDir.Dir);

    SaveFileDialog()->setDirectory(QString::fromStdString(OutputDir.Dir));
    // The previous output's full name is proposed again; its folder then wins, as it would on
    // the original platform.
    if (!SaveFileName.empty())
        dlgSaveData->selectFile(QString::fromStdString(SaveFileName));

    const std::string chosen = Chooser.SaveFile(*dlgSaveData);
    if (chosen.empty() || CloseAsked)
        return;
    SaveFileName = chosen;

    SaveReport report;
    bool written = false; // whether the output reached its name
    try {
        // RunJoin shows the join dialog over the disabled window. The window is not blocked
        // by a modal dialog, so that the window manager's close of it reaches closeEvent.
        Window.setEnabled(false);
        const SaveEnding ending(Window, *CopyDialog);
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
            [tracks = Tracks, job = std::move(job), &report, &written](JoinEngine& engine) {
                try {
                    SaveTracks(engine, tracks, job, &report);
                } catch (...) {
                    written = engine.OutWritten();
                    throw;
                }
            },
            Tracks.Count());
        ShowSaved(chosen);
    } catch (const JoinCancelled& e) {
        // The cancel that closing the window made is no news to the user; one asked for is
        // no error, and what it left is worth knowing.
        if (!CloseAsked) {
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
                            QMessageBox::Ok, &Window);
            SetHelpTopic(&box, HelpTopic::SaveTracks);
            box.exec();
        }
    }
    // Once the join has ended: the sources kept although deleting was asked for, and those that
    // held more audio than their headers declare.
    if (!ReportLines(report).empty()) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Brindle"),
                        QString::fromStdString(KeptSourcesText(report)), QMessageBox::Ok, &Window);
        SetHelpTopic(&box, HelpTopic::SaveTracks);
        box.exec();
    }
}

QFileDialog* SaveCommand::SplitFileDialog() {
    if (!dlgSplitData) {
        dlgSplitData = new QFileDialog(&Window, tr("Split a File"));
        dlgSplitData->setObjectName(QStringLiteral("dlgSplitData"));
        dlgSplitData->setAcceptMode(QFileDialog::AcceptOpen);
        dlgSplitData->setFileMode(QFileDialog::ExistingFile);
        dlgSplitData->setNameFilters({tr("WAV Files (*.wav)"), tr("All files (*)")});
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            dlgSplitData->setOption(QFileDialog::DontUseNativeDialog);
    }
    return dlgSplitData;
}

void SaveCommand::SplitFile() {
    const RunningMark running(Busy, CloseAsked);
    // Where Open starts.
    const QString start =
        QString::fromStdString(Prefs.LastUsedDir ? Prefs.LastFile.Dir : Prefs.WaveDir.Dir);
    SplitFileDialog()->setDirectory(!start.isEmpty() && QDir(start).exists() ? start
                                                                             : QDir::homePath());
    const std::string chosen = Chooser.SplitFile(*dlgSplitData);
    if (chosen.empty() || CloseAsked)
        return;

    // The pieces go where Save All writes, or beside the file when that is the rule.
    FilePath target;
    target.SetFullName(chosen);
    const std::string folder =
        Prefs.TargetDir.Dir.empty() || Prefs.SameAsWaveDir ? target.Dir : Prefs.TargetDir.Dir;
    SplitDialog dialog(chosen, folder, CopyDialog->Engine().Disk(), &Window);
    if (dialog.exec() != QDialog::Accepted || CloseAsked)
        return;

    std::vector<std::string> written;
    try {
        Window.setEnabled(false);
        const SaveEnding ending(Window, *CopyDialog);
        // The worker owns the open source and its own copy of the pieces.
        CopyDialog->RunJoin(
            [source = dialog.Source(), pieces = dialog.Pieces(), &written](JoinEngine& engine) {
                WritePieces(engine, *source, pieces,
                            [&](const SplitPiece& piece) { written.push_back(piece.FileName); });
            });
    } catch (Exception& e) {
        // The cancel that closing the window made is no news to the user.
        if (CloseAsked && dynamic_cast<const JoinCancelled*>(&e) != nullptr)
            return;
        QString names;
        for (const std::string& name : written)
            names += (names.isEmpty() ? "" : ", ") + QString::fromStdString(name);
        e.SetHint((written.empty() ? tr("No piece was written.")
                                   : tr("These pieces were written: %1.").arg(names))
                      .toStdString());
        throw;
    }
    QMessageBox::information(&Window, QStringLiteral("Brindle"),
                             tr("%n piece(s) written to %1.", nullptr, int(written.size()))
                                 .arg(QString::fromStdString(folder)));
}
