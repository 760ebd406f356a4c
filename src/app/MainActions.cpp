/*
 * Builds the main window's commands, menus and tool bar for a QMainWindow, as a QObject child of
 * that window. Every action is stored in Actions at the index of its Command value. The
 * construction order is fixed: the actions come first, then the menus and the tool bar, which only
 * place actions that already exist. Every action, menu, menu bar and tool bar gets an object name
 * so that findChild can find it; the benches look up ActionMoveDown and ActionSaveTracks this way.
 */
#include "app/MainActions.h"

#include "gui/CommandIcon.h"
#include "gui/Help.h"
#include "gui/WidgetHints.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace {

// A command as the action table describes it. The hint is "tool tip|status text".
QAction* MakeAction(QObject* owner, const char* name, const char* category, const QString& caption,
                    const QKeySequence& shortcut, const QIcon& icon, const char* helpTopic,
                    const QString& hint) {
    // The action is owned by owner, here the MainActions object, so it lives as long as the
    // window. The object name is what findChild searches for. A null helpTopic sets no help topic,
    // and a null icon is set as given, which shows no picture.
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("Category", QString::fromUtf8(category));
    if (helpTopic)
        SetHelpTopic(action, QString::fromLatin1(helpTopic));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    action->setIcon(icon);
    SetHint(action, hint);
    return action;
}

} // namespace

MainActions::MainActions(QMainWindow& window) : QObject(&window) {
    setObjectName(QStringLiteral("MainActions"));
    CreateActions();
    CreateMenus(window);
    CreateToolBar(window);
}

