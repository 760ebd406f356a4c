/*
 * Builds the main window from its action table (commands, menus, tool bar, a track table and two
 * status panels), then creates the process-wide objects. The constructor publishes the window in
 * frmMenu, and FormCreate makes the trace file, the mixer (also published as Mixer), the colour
 * map and the track list. The first showing queues FormShow, which loads the settings, applies the
 * menu style, writes the trace header and opens the command-line files only when a playback device
 * exists. Closing first cancels a running Save All, then FormClose writes the settings and the
 * trace and releases the list and the mixer. The destructor clears the globals that still point at
 * this window.
 */
#include "app/Main.h"

#include "app/BrindleDataModule.h"
#include "app/Vars.h"
#include "join/DlgCopy.h"
#include "platform/ErrorBox.h"
#include "platform/Exception.h"
#include "platform/Hint.h"
#include "settings/Ini.h"
#include "support/About.h"
#include "support/Execute.h"
#include "support/HelpMap.h"
#include "support/HelpSystem.h"
#include "support/Maker.h"
#include "support/OnHelp.h"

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
#include <QTableWidget>
#include <QToolBar>

// Set by the constructor. The destructor clears it only while it still names that window, so
// destroying another window leaves it alone.
TfrmMenu* frmMenu = nullptr;

namespace {

// A command as the action table describes it. The hint is "tool tip|status text".
QAction* MakeAction(QObject* owner, const char* category, const char* caption,
                    const QKeySequence& shortcut, int image, int helpContext, const char* hint) {
    // The action is a child of owner, so it is deleted with it. Category and HelpContext are
    // stored as dynamic properties; an empty shortcut sets none, and a negative image index leaves
    // the action without a picture.
    auto* action = new QAction(QString::fromUtf8(caption), owner);
    action->setProperty("Category", QString::fromUtf8(category));
    action->setProperty("HelpContext", helpContext);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if (image >= 0)
        action->setIcon(ImageListIcon(image));
    SetHint(action, hint);
    return action;
}

} // namespace

// Each listed index maps to a standard icon of the current application style. Any other index,
// such as 2 or 9, yields a null QIcon, so the command shows no picture.
QIcon ImageListIcon(int index) {
    QStyle* style = QApplication::style();
    switch (index) {
    case 0:
        return style->standardIcon(QStyle::SP_DialogOpenButton);
    case 1:
        return style->standardIcon(QStyle::SP_DialogSaveButton);
    case 6:
        return style->standardIcon(QStyle::SP_MediaPlay);
    case 7:
        return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case 10:
        return style->standardIcon(QStyle::SP_FileIcon);
    case 11:
        return style->standardIcon(QStyle::SP_ArrowUp);
    case 12:
        return style->standardIcon(QStyle::SP_ArrowDown);
    case 13:
        return style->standardIcon(QStyle::SP_TrashIcon);
    case 14:
        return style->standardIcon(QStyle::SP_MediaVolume);
    case 15:
        return style->standardIcon(QStyle::SP_DialogHelpButton);
    case 16:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    default:
        return QIcon();
    }
}

// The steps run in this order because the menus and the tool bar place actions that CreateActions
// must already have made. FormCreate runs last, inside the error guard, so the objects it makes
// come after the whole window is built.
TfrmMenu::TfrmMenu(std::vector<std::string> arguments, QWidget* parent)
    : QMainWindow(parent), Arguments(std::move(arguments)) {
    frmMenu = this;
    setWindowTitle(QStringLiteral("Brindle"));
    setProperty("HelpContext", 2);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);
    resize(462, 290);
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateTrackView();
    CreateStatusBar();
    ConnectTrackCommands();
    ConnectOpenCommands();
    ConnectStyleCommands();
    Guarded([this] { FormCreate(); });
}

