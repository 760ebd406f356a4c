// The main window as built: menus, tool bar, actions, the list view and the status bar.

#include "app/MainWindow.h"
#include "app/StatusHintPanel.h"
#include "app/TrackView.h"
#include "gui/Help.h"
#include "gui/PreferencesDialog.h"

#include "GuiTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QTableView>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>

using testing_support::Child;

namespace {

// Each test gets a new window built with the shared test services; prefs lives in the fixture, so
// a test can change it while the window is alive, as the dialog test does.
struct MainWindowFixture : ::testing::Test {
    MainWindowFixture() {
        // A desktop's sound output: the status bar has no note of a missing one.
        testing_support::UseTestSoundCard();
        window = std::make_unique<MainWindow>(prefs, std::vector<std::string>{},
                                              testing_support::TestServices());
    }
    // The window goes first, while the prefs it was given still exist.
    ~MainWindowFixture() override { window.reset(); }
    Preferences prefs;
    std::unique_ptr<MainWindow> window;
};

// Gives one text per action and "-" for each separator, so a menu's order, separators included,
// compares as one list; for example New, a separator and Exit give "&New", "-", "E&xit".
QStringList Texts(const QList<QAction*>& actions) {
    QStringList texts;
    for (QAction* a : actions)
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

} // namespace

TEST_F(MainWindowFixture, CaptionSizeAndHelpTopic) {
    EXPECT_EQ(window->windowTitle(), "Brindle");
    EXPECT_EQ(window->size(), QSize(462, 290));
    // The design's size is also the least the window can be made.
    window->show();
    // Asking for 70 by 146 leaves the window at 462 by 290.
    window->resize(70, 146);
    EXPECT_EQ(window->size(), QSize(462, 290));
    // The window and its track list both name "Overview" as their own help topic.
    EXPECT_EQ(OwnHelpTopic(window.get()), "Overview");
    EXPECT_EQ(OwnHelpTopic(Child<TrackView>(*window, "lstTracks")), "Overview");
}

TEST_F(MainWindowFixture, MenusHoldTheCommandsInOrder) {
    const QList<QAction*> menus = window->menuBar()->actions();
    // Exactly four top-level menus; each menu's items are then compared in full order, with
    // separators shown as "-".
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(Texts(menus), (QStringList{"&File", "&Edit", "&Options", "&Help"}));
    EXPECT_EQ(Texts(menus[0]->menu()->actions()),
              (QStringList{"&New", "&Open...", "-", "Pre&view Tracks...", "&Save All...",
                           "Spli&t a File...", "-", "E&xit"}));
    EXPECT_EQ(Texts(menus[1]->menu()->actions()),
              (QStringList{"Move &Up", "&Move Down", "&Remove", "-", "Sort by &Name",
                           "Sort by Recording &Time"}));
    EXPECT_EQ(Texts(menus[2]->menu()->actions()), (QStringList{"&Preferences..."}));
    EXPECT_EQ(Texts(menus[3]->menu()->actions()),
              (QStringList{"&Contents and Index", "Harrowgate &Software Home Page", "&About..."}));
}

TEST_F(MainWindowFixture, ToolBarOrder) {
    EXPECT_EQ(Texts(Child<QToolBar>(*window, "ActionToolBar")->actions()),
              (QStringList{"&New", "&Open...", "-", "Move &Up", "&Move Down", "&Remove", "-",
                           "Pre&view Tracks...", "&Save All..."}));
    // The tool bar shows icons only.
    EXPECT_EQ(Child<QToolBar>(*window, "ActionToolBar")->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // A hidden toggle action keeps the tool bar out of the context menu that would let the user
    // switch it off.
    EXPECT_FALSE(Child<QToolBar>(*window, "ActionToolBar")->toggleViewAction()->isVisible());
}

TEST_F(MainWindowFixture, ActionsCarryTheirShortcutsHintsAndHelpTopics) {
    // One row per command: the shortcut in QKeySequence text form (empty when there is none), the
    // tool tip, the status tip, the help topic, and whether an icon is set.
    struct Row {
        QAction* action;
        const char* shortcut;
        const char* toolTip;
        const char* statusTip;
        const char* helpTopic;
        bool hasIcon;
    } rows[] = {
        {Child<QAction>(*window, "ActionNew"), "", "New", "Clear the list of WAV files", "New",
         true},
        {Child<QAction>(*window, "ActionOpen"), "Ctrl+O", "Open", "Open the WAV file(s)", "Open",
         true},
        {Child<QAction>(*window, "ActionPreviewTracks"), "",
         "Preview Tracks: opens the player to listen to each track", "Listen to each track",
         "PreviewTracks", true},
        {Child<QAction>(*window, "ActionSaveTracks"), "Ctrl+S", "Save All",
         "Save the joined WAV files", "SaveTracks", true},
        {Child<QAction>(*window, "ActionExit"), "", "Exit", "Terminate Brindle", "Exit", false},
        {Child<QAction>(*window, "ActionMoveUp"), "Ctrl+Up", "Move Up",
         "Move selected file up the list", "Edit", true},
        {Child<QAction>(*window, "ActionMoveDown"), "Ctrl+Down", "Move Down",
         "Move the selected file down the list", "Edit", true},
        {Child<QAction>(*window, "ActionDelete"), "Del", "Remove",
         "Remove the selected file from the list", "Edit", true},
        {Child<QAction>(*window, "ActionSortByName"), "", "Sort by Name",
         "Sort the files by name, take2 before take10", "Edit", false},
        {Child<QAction>(*window, "ActionSortByTime"), "", "Sort by Recording Time",
         "Sort the files by the time they were recorded", "Edit", false},
        {Child<QAction>(*window, "ActionPreferences"), "", "Preferences", "Set preferred options",
         "PreferencesDirectories", true},
        {Child<QAction>(*window, "ActionContents"), "", "Help Contents", "Display the on-line help",
         "", true},
        {Child<QAction>(*window, "ActionAbout"), "", "About",
         "Brindle Version number, web site etc.", "Overview", true},
    };
    for (const Row& r : rows) {
        // Names the command in any failure inside the loop.
        SCOPED_TRACE(r.action->text().toStdString());
        EXPECT_EQ(r.action->shortcut().toString(), r.shortcut);
        EXPECT_EQ(r.action->toolTip(), r.toolTip);
        EXPECT_EQ(r.action->statusTip(), r.statusTip);
        EXPECT_EQ(OwnHelpTopic(r.action), r.helpTopic);
        // Only presence is compared; Exit and the two sort commands are expected to have no icon.
        EXPECT_EQ(!r.action->icon().isNull(), r.hasIcon);
    }
    // Home Page is checked apart from the table, only for having no status tip.
    EXPECT_EQ(Child<QAction>(*window, "ActionHomePage")->statusTip(), "");
}

TEST_F(MainWindowFixture, CommandPicturesShowAndLookDisabledWhenDisabled) {
    // How much a picture covers: the sum of its pixels' opacity.
    const auto cover = [](const QIcon& icon, QIcon::Mode mode) {
        const QImage image =
            icon.pixmap(QSize(22, 22), mode).toImage().convertToFormat(QImage::Format_ARGB32);
        qint64 sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += qAlpha(image.pixel(x, y));
        return sum;
    };
    for (QAction* action :
         {Child<QAction>(*window, "ActionNew"), Child<QAction>(*window, "ActionOpen"),
          Child<QAction>(*window, "ActionPreviewTracks"),
          Child<QAction>(*window, "ActionSaveTracks"), Child<QAction>(*window, "ActionMoveUp"),
          Child<QAction>(*window, "ActionMoveDown"), Child<QAction>(*window, "ActionDelete"),
          Child<QAction>(*window, "ActionPreferences"), Child<QAction>(*window, "ActionContents"),
          Child<QAction>(*window, "ActionAbout")}) {
        const std::string name = action->text().toStdString();
        const qint64 normal = cover(action->icon(), QIcon::Normal);
        // A blank icon would give 0.
        EXPECT_GT(normal, 0) << name << ": a picture, not a blank";
        // The disabled picture must cover less than three quarters of the normal one; with a
        // normal cover of 40,000 the disabled one must be below 30,000 (integer arithmetic).
        EXPECT_LT(cover(action->icon(), QIcon::Disabled), normal * 3 / 4)
            << name << ": faded when disabled";
    }
}

TEST_F(MainWindowFixture, SaveAndPreviewStartDisabled) {
    // With no tracks loaded, Save and Preview start off, while the commands listed below are on
    // from the start.
    EXPECT_FALSE(Child<QAction>(*window, "ActionSaveTracks")->isEnabled());
    EXPECT_FALSE(Child<QAction>(*window, "ActionPreviewTracks")->isEnabled());
    for (QAction* a :
         {Child<QAction>(*window, "ActionOpen"), Child<QAction>(*window, "ActionExit"),
          Child<QAction>(*window, "ActionPreferences"), Child<QAction>(*window, "ActionContents"),
          Child<QAction>(*window, "ActionHomePage"), Child<QAction>(*window, "ActionAbout")})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
}

TEST_F(MainWindowFixture, TrackViewColumnsAndStatusPanels) {
    QTableView* view = Child<TrackView>(*window, "lstTracks");
    ASSERT_EQ(view->model()->columnCount(), 5);
    const char* captions[] = {"Title", "Size", "Length", "Start", "End"};
    for (int c = 0; c < 5; ++c) {
        // Header data comes back as a QVariant, compared against the plain caption.
        EXPECT_EQ(view->model()->headerData(c, Qt::Horizontal), captions[c]);
        // Nobody has set a width: each column follows its contents.
        EXPECT_EQ(Child<TrackView>(*window, "lstTracks")->StoredColumnWidth(c), -1);
    }
    // Alignment is tested as a bit mask, since the value may also carry vertical alignment flags.
    EXPECT_TRUE(view->model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt() &
                Qt::AlignRight);
    EXPECT_EQ(view->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(view->showGrid());
}

TEST_F(MainWindowFixture, StatusPanelShowsTheLongHintInTheWidthTheTotalLeaves) {
    window->show();
    // Events are processed after resizing so the layout has applied before any geometry is read.
    window->resize(700, 290);
    QApplication::processEvents();
    // Sends a status tip event to the window, as a hovered action would, and expects the hint
    // panel to show its text.
    const auto tip = [this](const QString& text) {
        QStatusTipEvent event(text);
        QApplication::sendEvent(window.get(), &event);
    };
    tip(Child<QAction>(*window, "ActionOpen")->statusTip());
    EXPECT_EQ(Child<StatusHintPanel>(*window, "StatusHint")->text(), "Open the WAV file(s)");

    // Panel 0 reaches up to the total, which keeps its whole text, at any window width.
    Child<QLabel>(*window, "StatusTotalSize")->setText(QStringLiteral("Total Size: 1234567 KB"));
    for (int width : {462, 700}) {
        window->resize(width, 290);
        QApplication::processEvents();
        const QRect hints = Child<StatusHintPanel>(*window, "StatusHint")->geometry();
        const QRect total = Child<QLabel>(*window, "StatusTotalSize")->geometry();
        // At 462 pixels the bound is 0; at 700 the hint panel must be wider than 300 × 238 / 700 =
        // 102 pixels.
        EXPECT_GT(hints.width(), 300 * (width - 462) / 700) << width;
        // The hint panel ends at or before the start of the total, the total is at least its size
        // hint so the long total is never cropped, and the gap between the two is 1 to 39 pixels.
        EXPECT_LE(hints.right(), total.left()) << width;
        EXPECT_GE(total.right() - total.left() + 1,
                  Child<QLabel>(*window, "StatusTotalSize")->sizeHint().width());
        EXPECT_GT(total.left() - hints.right(), 0) << width;
        EXPECT_LT(total.left() - hints.right(), 40) << "no unused room between them, " << width;
    }

    // A hint longer than the panel ends in an ellipsis instead of being cut mid-word; the
    // whole hint is kept.
    const QString longHint = QStringLiteral("Look for the recordings in the same directory as "
                                            "before, and then once more in that same directory");
    tip(longHint);
    // Hint() keeps the full text while text() is the shortened form, which ends in U+2026 and fits
    // within the panel's contents width.
    EXPECT_EQ(Child<StatusHintPanel>(*window, "StatusHint")->Hint(), longHint);
    EXPECT_TRUE(Child<StatusHintPanel>(*window, "StatusHint")->text().endsWith(QChar(0x2026)))
        << Child<StatusHintPanel>(*window, "StatusHint")->text().toStdString();
    EXPECT_LE(Child<StatusHintPanel>(*window, "StatusHint")
                  ->fontMetrics()
                  .horizontalAdvance(Child<StatusHintPanel>(*window, "StatusHint")->text()),
              Child<StatusHintPanel>(*window, "StatusHint")->contentsRect().width());

    // The pointer on a tool bar button shows its hint; leaving the button clears it.
    QWidget* open = Child<QToolBar>(*window, "ActionToolBar")
                        ->widgetForAction(Child<QAction>(*window, "ActionOpen"));
    ASSERT_NE(open, nullptr);
    // An enter event on the Open tool button must show the action's status tip, and a Leave event
    // must clear it.
    QEnterEvent enter(QPointF(2, 2), open->mapToGlobal(QPointF(2, 2)),
                      open->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(open, &enter);
    EXPECT_EQ(Child<StatusHintPanel>(*window, "StatusHint")->text(), "Open the WAV file(s)");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(open, &leave);
    EXPECT_EQ(Child<StatusHintPanel>(*window, "StatusHint")->text(), "");
}

TEST_F(MainWindowFixture, DialogHintsGoWithTheDialogAndNoneShowWhileStatusHelpIsOff) {
    window->show();
    const auto hintOnWindow = [this] {
        QStatusTipEvent event(Child<QAction>(*window, "ActionOpen")->statusTip());
        QApplication::sendEvent(window.get(), &event);
        return Child<StatusHintPanel>(*window, "StatusHint")->text().toStdString();
    };
    struct Case {
        bool statusHelp;              // switch as the dialog opens
        const char* hintInDialog;     // what the panel shows for a control of the dialog
        bool statusHelpAfter;         // switch confirmed with OK
        const char* hintAfterClosing; // what the panel shows for a command afterwards
    } cases[] = {
        {true, "Delete the original files as they are saved", false, ""},
        {false, "", true, "Open the WAV file(s)"},
    };
    // Each case first opens the dialog and cancels it, so the window adopts prefs.StatusTips as
    // set, then opens it again and accepts with the switch set to statusHelpAfter.
    for (const Case& c : cases) {
        // Cancelled: the window takes the switch as it stands.
        prefs.StatusTips = c.statusHelp;
        // Closing the modal counts as cancelling it.
        testing_support::OnNextModal([&](QWidget* modal) { modal->close(); });
        Child<QAction>(*window, "ActionPreferences")->trigger();
        std::string inDialog;
        testing_support::OnNextModal([&](QWidget* modal) {
            auto& dialog = dynamic_cast<PreferencesDialog&>(*modal);
            QStatusTipEvent tip(Child<QCheckBox>(dialog, "chkDeleteFiles")->statusTip());
            QApplication::sendEvent(Child<QCheckBox>(dialog, "chkDeleteFiles"), &tip);
            // The hint is read while the dialog is still open, because once it closes the panel
            // must be empty again.
            inDialog = Child<StatusHintPanel>(*window, "StatusHint")->text().toStdString();
            Child<QCheckBox>(dialog, "chkStatusTips")->setChecked(c.statusHelpAfter);
            dialog.done(QDialog::Accepted);
        });
        Child<QAction>(*window, "ActionPreferences")->trigger();
        EXPECT_EQ(inDialog, c.hintInDialog);
        EXPECT_EQ(Child<StatusHintPanel>(*window, "StatusHint")->text(), "")
            << "the dialog's hint went with it";
        // Case one: status help is on, so the dialog hint shows, then it is switched off and the
        // Open hint no longer appears; case two is the reverse.
        EXPECT_EQ(hintOnWindow(), c.hintAfterClosing);
    }
}

TEST_F(MainWindowFixture, ExitClosesTheWindow) {
    window->show();
    ASSERT_TRUE(window->isVisible());
    // Exit hides the window, but the fixture still owns it and destroys it later.
    Child<QAction>(*window, "ActionExit")->trigger();
    EXPECT_FALSE(window->isVisible());
}
