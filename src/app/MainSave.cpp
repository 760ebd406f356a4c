// The main window's Save All command.

#include "app/Main.h"
#include "join/CueSheet.h"
#include "join/DlgCopy.h"
#include "join/SaveRules.h"
#include "shared/BrindleDataModule.h"
#include "shared/Vars.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>

namespace {

// Whatever ends the join, the dialog goes and the main window comes back.
class TSaveEnding {
public:
    // Keeps a reference only, so the window must outlive the object.
    explicit TSaveEnding(TfrmMenu& window) : Window(window) {}
    // Runs when the enclosing block is left, whether SaveTracks returns or throws, so the window
    // is never left disabled.
    ~TSaveEnding() {
        DlgCopyWave->close();
        Window.setEnabled(true);
        Window.activateWindow();
        Window.setFocus();
    }
    TSaveEnding(const TSaveEnding&) = delete;
    TSaveEnding& operator=(const TSaveEnding&) = delete;

private:
    TfrmMenu& Window;
};

} // namespace

void TfrmMenu::ActionSaveTracksExecute() {
    // With no target folder set, or with the same-as-source rule on, the output goes to the folder
    // of the last file opened.
    if (KorrData->TargetDir->Dir.empty() || KorrData->SameAsWaveDir)
        KorrData->OutputDir->SetDir(KorrData->LastFile->Dir);
    else
        KorrData->OutputDir->SetDir(KorrData->TargetDir->Dir);

    // Made on the first Save All and kept for later runs, so its settings are set only once.
    if (!dlgSaveData) {
        dlgSaveData = new QFileDialog(this);
        dlgSaveData->setObjectName(QStringLiteral("dlgSaveData"));
        dlgSaveData->setAcceptMode(QFileDialog::AcceptSave);
        dlgSaveData->setFileMode(QFileDialog::AnyFile);
        dlgSaveData->setDefaultSuffix(QStringLiteral("wav"));
        dlgSaveData->setNameFilters(
            {QStringLiteral("WAV Files (*.wav)"), QStringLiteral("All files (*)")});
        dlgSaveData->setSizeGripEnabled(true);
        // On the offscreen platform Qt's own dialog is used instead of the native one.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            dlgSaveData->setOption(QFileDialog::DontUseNativeDialog);
    }
    dlgSaveData->setDirectory(QString::fromStdString(KorrData->OutputDir->Dir));
    // The previous output's full name is proposed again; its folder then wins, as it would on
    // the original platform.
    if (!SaveFileName.empty())
        dlgSaveData->selectFile(QString::fromStdString(SaveFileName));

    std::string chosen;
    // When set, the hook takes the place of the modal dialog and returns the chosen name; an empty
    // name counts as a cancel.
    if (SaveDialogHook) {
        chosen = SaveDialogHook(*dlgSaveData);
    } else if (dlgSaveData->exec() == QDialog::Accepted &&
               !dlgSaveData->selectedFiles().isEmpty()) {
        chosen = dlgSaveData->selectedFiles().constFirst().toStdString();
    }
    // A cancel leaves SaveFileName as it was.
    if (chosen.empty())
        return;
    SaveFileName = chosen;

    // Declared outside the block so that it is still there after the copy dialog has closed.
    TSaveReport report;
    {
        DlgCopyWave->show();
        setEnabled(false);
        // Made after the dialog is shown and the window disabled, so its destructor undoes both;
        // an exception skips the warning below.
        const TSaveEnding ending(*this);
        TSaveJob job;
        job.OutputName = chosen;
        job.GapLength = GapLength;
        job.DeleteFiles = DeleteFiles;
        job.LastFileDrive = KorrData->LastFile->Drive;
        job.RefChannels = KorrData->RefChannels;
        job.RefSampleRate = KorrData->RefSampleRate;
        job.TrackMarkers = TrackMarkers;
        if (CueSheet)
            job.CueSheetName = CueSheetBeside(chosen);
        SaveTracks(DlgCopyWave->JoinEngine(), Tracks(), job, &report);
    }
    // Once the join has ended: the sources kept although deleting was asked for.
    if (!report.KeptSources.empty())
        QMessageBox::warning(this, QStringLiteral("Brindle"),
                             QString::fromStdString(KeptSourcesText(report)));
}