// FormDestroy runs inside the guard, so its failure cannot escape the destructor. If FormClose
// already ran, Mixer and MixerObject are both null and the comparison still holds, which leaves
// Mixer null.
TfrmMenu::~TfrmMenu() {
    Guarded([this] { FormDestroy(); });
    if (frmMenu == this)
        frmMenu = nullptr;
    if (Mixer == MixerObject.get())
        Mixer = nullptr;
}

// Makes the twelve commands, each with caption, shortcut, picture index, help context and hint.
// Only Exit, About, Home Page, Contents and Save All are connected to handlers here.
void TfrmMenu::CreateActions() {
    ActionNew = MakeAction(this, "File", "&New", {}, 10, 30, "New|Clear the list of WAV files");
    ActionOpen = MakeAction(this, "File", "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O), 0, 31,
                            "Open|Open the WAV file(s)");
    ActionPreviewTracks = MakeAction(this, "File", "Pre&view Tracks...", {}, 6, 35,
                                     "Preview Tracks|Listen to each track");
    ActionSaveTracks = MakeAction(this, "File", "&Save All...", QKeySequence(Qt::CTRL | Qt::Key_S),
                                  1, 32, "Save All|Save the joined WAV files");
    ActionExit = MakeAction(this, "File", "E&xit", {}, -1, 34, "Exit|Terminate Brindle");
    ActionMoveUp = MakeAction(this, "Edit", "Move &Up", QKeySequence(Qt::CTRL | Qt::Key_Up), 11, 36,
                              "Move Up|Move selected file up the list");
    ActionMoveDown = MakeAction(this, "Edit", "&Move Down", QKeySequence(Qt::CTRL | Qt::Key_Down),
                                12, 36, "Move Down|Move the selected file down the list");
    ActionDelete = MakeAction(this, "Edit", "&Remove", QKeySequence(Qt::Key_Delete), 13, 36,
                              "Remove|Remove the selected file from the list");
    ActionPreferences = MakeAction(this, "Options", "&Preferences...", {}, 7, 44,
                                   "Preferences|Set preferred options");
    ActionContents = MakeAction(this, "Help", "&Contents and Index", {}, 15, 0,
                                "Help Contents|Display the on-line help");
    ActionHomePage = MakeAction(this, "Help", "Harrowgate &Software Home Page", {}, -1, 0, "");
    ActionAbout = MakeAction(this, "Help", "&About...", {}, 16, 2,
                             "About|Brindle Version number, web site etc.");
    ActionSaveTracks->setEnabled(false);
    ActionPreviewTracks->setEnabled(false);

    // Each handler is wrapped by Guard, so an exception raised by a command goes to the error
    // guard and does not leave the Qt slot.
    connect(ActionExit, &QAction::triggered, this, Guard([this] { ActionExitExecute(); }));
    connect(ActionAbout, &QAction::triggered, this, Guard([this] { ActionAboutExecute(); }));
    connect(ActionHomePage, &QAction::triggered, this, Guard([this] { ActionHomePageExecute(); }));
    connect(ActionContents, &QAction::triggered, this, Guard([this] { ActionContentsExecute(); }));
    connect(ActionSaveTracks, &QAction::triggered, this,
            Guard([this] { ActionSaveTracksExecute(); }));
}

// The same QAction objects go into both the menus and the tool bar, so enabling or disabling a
// command changes it everywhere it appears. Tool tips are switched on for each menu so that the
// tool-tip part of every hint also shows over menu items.
void TfrmMenu::CreateMenus() {
    ActionMainMenuBar = menuBar();
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    ActionMainMenuBar->setFont(tahoma);
    QMenu* file = ActionMainMenuBar->addMenu(QStringLiteral("&File"));
    file->addAction(ActionNew);
    file->addAction(ActionOpen);
    file->addSeparator();
    file->addAction(ActionPreviewTracks);
    file->addAction(ActionSaveTracks);
    file->addSeparator();
    file->addAction(ActionExit);
    QMenu* edit = ActionMainMenuBar->addMenu(QStringLiteral("&Edit"));
    edit->addAction(ActionMoveUp);
    edit->addAction(ActionMoveDown);
    edit->addAction(ActionDelete);
    QMenu* options = ActionMainMenuBar->addMenu(QStringLiteral("&Options"));
    options->addAction(ActionPreferences);
    QMenu* help = ActionMainMenuBar->addMenu(QStringLiteral("&Help"));
    help->addAction(ActionContents);
    help->addAction(ActionHomePage);
    help->addAction(ActionAbout);
    for (QMenu* menu : {file, edit, options, help})
        menu->setToolTipsVisible(true);
}

