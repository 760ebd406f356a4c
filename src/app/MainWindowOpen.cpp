// Opening WAV files: the Open command with its dialog, files dropped onto the main window and
// the files named on the command line. All three open their files as one batch.

#include "app/EventHook.h"
#include "app/MainWindow.h"
#include "app/TrackView.h"
#include "gui/ErrorBox.h"
#include "gui/Help.h"
#include "gui/SettingsStore.h"
#include "join/OpenWave.h"

#include <QAbstractItemView>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <filesystem>

namespace {

std::vector<std::string> LocalFiles(const QMimeData* data) {
    std::vector<std::string> names;
    if (data && data->hasUrls()) {
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                names.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    return names;
}

} // namespace

void MainWindow::ConnectOpenCommands() {
    setAcceptDrops(true);
    EventHooks.push_back(std::make_unique<EventHook>(this, [this](QEvent* event) {
        bool consumed = false;
        Guarded([&] {
            switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove:
                consumed = FileDragOver(static_cast<QDragMoveEvent*>(event));
                break;
            case QEvent::Drop:
                consumed = DropFiles(static_cast<QDropEvent*>(event));
                break;
            default:
                break;
            }
        });
        return consumed;
    }));
}

bool MainWindow::FileDragOver(QDragMoveEvent* event) {
    if (LocalFiles(event->mimeData()).empty()) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

bool MainWindow::DropFiles(QDropEvent* event) {
    std::vector<std::string> names = LocalFiles(event->mimeData());
    if (names.empty()) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Opened once the drop has finished, so that an error box does not hold up the file
    // manager's drag.
    QMetaObject::invokeMethod(
        this,
        [this, names = std::move(names)] { Guarded([&] { OpenFiles(names); }, HelpTopic::Open); },
        Qt::QueuedConnection);
    return true;
}

void MainWindow::OpenFile(const std::string& fileName, TrackList& tracks,
                          std::vector<std::string>& recovered) {
    // The last directory follows every file tried, a refused one included.
    Prefs.LastFile.SetFullName(fileName);
    // The list holds as many tracks as the preference allows now; tracks listed stay listed.
    const FormatPolicy formats = Prefs.Formats();
    tracks.SetCapacity(std::max(tracks.Count(), formats.MaxTracks()));
    try {
        if (AddWaveFile(fileName, tracks, formats).Recovered)
            recovered.push_back(fileName);
    } catch (WaveRefusalError& e) {
        if (e.AllFormatsWouldAccept)
            e.SetHint(tr("It is %1. Turn on \"Join every uncompressed WAV format\" in Preferences "
                         "to join such a file.")
                          .arg(QString::fromStdString(FileKindText(e.Format)))
                          .toStdString());
        throw;
    } catch (TrackListFullError& e) {
        if (e.MoreWithAllFormats)
            e.SetHint(tr("Turn on \"Join every uncompressed WAV format\" in Preferences to join "
                         "up to %1 tracks.")
                          .arg(FormatPolicy::EveryFormat().MaxTracks())
                          .toStdString());
        throw;
    }
}

void MainWindow::OpenFiles(const std::vector<std::string>& fileNames) {
    // The view shows the whole list before the error box reports the file that ended the batch;
    // the recordings recovered in the batch are named once, before it.
    std::vector<std::string> recovered;
    // The batch is added to a copy, whose new tracks then become rows at once.
    TrackList tracks = Tracks();
    const auto showAdded = [&] {
        TrackModel->Append(std::move(tracks));
        // The first row is selected after an open, as it always was.
        lstTracks->clearSelection();
        TracksChanged();
        ShowRecovered(recovered);
    };
    try {
        for (const std::string& name : fileNames)
            OpenFile(name, tracks, recovered);
    } catch (...) {
        showAdded();
        throw;
    }
    showAdded();
}

void MainWindow::ShowRecovered(const std::vector<std::string>& recovered) {
    if (recovered.empty())
        return;
    std::string text;
    for (const std::string& name : recovered)
        text += (text.empty() ? "" : "\n") + RecoveredMessage(name);
    QMessageBox::information(this, QStringLiteral("Brindle"),
                             QFile::decodeName(QByteArray::fromStdString(text)));
}

QFileDialog* MainWindow::OpenDialog() {
    if (dlgOpenData)
        return dlgOpenData;
    dlgOpenData = new QFileDialog(this, tr("Open File"));
    dlgOpenData->setObjectName(QStringLiteral("dlgOpenData"));
    SetHelpTopic(dlgOpenData, HelpTopic::Open);
    dlgOpenData->setAcceptMode(QFileDialog::AcceptOpen);
    dlgOpenData->setFileMode(QFileDialog::ExistingFiles);
    dlgOpenData->setNameFilters({tr("WAV files (*.wav)"), tr("All Files (*)")});
    dlgOpenData->selectNameFilter(tr("WAV files (*.wav)"));
    dlgOpenData->setDefaultSuffix(QStringLiteral("wav"));
    dlgOpenData->setSizeGripEnabled(true);
    if (auto* nameEdit = dlgOpenData->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        // A folder's name typed and Enter opens the folder, not "FOLDER.wav".
        connect(nameEdit, &QLineEdit::textChanged, dlgOpenData,
                [dialog = dlgOpenData](const QString& typed) {
                    const bool folder =
                        !typed.isEmpty() &&
                        QFileInfo(QDir(dialog->directory()).filePath(typed)).isDir();
                    dialog->setDefaultSuffix(folder ? QString() : QStringLiteral("wav"));
                });
    }
    return dlgOpenData;
}

void MainWindow::ChooseFilesToOpen() {
    QFileDialog* dialog = OpenDialog();
    // The names chosen last time are not proposed again: Enter would list the same tracks a
    // second time.
    if (auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        nameEdit->clear();
    const std::string& folder = Prefs.LastUsedDir ? Prefs.LastFile.Dir : Prefs.WaveDir.Dir;
    // No folder yet (a first run), or one that has gone: the user's home, not the list of
    // drives.
    const QString start = QFile::decodeName(QByteArray::fromStdString(folder));
    dialog->setDirectory(!start.isEmpty() && QDir(start).exists() ? start : QDir::homePath());
    for (auto* view : dialog->findChildren<QAbstractItemView*>())
        if (view->selectionModel())
            view->selectionModel()->clearSelection();

    const std::vector<std::string> names = Chooser.OpenFiles(*dialog);
    if (names.empty())
        return;
    OpenFiles(names);
}

void MainWindow::OpenCommandLineFiles() {
    if (Arguments.empty())
        return;
    // A name relative to the folder the program was started in is made absolute now, so that
    // the track keeps naming its file and the last directory is a real folder.
    std::vector<std::string> names;
    for (const std::string& argument : Arguments)
        names.push_back(argument.empty() ? argument : std::filesystem::absolute(argument).string());
    OpenFiles(names);
}