void MainActions::CreateActions() {
    // make stores each action at Actions[int(command)]. A second call for the same Command would
    // replace the stored pointer, while the earlier action would stay a child of this object.
    const auto make = [this](Command command, auto&&... arguments) {
        Actions[static_cast<int>(command)] = MakeAction(this, arguments...);
    };
    using enum Command;
    // Captions and hints go through tr so that a loaded translation replaces them. Each hint is
    // translated whole, with the tool tip and the status text on either side of the bar.
    make(New, "ActionNew", "File", tr("&New"), QKeySequence(),
         CommandIcon("document-new", QStyle::SP_FileIcon), HelpTopic::New,
         tr("New|Clear the list of WAV files"));
    make(Open, "ActionOpen", "File", tr("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O),
         CommandIcon("document-open", QStyle::SP_DialogOpenButton), HelpTopic::Open,
         tr("Open|Open the WAV file(s)"));
    make(PreviewTracks, "ActionPreviewTracks", "File", tr("Pre&view Tracks..."), QKeySequence(),
         CommandIcon("media-playback-start", QStyle::SP_MediaPlay), HelpTopic::PreviewTracks,
         tr("Preview Tracks|Listen to each track"));
    make(SaveTracks, "ActionSaveTracks", "File", tr("&Save All..."),
         QKeySequence(Qt::CTRL | Qt::Key_S),
         CommandIcon("document-save", QStyle::SP_DialogSaveButton), HelpTopic::SaveTracks,
         tr("Save All|Save the joined WAV files"));
    // Split a File, Exit, both sort commands and the Home Page get an empty QIcon, so they show
    // only their caption in the menus.
    make(SplitFile, "ActionSplitFile", "File", tr("Spli&t a File..."), QKeySequence(), QIcon(),
         HelpTopic::Split,
         tr("Split a File|Split a WAV file into pieces at its markers, its "
            "CUE sheet or set times"));
    make(Exit, "ActionExit", "File", tr("E&xit"), QKeySequence(), QIcon(), HelpTopic::Exit,
         tr("Exit|Terminate Brindle"));
    make(MoveUp, "ActionMoveUp", "Edit", tr("Move &Up"), QKeySequence(Qt::CTRL | Qt::Key_Up),
         CommandIcon("go-up", QStyle::SP_ArrowUp), HelpTopic::Edit,
         tr("Move Up|Move selected file up the list"));
    make(MoveDown, "ActionMoveDown", "Edit", tr("&Move Down"),
         QKeySequence(Qt::CTRL | Qt::Key_Down), CommandIcon("go-down", QStyle::SP_ArrowDown),
         HelpTopic::Edit, tr("Move Down|Move the selected file down the list"));
    make(Delete, "ActionDelete", "Edit", tr("&Remove"), QKeySequence(Qt::Key_Delete),
         CommandIcon("list-remove", QStyle::SP_TrashIcon), HelpTopic::Edit,
         tr("Remove|Remove the selected file from the list"));
    make(SortByName, "ActionSortByName", "Edit", tr("Sort by &Name"), QKeySequence(), QIcon(),
         HelpTopic::Edit, tr("Sort by Name|Sort the files by name, take2 before take10"));
    make(SortByTime, "ActionSortByTime", "Edit", tr("Sort by Recording &Time"), QKeySequence(),
         QIcon(), HelpTopic::Edit,
         tr("Sort by Recording Time|Sort the files by the time they were recorded"));
    make(Preferences, "ActionPreferences", "Options", tr("&Preferences..."), QKeySequence(),
         CommandIcon("preferences-system", QStyle::SP_FileDialogDetailedView),
         HelpTopic::PreferencesDirectories, tr("Preferences|Set preferred options"));
    // Contents and the Home Page pass a null help topic, so MakeAction sets none on them.
    make(Contents, "ActionContents", "Help", tr("&Contents and Index"), QKeySequence(),
         CommandIcon("help-contents", QStyle::SP_MessageBoxQuestion), nullptr,
         tr("Help Contents|Display the on-line help"));
    make(HomePage, "ActionHomePage", "Help", tr("Harrowgate &Software Home Page"), QKeySequence(),
         QIcon(), nullptr, QString());
    make(About, "ActionAbout", "Help", tr("&About..."), QKeySequence(),
         CommandIcon("help-about", QStyle::SP_MessageBoxInformation), HelpTopic::Overview,
         tr("About|Brindle Version number, web site etc."));
    // Its picture is a play sign, but it opens the player rather than playing.
    Action(PreviewTracks)
        ->setToolTip(tr("Preview Tracks: opens the player to listen to each track"));
    // Save All and Preview start disabled; the same objects sit in the menu and the tool bar, so
    // both show them greyed out.
    Action(SaveTracks)->setEnabled(false);
    Action(PreviewTracks)->setEnabled(false);
}

void MainActions::CreateMenus(QMainWindow& window) {
    using enum Command;
    Menus = window.menuBar();
    Menus->setObjectName(QStringLiteral("ActionMainMenuBar"));
    Menus->setAccessibleName(tr("Menu bar"));
    QAction* const separator = nullptr;
    // Inside each list a null entry stands for a separator, so the lists read in the order the
    // menu shows them. Tool tips are turned on per menu so that the hint of the item under the
    // mouse appears.
    const auto addMenu = [this](const char* name, const QString& title,
                                std::initializer_list<QAction*> actions) {
        QMenu* menu = Menus->addMenu(title);
        menu->setObjectName(QString::fromLatin1(name));
        menu->setToolTipsVisible(true);
        for (QAction* action : actions) {
            if (action)
                menu->addAction(action);
            else
                menu->addSeparator();
        }
    };
    addMenu("MenuFile", tr("&File"),
            {Action(New), Action(Open), separator, Action(PreviewTracks), Action(SaveTracks),
             Action(SplitFile), separator, Action(Exit)});
    addMenu("MenuEdit", tr("&Edit"),
            {Action(MoveUp), Action(MoveDown), Action(Delete), separator, Action(SortByName),
             Action(SortByTime)});
    addMenu("MenuOptions", tr("&Options"), {Action(Preferences)});
    addMenu("MenuHelp", tr("&Help"), {Action(Contents), Action(HomePage), Action(About)});
}

void MainActions::CreateToolBar(QMainWindow& window) {
    using enum Command;
    // Its title is what a screen reader calls it.
    Tools = window.addToolBar(tr("Tool bar"));
    Tools->setObjectName(QStringLiteral("ActionToolBar"));
    Tools->setAccessibleName(tr("Tool bar"));
    // The tool bar is pinned: it is neither movable nor floatable, and its toggle action is
    // hidden, so no context menu can hide it.
    Tools->setMovable(false);
    Tools->setFloatable(false);
    Tools->toggleViewAction()->setVisible(false);
    Tools->setToolButtonStyle(Qt::ToolButtonIconOnly);
    QAction* const separator = nullptr;
    // This uses the same null-as-separator list as the menus. Split, Exit, the sort commands,
    // Preferences and the Help commands appear only in the menus.
    for (QAction* action : {Action(New), Action(Open), separator, Action(MoveUp), Action(MoveDown),
                            Action(Delete), separator, Action(PreviewTracks), Action(SaveTracks)}) {
        if (action)
            Tools->addAction(action);
        else
            Tools->addSeparator();
    }
}
