// The main window as built: menus, tool bar, actions, the list view and the status bar.

#include "app/Main.h"
#include "shared/BrindleDataModule.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QTableWidget>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct MainWindowFixture : ::testing::Test {
    MainWindowFixture() {
        window = std::make_unique<TfrmMenu>();
        data = std::make_unique<TKorrData>();
        KorrData = data.get();
    }
    ~MainWindowFixture() override {
        window.reset();
        KorrData = nullptr;
    }
    std::unique_ptr<TfrmMenu> window;
    std::unique_ptr<TKorrData> data;
};

QStringList Texts(const QList<QAction*>& actions) {
    QStringList texts;
    for (QAction* a : actions)
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

} // namespace

TEST_F(MainWindowFixture, CaptionSizeAndHelpContext) {
    EXPECT_EQ(window->windowTitle(), "Brindle");
    EXPECT_EQ(window->size(), QSize(462, 290));
    EXPECT_EQ(window->property("HelpContext").toInt(), 2);
    EXPECT_EQ(window->lstTracks->property("HelpContext").toInt(), 2);
}

TEST_F(MainWindowFixture, MenusHoldTheCommandsInOrder) {
    const QList<QAction*> menus = window->ActionMainMenuBar->actions();
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(Texts(menus), (QStringList{"&File", "&Edit", "&Options", "&Help"}));
    EXPECT_EQ(
        Texts(menus[0]->menu()->actions()),
        (QStringList{"&New", "&Open...", "-", "Pre&view Tracks...", "&Save All...", "-", "E&xit"}));
    EXPECT_EQ(Texts(menus[1]->menu()->actions()),
              (QStringList{"Move &Up", "&Move Down", "&Remove"}));
    EXPECT_EQ(Texts(menus[2]->menu()->actions()), (QStringList{"&Preferences..."}));
    EXPECT_EQ(Texts(menus[3]->menu()->actions()),
              (QStringList{"&Contents and Index", "Harrowgate &Software Home Page", "&About..."}));
}

TEST_F(MainWindowFixture, ToolBarOrder) {
    EXPECT_EQ(Texts(window->ActionToolBar->actions()),
              (QStringList{"&New", "&Open...", "-", "Move &Up", "&Move Down", "&Remove", "-",
                           "Pre&view Tracks...", "&Save All..."}));
    EXPECT_EQ(window->ActionToolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_FALSE(window->ActionToolBar->toggleViewAction()->isVisible());
}

TEST_F(MainWindowFixture, ActionsCarryTheirShortcutsHintsAndHelpContexts) {
    struct Row {
        QAction* action;
        const char* shortcut;
        const char* toolTip;
        const char* statusTip;
        int helpContext;
        bool hasIcon;
    } rows[] = {
        {window->ActionNew, "", "New", "Clear the list of WAV files", 30, true},
        {window->ActionOpen, "Ctrl+O", "Open", "Open the WAV file(s)", 31, true},
        {window->ActionPreviewTracks, "", "Preview Tracks", "Listen to each track", 35, true},
        {window->ActionSaveTracks, "Ctrl+S", "Save All", "Save the joined WAV files", 32, true},
        {window->ActionExit, "", "Exit", "Terminate Brindle", 34, false},
        {window->ActionMoveUp, "Ctrl+Up", "Move Up", "Move selected file up the list", 36, true},
        {window->ActionMoveDown, "Ctrl+Down", "Move Down", "Move the selected file down the list",
         36, true},
        {window->ActionDelete, "Del", "Remove", "Remove the selected file from the list", 36, true},
        {window->ActionPreferences, "", "Preferences", "Set preferred options", 44, true},
        {window->ActionContents, "", "Help Contents", "Display the on-line help", 0, true},
        {window->ActionAbout, "", "About", "Brindle Version number, web site etc.", 2, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.action->text().toStdString());
        EXPECT_EQ(r.action->shortcut().toString(), r.shortcut);
        EXPECT_EQ(r.action->toolTip(), r.toolTip);
        EXPECT_EQ(r.action->statusTip(), r.statusTip);
        EXPECT_EQ(r.action->property("HelpContext").toInt(), r.helpContext);
        EXPECT_EQ(!r.action->icon().isNull(), r.hasIcon);
    }
    EXPECT_EQ(window->ActionHomePage->statusTip(), "");
}

TEST_F(MainWindowFixture, SaveAndPreviewStartDisabled) {
    EXPECT_FALSE(window->ActionSaveTracks->isEnabled());
    EXPECT_FALSE(window->ActionPreviewTracks->isEnabled());
    for (QAction* a : {window->ActionOpen, window->ActionExit, window->ActionPreferences,
                       window->ActionContents, window->ActionHomePage, window->ActionAbout})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
}

TEST_F(MainWindowFixture, TrackViewColumnsAndStatusPanels) {
    QTableWidget* view = window->lstTracks;
    ASSERT_EQ(view->columnCount(), 5);
    const char* captions[] = {"Title", "Size", "Length", "Start", "End"};
    const int widths[] = {150, 150, 50, 50, 50};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(view->horizontalHeaderItem(c)->text(), captions[c]);
        EXPECT_EQ(view->columnWidth(c), widths[c]);
    }
    EXPECT_TRUE(view->horizontalHeaderItem(1)->textAlignment() & Qt::AlignRight);
    EXPECT_EQ(view->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(view->showGrid());
    EXPECT_EQ(window->StatusPanel0->width(), 300);
}

TEST_F(MainWindowFixture, StatusPanelShowsTheLongHint) {
    window->show();
    QStatusTipEvent tip(window->ActionOpen->statusTip());
    QApplication::sendEvent(window.get(), &tip);
    EXPECT_EQ(window->StatusPanel0->text(), "Open the WAV file(s)");
}

TEST_F(MainWindowFixture, ExitClosesTheWindow) {
    window->show();
    ASSERT_TRUE(window->isVisible());
    window->ActionExit->trigger();
    EXPECT_FALSE(window->isVisible());
}
