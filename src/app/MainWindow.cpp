#include "app/MainWindow.h"

#include "app/MainActions.h"
#include "app/SaveCommand.h"
#include "app/StatusPanels.h"
#include "app/TrackView.h"
#include "gui/AboutDialog.h"
#include "gui/ErrorBox.h"
#include "gui/Help.h"
#include "gui/SettingsStore.h"
#include "gui/ShellOpen.h"
#include "platform/Exception.h"
#include "support/HelpMap.h"
#include "support/Maker.h"
#include "support/VersionInfo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMetaObject>
#include <QStatusTipEvent>

MainWindow::MainWindow(Preferences& preferences, std::vector<std::string> arguments,
                       WindowServices services, QWidget* parent)
    : QMainWindow(parent), Prefs(preferences), Arguments(std::move(arguments)),
      Chooser(std::move(services.Files)),
      Trace(std::make_unique<TraceFile>("BrindleTrace.txt", std::move(services.TraceDirectory))) {
    setWindowTitle(QStringLiteral("Brindle"));
    SetHelpTopic(this, HelpTopic::Overview);
    // The design's small font, in the desktop's family.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    resize(462, 290);
    // The design's size is also the smallest the window can be made.
    setMinimumSize(462, 290);
    Actions = new MainActions(*this);
    setContextMenuPolicy(Qt::NoContextMenu);
    CreateTrackView();
    Status = new StatusPanels(*this);
    Saving = new SaveCommand(*this, Prefs, Tracks(), Chooser, std::move(services.Disk));
    ConnectCommands();
    ConnectTrackCommands();
    ConnectOpenCommands();
    Guarded([this] { CreateControls(); });
}

MainWindow::~MainWindow() {
    Guarded([this] { OnDestroy(); });
}

void MainWindow::ConnectCommands() {
    using enum MainActions::Command;
    // An error a command raises opens, on F1, the help page of that command.
    const auto on = [this](MainActions::Command command, auto handler,
                           const char* topic = nullptr) {
        connect(Actions->Action(command), &QAction::triggered, this, Guard(handler, topic));
    };
    on(New, [this] { NewList(); });
    on(
        Open, [this] { ChooseFilesToOpen(); }, HelpTopic::Open);
    on(
        PreviewTracks, [this] { OpenPreview(); }, HelpTopic::PreviewTracks);
    on(
        SaveTracks, [this] { Saving->SaveAll(); }, HelpTopic::SaveTracks);
    on(
        SplitFile, [this] { Saving->SplitFile(); }, HelpTopic::Split);
    on(Exit, [this] { close(); });
    on(MoveUp, [this] { MoveTrackUp(); });
    on(MoveDown, [this] { MoveTrackDown(); });
    on(Delete, [this] { DeleteSelectedTrack(); });
    on(SortByName, [this] { SortTracksBy(TrackOrder::Name); });
    on(SortByTime, [this] { SortTracksBy(TrackOrder::RecordingTime); });
    on(Preferences, [this] { EditPreferences(); });
    on(Contents, [this] { ShowHelpContents(); });
    on(HomePage, [this] { OpenHomePage(); });
    on(About, [this] { ShowAbout(); });
}

void MainWindow::CreateTrackView() {
    TrackModel = new TrackListModel(this);
    lstTracks = new TrackView(this);
    lstTracks->setModel(TrackModel);
    lstTracks->setObjectName(QStringLiteral("lstTracks"));
    lstTracks->setAccessibleName(tr("Tracks"));
    SetHelpTopic(lstTracks, HelpTopic::Overview);
    lstTracks->verticalHeader()->setVisible(false);
    lstTracks->horizontalHeader()->setHighlightSections(false);
    lstTracks->horizontalHeader()->setStretchLastSection(false);
    lstTracks->setShowGrid(true);
    lstTracks->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstTracks->setSelectionMode(QAbstractItemView::SingleSelection);
    lstTracks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstTracks->setWordWrap(false);
    lstTracks->FitColumns();
    setCentralWidget(lstTracks);
    // The list is the one control of the window that takes keys: it has the focus from the
    // start, so the arrow keys reach it without a click.
    lstTracks->setFocus();
    // Whoever gives the window the focus (a closing dialog, the end of a join) gives it to the
    // list.
    setFocusProxy(lstTracks);
}