// The tool bar is fixed in place: it cannot be moved or floated, and its toggle entry is hidden.
// The window's context menu is also switched off, so nothing can hide the tool bar.
void TfrmMenu::CreateToolBar() {
    ActionToolBar = addToolBar(QStringLiteral("ActionToolBar"));
    ActionToolBar->setObjectName(QStringLiteral("ActionToolBar"));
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

// A read-only table with five columns (Title, Size, Length, Start and End) and no row numbers,
// where one whole row is selected at a time. It takes focus only by a mouse click, never by Tab.
void TfrmMenu::CreateTrackView() {
    lstTracks = new QTableWidget(0, 5, this);
    lstTracks->setObjectName(QStringLiteral("lstTracks"));
    lstTracks->setProperty("HelpContext", 2);
    lstTracks->setHorizontalHeaderLabels({QStringLiteral("Title"), QStringLiteral("Size"),
                                          QStringLiteral("Length"), QStringLiteral("Start"),
                                          QStringLiteral("End")});
    // Widths are in pixels, indexed by column: Title and Size get 150 each, and Length, Start and
    // End get 50 each. Size is right-aligned because it is a number.
    const int widths[] = {150, 150, 50, 50, 50};
    for (int column = 0; column < 5; ++column)
        lstTracks->setColumnWidth(column, widths[column]);
    lstTracks->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int column : {0, 2, 3, 4})
        lstTracks->horizontalHeaderItem(column)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lstTracks->verticalHeader()->setVisible(false);
    lstTracks->horizontalHeader()->setHighlightSections(false);
    lstTracks->horizontalHeader()->setStretchLastSection(false);
    lstTracks->setShowGrid(true);
    lstTracks->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstTracks->setSelectionMode(QAbstractItemView::SingleSelection);
    lstTracks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstTracks->setTabKeyNavigation(false);
    lstTracks->setFocusPolicy(Qt::ClickFocus);
    lstTracks->setWordWrap(false);
    setCentralWidget(lstTracks);
}

// Panel 0 has a fixed width of 300 pixels for hints. Panel 1 gets stretch factor 1, so it takes
// the rest of the bar's width, never less than 50 pixels.
void TfrmMenu::CreateStatusBar() {
    StatusPanel0 = new QLabel(this);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setFixedWidth(300);
    StatusPanel1 = new QLabel(this);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setMinimumWidth(50);
    statusBar()->addWidget(StatusPanel0);
    statusBar()->addWidget(StatusPanel1, 1);
}

bool TfrmMenu::event(QEvent* event) {
    // Status panel 0 shows the long hint of the command under the mouse while automatic hints
    // are on.
    if (event->type() == QEvent::StatusTip) {
        if (StatusAutoHint)
            StatusPanel0->setText(static_cast<QStatusTipEvent*>(event)->tip());
        // The tip is consumed even when automatic hints are off, so QMainWindow's own status-bar
        // message never shows it.
        return true;
    }
    return QMainWindow::event(event);
}

void TfrmMenu::FormCreate() {
    // The help "file" is the folder of help pages found beside the program or in its share
    // folder; F1 and the contents command end in the help handler.
    ApplicationHelpFile = LocateHelpFolder(QCoreApplication::applicationDirPath().toStdString());
    HTMLHelp().TopicName = HelpTopicName;
    SetApplicationHelpEvent([](uint16_t command, int32_t data, bool& callHelp) {
        return HTMLHelp().HandleHelp(command, data, callHelp);
    });
    InstallHelpKeys();
    // Trace, mixer, colour map and track list are made here. Mixer is a non-owning global alias of
    // MixerObject, valid only while the window holds it.
    TraceFile = std::make_unique<TTraceFile>("BrindleTrace.txt");
    MixerObject = std::make_unique<TWaveMixer>();
    Mixer = MixerObject.get();
    CreateColorMap();
    // Tracks() dereferences this pointer, so Tracks() must not be called before FormCreate has run
    // or after FormClose has reset the list.
    TrackList = std::make_unique<TTrackList>();
}

