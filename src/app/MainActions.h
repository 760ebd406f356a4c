#pragma once
// MainActions: the main window's commands as actions, with the menu bar and the tool bar that
// show them. Each action's object name is "Action" followed by its command's name
// ("ActionSaveTracks"); the window connects them to its handlers.

#include <QCoreApplication>
#include <QObject>

#include <array>

class QAction;
class QMainWindow;
class QMenuBar;
class QToolBar;

class MainActions : public QObject {
    // Its texts are the window's, translated as the window's.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
public:
    // In the order of the menus.
    enum class Command {
        New,
        Open,
        PreviewTracks,
        SaveTracks,
        SplitFile,
        Exit,
        MoveUp,
        MoveDown,
        Delete,
        SortByName,
        SortByTime,
        Preferences,
        Contents,
        HomePage,
        About,
    };
    static constexpr int CommandCount = static_cast<int>(Command::About) + 1;

    // Makes the actions, fills the window's menu bar and adds the tool bar to it.
    explicit MainActions(QMainWindow& window);

    QAction* Action(Command command) const { return Actions[static_cast<int>(command)]; }
    QMenuBar* MenuBar() const { return Menus; }
    QToolBar* ToolBar() const { return Tools; }

private:
    void CreateActions();
    void CreateMenus(QMainWindow& window);
    void CreateToolBar(QMainWindow& window);

    std::array<QAction*, CommandCount> Actions{};
    QMenuBar* Menus = nullptr;
    QToolBar* Tools = nullptr;
};