bool MainWindow::event(QEvent* event) {
    // Status panel 0 shows the long hint of the command under the mouse while automatic hints
    // are on.
    if (event->type() == QEvent::StatusTip) {
        if (Status)
            Status->ShowTip(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    // Back from a dialog: its last hint is not about anything in this window.
    if (event->type() == QEvent::WindowActivate && Status)
        Status->ClearHint();
    return QMainWindow::event(event);
}

void MainWindow::CreateControls() {
    // The help pages found beside the program or in its share folder; F1 anywhere and the
    // contents command show them while the window lives.
    Pages = new Help(LocateHelpFolder(QCoreApplication::applicationDirPath().toStdString()), this);
    OutputDevices = std::make_unique<PlaybackDevices>();
    CreateColorMap();
}

MainWindowLayout MainWindow::Layout() {
    MainWindowLayout layout;
    layout.Form = this;
    layout.Cascade = Slot.Index();
    for (int column = 0; column < 5; ++column)
        layout.ColumnWidths[column] = lstTracks->StoredColumnWidth(column);
    return layout;
}

void MainWindow::LoadStoredSettings() {
    MainWindowLayout layout = Layout();
    // The widths read are given to the list also when a refused value is raised.
    struct ApplyWidths {
        TrackView* View;
        const MainWindowLayout& Read;
        ~ApplyWidths() {
            for (int column = 0; column < 5; ++column)
                View->SetStoredColumnWidth(column, Read.ColumnWidths[column]);
        }
    } apply{lstTracks, layout};
    Store.Load(Prefs, layout);
}

void MainWindow::StoreSettings() {
    Store.Save(Prefs, Layout(), Trace.get());
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (Shown)
        return;
    Shown = true;
    // The first showing's steps run once the window is on screen, so that an error box raised
    // by them stands over it.
    QMetaObject::invokeMethod(
        this, [this] { Guarded([this] { OnShow(); }); }, Qt::QueuedConnection);
}

void MainWindow::OnShow() {
    // A stored value that must be refused is reported, and the start-up goes on with the rest.
    Guarded([this] { LoadStoredSettings(); });
    ApplyMenuStyle();
    Status->SetAutoHints(Prefs.StatusTips);
    // A window closed before its first showing came round has no trace left to write to.
    if (Trace) {
        Trace->WriteLn("Brindle");
        Trace->WriteLn("Version " + FileVersionText());
        Trace->WriteSeparator();
    }
    // Without a sound output the program runs on without playback: the files named on the
    // command line are listed first, then the missing output is reported over them and the
    // status bar keeps saying so.
    OutputDevices->RefreshDevices();
    Prefs.PlaybackName = OutputDevices->StoredDevice(Prefs.PlaybackName);
    try {
        OpenCommandLineFiles();
    } catch (...) {
        // A file refused ends the steps here, its box the one shown.
        ShowCurrentException(HelpTopic::Open);
        return;
    }
    if (OutputDevices->Devices.empty()) {
        Status->ShowNoPlayback();
        Guarded(
            [this] {
                throw SoundCardError(tr("Soundcard playback device not found").toStdString());
            },
            HelpTopic::PreviewTracks);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Save All reads the files and writes the output on its worker: the command is cancelled
    // and its join waited for, so that the window closes (settings and trace written) only
    // once nothing is joined any more. The command then ends without a word of that cancel.
    Saving->CancelForClose();
    Guarded([this] { OnClose(); });
    event->accept();
}

void MainWindow::EndSession() {
    if (Saving->Running())
        close(); // cancels the join and waits for its end, then closes
    for (QWidget* tried = nullptr; QWidget* modal = QApplication::activeModalWidget();) {
        if (modal == tried)
            break; // it refuses to close
        tried = modal;
        modal->close();
    }
    if (!Saving->Running())
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void MainWindow::OnClose() {
    // Neither a failed settings write nor a trace that cannot be written stops the closing.
    Guarded([this] { StoreSettings(); });
    Guarded([this] {
        const std::unique_ptr<TraceFile> trace = std::move(Trace);
        if (trace)
            trace->Close();
    });
    OutputDevices.reset();
}

void MainWindow::OnDestroy() {
    XPColorMap.reset();
}

void MainWindow::ShowHelpContents() {
    Pages->ShowContents();
}

void MainWindow::ShowAbout() {
    AboutDialog about;
    about.exec();
}

void MainWindow::OpenHomePage() {
    ShellOpen(this, MakerHomePage);
}