// Shown makes the queued FormShow run for the first showing only; later show events only run the
// base handler.
void TfrmMenu::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (Shown)
        return;
    Shown = true;
    // The first showing's steps run once the window is on screen, so that an error box raised
    // by them stands over it.
    QMetaObject::invokeMethod(
        this, [this] { Guarded([this] { FormShow(); }); }, Qt::QueuedConnection);
}

void TfrmMenu::FormShow() {
    // The settings are loaded first, and the menu style and the hint switch are applied after
    // that.
    LoadSettings();
    ApplyMenuStyle();
    StatusAutoHint = StatusTips;
    // A window closed before its first showing came round has no trace left to write to.
    if (TraceFile) {
        TraceFile->WriteLn("Brindle");
        TraceFile->WriteLn("Version " + KorrData->VersionText());
        TraceFile->WriteSeparator();
    }
    // Without a playback device the program runs on without playback; the command-line files
    // are then not opened either.
    Mixer->RefreshDevices();
    // The exception leaves FormShow here, so the two steps below are skipped. The guard around the
    // queued call in showEvent receives it.
    if (Mixer->Devices.empty())
        throw ESoundCardError("Soundcard playback device not found");
    KorrData->PlaybackDevice = Mixer->DeviceByName(KorrData->PlaybackName);
    OpenCommandLineFiles();
}

void TfrmMenu::closeEvent(QCloseEvent* event) {
    // Save All reads the files and writes the output on its worker: the command is cancelled
    // and its join waited for, so that the window closes (settings and trace written) only
    // once nothing is joined any more. The command then ends without a word of that cancel.
    if (SaveRunning) {
        CloseAfterSave = true;
        // Rejecting the dialog ends its modal loop as a cancel.
        if (dlgSaveData && dlgSaveData->isVisible())
            dlgSaveData->reject();
        if (DlgCopyWave && DlgCopyWave->Joining())
            DlgCopyWave->CancelAndWait();
    }
    Guarded([this] { FormClose(); });
    // The close is always accepted; no path here keeps the window open.
    event->accept();
}

void TfrmMenu::FormClose() {
    // Neither a failed settings write nor a trace that cannot be written stops the closing.
    Guarded([] { SaveSettings(); });
    Guarded([this] {
        // The trace is moved out of TraceFile before Close is called, so TraceFile is null from
        // here on even if Close throws. FormShow checks for this and skips its trace lines.
        const std::unique_ptr<TTraceFile> trace = std::move(TraceFile);
        if (trace)
            trace->Close();
    });
    TrackList.reset();
    // Mixer is cleared before MixerObject is reset, so the global never points at a destroyed
    // mixer.
    Mixer = nullptr;
    MixerObject.reset();
}

void TfrmMenu::FormDestroy() {
    // XPColorMap, made in FormCreate, is released only when the window is destroyed, not when it
    // closes.
    XPColorMap.reset();
}

void TfrmMenu::ActionContentsExecute() {
    HTMLHelp().ShowContents();
}

void TfrmMenu::ActionAboutExecute() {
    // The box is shown modally only if it exists; otherwise the command does nothing.
    if (AboutBox)
        AboutBox->exec();
}

void TfrmMenu::ActionHomePageExecute() {
    ShellOpen(this, MakerHomePage);
}

void TfrmMenu::ActionExitExecute() {
    // close() goes through closeEvent, so Exit gets the same cancelling of a save and the same
    // settings write as closing the window.
    close();
}
