#include "app/MainWindow.h"

#include "gui/AboutDialog.h"
#include "gui/CommandIcon.h"
#include "gui/ErrorBox.h"
#include "gui/Help.h"
#include "gui/JoinProgressDialog.h"
#include "gui/SettingsStore.h"
#include "gui/ShellOpen.h"
#include "gui/SplitDialog.h"
#include "gui/WidgetHints.h"
#include "platform/Exception.h"
#include "support/HelpMap.h"
#include "support/Maker.h"
#include "support/VersionInfo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>

namespace {

// A command as the action table describes it. The hint is "tool tip|status text".
QAction* MakeAction(QObject* owner, const char* category, const QString& caption,
                    const QKeySequence& shortcut, const QIcon& icon, const char* helpTopic,
                    const QString& hint) {
    auto* action = new QAction(caption, owner);
    action->setProperty("Category", QString::fromUtf8(category));
    if (helpTopic)
        SetHelpTopic(action, helpTopic);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    action->setIcon(icon);
    SetHint(action, hint);
    return action;
}

} // namespace

MainWindow::MainWindow(Preferences& preferences, std::vector<std::string> arguments,
                       WindowServices services, QWidget* parent)
    : QMainWindow(parent),
      Trace(std::make_unique<TraceFile>("BrindleTrace.txt", std::move(services.TraceDirectory))),
      CopyDialog(std::make_unique<JoinProgressDialog>(std::move(services.Disk))),
      Prefs(preferences), Arguments(std::move(arguments)) {
    setWindowTitle(QStringLiteral("Brindle"));
    SetHelpTopic(this, HelpTopic::Overview);
    // The design's small font, in the desktop's family.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    resize(462, 290);
    // The design's size is also the smallest the window can be made.
    setMinimumSize(462, 290);
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateTrackView();
    CreateStatusBar();
    ConnectTrackCommands();
    ConnectOpenCommands();
    ConnectStyleCommands();
    Guarded([this] { CreateControls(); });
}

MainWindow::~MainWindow() {
    Guarded([this] { OnDestroy(); });
}

void MainWindow::CreateActions() {
    ActionNew =
        MakeAction(this, "File", tr("&New"), {}, CommandIcon("document-new", QStyle::SP_FileIcon),
                   HelpTopic::New, tr("New|Clear the list of WAV files"));
    ActionOpen = MakeAction(this, "File", tr("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O),
                            CommandIcon("document-open", QStyle::SP_DialogOpenButton),
                            HelpTopic::Open, tr("Open|Open the WAV file(s)"));
    ActionPreviewTracks =
        MakeAction(this, "File", tr("Pre&view Tracks..."), {},
                   CommandIcon("media-playback-start", QStyle::SP_MediaPlay),
                   HelpTopic::PreviewTracks, tr("Preview Tracks|Listen to each track"));
    ActionSaveTracks =
        MakeAction(this, "File", tr("&Save All..."), QKeySequence(Qt::CTRL | Qt::Key_S),
                   CommandIcon("document-save", QStyle::SP_DialogSaveButton), HelpTopic::SaveTracks,
                   tr("Save All|Save the joined WAV files"));
    ActionSplitFile =
        MakeAction(this, "File", tr("Spli&t a File..."), {}, QIcon(), HelpTopic::Split,
                   tr("Split a File|Split a WAV file into pieces at its markers, its "
                      "CUE sheet or set times"));
    ActionExit = MakeAction(this, "File", tr("E&xit"), {}, QIcon(), HelpTopic::Exit,
                            tr("Exit|Terminate Brindle"));
    ActionMoveUp = MakeAction(this, "Edit", tr("Move &Up"), QKeySequence(Qt::CTRL | Qt::Key_Up),
                              CommandIcon("go-up", QStyle::SP_ArrowUp), HelpTopic::Edit,
                              tr("Move Up|Move selected file up the list"));
    ActionMoveDown =
        MakeAction(this, "Edit", tr("&Move Down"), QKeySequence(Qt::CTRL | Qt::Key_Down),
                   CommandIcon("go-down", QStyle::SP_ArrowDown), HelpTopic::Edit,
                   tr("Move Down|Move the selected file down the list"));
    ActionDelete = MakeAction(this, "Edit", tr("&Remove"), QKeySequence(Qt::Key_Delete),
                              CommandIcon("list-remove", QStyle::SP_TrashIcon), HelpTopic::Edit,
                              tr("Remove|Remove the selected file from the list"));
    ActionSortByName = MakeAction(this, "Edit", tr("Sort by &Name"), {}, QIcon(), HelpTopic::Edit,
                                  tr("Sort by Name|Sort the files by name, take2 before take10"));
    ActionSortByTime =
        MakeAction(this, "Edit", tr("Sort by Recording &Time"), {}, QIcon(), HelpTopic::Edit,
                   tr("Sort by Recording Time|Sort the files by the time they were recorded"));
    ActionPreferences =
        MakeAction(this, "Options", tr("&Preferences..."), {},
                   CommandIcon("preferences-system", QStyle::SP_FileDialogDetailedView),
                   HelpTopic::PreferencesDirectories, tr("Preferences|Set preferred options"));
    ActionContents = MakeAction(this, "Help", tr("&Contents and Index"), {},
                                CommandIcon("help-contents", QStyle::SP_MessageBoxQuestion),
                                nullptr, tr("Help Contents|Display the on-line help"));
    ActionHomePage =
        MakeAction(this, "Help", tr("Harrowgate &Software Home Page"), {}, QIcon(), nullptr, "");
    ActionAbout =
        MakeAction(this, "Help", tr("&About..."), {},
                   CommandIcon("help-about", QStyle::SP_MessageBoxInformation), HelpTopic::Overview,
                   tr("About|Brindle Version number, web site etc."));
    // Its picture is a play sign, but it opens the player rather than playing.
    ActionPreviewTracks->setToolTip(tr("Preview Tracks: opens the player to listen to each track"));
    ActionSaveTracks->setEnabled(false);
    ActionPreviewTracks->setEnabled(false);

    connect(ActionExit, &QAction::triggered, this, Guard([this] { ExitProgram(); }));
    connect(ActionAbout, &QAction::triggered, this, Guard([this] { ShowAbout(); }));
    connect(ActionHomePage, &QAction::triggered, this, Guard([this] { OpenHomePage(); }));
    connect(ActionContents, &QAction::triggered, this, Guard([this] { ShowHelpContents(); }));
    connect(ActionSaveTracks, &QAction::triggered, this,
            Guard([this] { SaveAll(); }, HelpTopic::SaveTracks));
    connect(ActionSplitFile, &QAction::triggered, this,
            Guard([this] { SplitFile(); }, HelpTopic::Split));
}

void MainWindow::CreateMenus() {
    ActionMainMenuBar = menuBar();
    ActionMainMenuBar->setAccessibleName(tr("Menu bar"));
    QMenu* file = ActionMainMenuBar->addMenu(tr("&File"));
    file->addAction(ActionNew);
    file->addAction(ActionOpen);
    file->addSeparator();
    file->addAction(ActionPreviewTracks);
    file->addAction(ActionSaveTracks);
    file->addAction(ActionSplitFile);
    file->addSeparator();
    file->addAction(ActionExit);
    QMenu* edit = ActionMainMenuBar->addMenu(tr("&Edit"));
    edit->addAction(ActionMoveUp);
    edit->addAction(ActionMoveDown);
    edit->addAction(ActionDelete);
    edit->addSeparator();
    edit->addAction(ActionSortByName);
    edit->addAction(ActionSortByTime);
    QMenu* options = ActionMainMenuBar->addMenu(tr("&Options"));
    options->addAction(ActionPreferences);
    QMenu* help = ActionMainMenuBar->addMenu(tr("&Help"));
    help->addAction(ActionContents);
    help->addAction(ActionHomePage);
    help->addAction(ActionAbout);
    for (QMenu* menu : {file, edit, options, help})
        menu->setToolTipsVisible(true);
}

void MainWindow::CreateToolBar() {
    // Its title is what a screen reader calls it.
    ActionToolBar = addToolBar(tr("Tool bar"));
    ActionToolBar->setObjectName(QStringLiteral("ActionToolBar"));
    ActionToolBar->setAccessibleName(tr("Tool bar"));
    ActionToolBar->setMovable(false);
    ActionToolBar->setFloatable(false);
    ActionToolBar->toggleViewAction()->setVisible(false);
    ActionToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ActionToolBar->addAction(ActionNew);
    ActionToolBar->addAction(ActionOpen);
    ActionToolBar->addSeparator();
    ActionToolBar->addAction(ActionMoveUp);
    ActionToolBar->addAction(ActionMoveDown);
    ActionToolBar->addAction(ActionDelete);
    ActionToolBar->addSeparator();
    ActionToolBar->addAction(ActionPreviewTracks);
    ActionToolBar->addAction(ActionSaveTracks);
    setContextMenuPolicy(Qt::NoContextMenu);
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

void MainWindow::CreateStatusBar() {
    // Panel 0 (hints) takes the width the total leaves; panel 1 is as wide as its text.
    StatusHint = new StatusHintPanel(this);
    StatusHint->setObjectName(QStringLiteral("StatusHint"));
    StatusTotalSize = new QLabel(this);
    StatusTotalSize->setObjectName(QStringLiteral("StatusTotalSize"));
    StatusTotalSize->setMinimumWidth(50);
    statusBar()->setAccessibleName(tr("Status bar"));
    statusBar()->addWidget(StatusHint, 1);
    StatusFormat = new QLabel(this);
    StatusFormat->setObjectName(QStringLiteral("StatusFormat"));
    StatusFormat->hide();
    StatusTotalLength = new QLabel(this);
    StatusTotalLength->setObjectName(QStringLiteral("StatusTotalLength"));
    statusBar()->addPermanentWidget(StatusFormat);
    StatusPlayback = new QLabel(this);
    StatusPlayback->setObjectName(QStringLiteral("StatusPlayback"));
    StatusPlayback->hide();
    statusBar()->addPermanentWidget(StatusPlayback);
    statusBar()->addPermanentWidget(StatusTotalLength);
    statusBar()->addPermanentWidget(StatusTotalSize);
}

void MainWindow::ClearStatusHint() {
    StatusHint->SetHint(QString());
}

bool MainWindow::event(QEvent* event) {
    // Status panel 0 shows the long hint of the command under the mouse while automatic hints
    // are on.
    if (event->type() == QEvent::StatusTip) {
        StatusHint->SetHint(StatusAutoHint ? static_cast<QStatusTipEvent*>(event)->tip()
                                           : QString());
        return true;
    }
    // Back from a dialog: its last hint is not about anything in this window.
    if (event->type() == QEvent::WindowActivate)
        ClearStatusHint();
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
    StatusAutoHint = Prefs.StatusTips;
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
        StatusPlayback->setText(tr("Preview unavailable: no sound playback device"));
        StatusPlayback->show();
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
    if (SaveRunning) {
        CloseAfterSave = true;
        if (dlgSaveData && dlgSaveData->isVisible())
            dlgSaveData->reject();
        if (CopyDialog->Joining())
            CopyDialog->CancelAndWait();
    }
    Guarded([this] { OnClose(); });
    event->accept();
}

void MainWindow::EndSession() {
    if (SaveRunning)
        close(); // cancels the join and waits for its end, then closes
    for (QWidget* tried = nullptr; QWidget* modal = QApplication::activeModalWidget();) {
        if (modal == tried)
            break; // it refuses to close
        tried = modal;
        modal->close();
    }
    if (!SaveRunning)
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

void MainWindow::ExitProgram() {
    close();
}
