// Context help from the user's side: F1 on controls, windows, highlighted menu commands and
// boxes, the contents command, the help window, and the help pages themselves.

#include "gui/Help.h"
#include "app/MainWindow.h"
#include "app/TrackView.h"
#include "gui/ErrorBox.h"
#include "gui/HelpViewer.h"
#include "gui/PreferencesDialog.h"
#include "gui/SettingsStore.h"
#include "gui/SplitDialog.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "support/HelpMap.h"

#include "GuiTestSupport.h"
#include "TestFiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using testing_support::Child;

namespace fs = std::filesystem;

namespace {

// The topic a help window shows, from its page file; empty when nothing is shown.
std::string ShownTopic(const HelpWindow* viewer) {
    if (!viewer || !viewer->isVisible())
        return {};
    return fs::path(viewer->CurrentPage()).stem().string();
}

// F1 as the focused widget (or the open menu) receives it.
void PressF1(QWidget* widget) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::ClearErrors();
        // Not shown: F1 is routed by the receiving widget, and the first showing's steps need
        // the settings and devices that this test does not set up.
        Window = std::make_unique<MainWindow>(prefs, std::vector<std::string>{},
                                              testing_support::TestServices(answers.Chooser()));
    }
    void TearDown() override {
        Window.reset();
        EXPECT_TRUE(testing_support::CapturedErrors().empty());
    }

    // The window's help.
    Help& Pages() const { return *Window->findChild<Help*>(); }
    std::string ShownTopic() const { return ::ShownTopic(Pages().Window()); }
    // Closes the help window, so that the next F1 shows it afresh.
    void CloseHelp() const {
        if (HelpWindow* viewer = Pages().Window())
            viewer->close();
    }

    Preferences prefs;
    testing_support::FileAnswers answers;
    std::unique_ptr<MainWindow> Window;
};

} // namespace

TEST_F(HelpTest, F1OnTheTrackListShowsTheOverview) {
    PressF1(Child<TrackView>(*Window, "lstTracks"));
    EXPECT_EQ(ShownTopic(), "Overview");
    EXPECT_EQ(Pages().Window()->CurrentPage(),
              (fs::path(LocateHelpFolder(QCoreApplication::applicationDirPath().toStdString())) /
               "html" / "Overview.htm")
                  .string());
}

TEST_F(HelpTest, ContentsCommandShowsTheTableOfContentsOnce) {
    Child<QAction>(*Window, "ActionContents")->trigger();
    EXPECT_EQ(Child<QTextBrowser>(*Pages().Window(), "ContentsPane")->source().fileName(),
              "toc.htm");
    EXPECT_EQ(ShownTopic(), "Overview") << "not the contents a second time";
}

TEST_F(HelpTest, F1OnAHighlightedMenuCommandShowsItsTopicOrTheWindows) {
    struct Case {
        QAction* Action;
        std::string Topic;
    };
    const std::vector<Case> cases = {
        {Child<QAction>(*Window, "ActionOpen"), "Open"},
        {Child<QAction>(*Window, "ActionDelete"), "Edit"},
        {Child<QAction>(*Window, "ActionSortByTime"), "Edit"},
        {Child<QAction>(*Window, "ActionSplitFile"), "Split"},
        {Child<QAction>(*Window, "ActionPreferences"), "PreferencesDirectories"},
        // The contents and home-page commands carry none: the main window's is asked for.
        {Child<QAction>(*Window, "ActionContents"), "Overview"},
        {Child<QAction>(*Window, "ActionHomePage"), "Overview"},
    };
    for (const Case& c : cases) {
        CloseHelp();
        QMenu* menu = nullptr;
        for (QAction* top : Window->menuBar()->actions())
            if (top->menu() && top->menu()->actions().contains(c.Action))
                menu = top->menu();
        ASSERT_NE(menu, nullptr);
        menu->popup(Window->mapToGlobal(QPoint(10, 10)));
        c.Action->setEnabled(true);
        menu->setActiveAction(c.Action);
        PressF1(menu);
        EXPECT_EQ(ShownTopic(), c.Topic) << c.Action->text().toStdString();
        EXPECT_FALSE(menu->isVisible());
    }
}

TEST_F(HelpTest, F1OnADisabledMenuCommandUnderThePointerShowsItsTopic) {
    // Save All and Preview are disabled on an empty list; a disabled command is not
    // highlighted, but the pointer rests on it.
    const std::vector<std::pair<QAction*, std::string>> cases = {
        {Child<QAction>(*Window, "ActionSaveTracks"), "SaveTracks"},
        {Child<QAction>(*Window, "ActionPreviewTracks"), "PreviewTracks"},
        {Child<QAction>(*Window, "ActionOpen"), "Open"},
    };
    QMenu* file = Window->menuBar()->actions().first()->menu();
    for (const auto& [action, topic] : cases) {
        CloseHelp();
        file->popup(Window->mapToGlobal(QPoint(10, 10)));
        const QPoint at = file->actionGeometry(action).center();
        QMouseEvent move(QEvent::MouseMove, at, file->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(file, &move);
        PressF1(file);
        EXPECT_EQ(ShownTopic(), topic) << action->text().toStdString();
        EXPECT_FALSE(file->isVisible());
    }
    EXPECT_FALSE(Child<QAction>(*Window, "ActionSaveTracks")->isEnabled());
}

TEST_F(HelpTest, F1InThePreferencesDialogShowsThePageShowingWhereverTheFocusIs) {
    Window->Settings().Ini = std::make_unique<SettingsIniFile>();
    const char* topics[] = {"PreferencesDirectories", "PreferencesSettings", "PreferencesOptions"};
    for (int page = 0; page < 3; ++page) {
        prefs.PreferenceTab = page;
        PreferencesDialog dialog(prefs, *Window->Devices(), Window->Settings(), Window.get());
        const std::vector<QWidget*> controls = {Child<QRadioButton>(dialog, "radLastUsed"),
                                                Child<QLineEdit>(dialog, "edtGapLength"),
                                                Child<QCheckBox>(dialog, "chkDeleteFiles")};
        std::vector<std::string> shown;
        testing_support::OnNextModal([&](QWidget*) {
            for (QWidget* target :
                 {static_cast<QWidget*>(Child<QPushButton>(dialog, "btnOK")),
                  static_cast<QWidget*>(Child<QPushButton>(dialog, "btnCancel")), controls[page],
                  static_cast<QWidget*>(Child<QTabWidget>(dialog, "PageControl")->tabBar())}) {
                CloseHelp();
                PressF1(target);
                shown.push_back(ShownTopic());
            }
            // Turning the page while the dialog shows moves the help with it.
            Child<QTabWidget>(dialog, "PageControl")->setCurrentIndex((page + 1) % 3);
            PressF1(Child<QPushButton>(dialog, "btnOK"));
            shown.push_back(ShownTopic());
            dialog.reject();
        });
        dialog.ShowModal();
        const std::vector<std::string> expected = {topics[page], topics[page], topics[page],
                                                   topics[page], topics[(page + 1) % 3]};
        EXPECT_EQ(shown, expected) << "page " << page;
    }
    Window->Settings().Ini.reset();
}

TEST_F(HelpTest, F1WhereNoWindowHasATopicDoesNothing) {
    QDialog plain;
    auto* button = new QPushButton(&plain);
    plain.show();
    PressF1(button);
    EXPECT_EQ(Pages().Window(), nullptr);
    EXPECT_TRUE(HelpTopicOf(button).isEmpty());
    // The search stops at the window: a dialog does not borrow its owner's topic, but the
    // pop-up list of a control is part of the control.
    QDialog owned(Window.get());
    EXPECT_TRUE(HelpTopicOf(&owned).isEmpty());
    auto* popup = new QWidget(Child<TrackView>(*Window, "lstTracks"), Qt::Popup);
    EXPECT_EQ(HelpTopicOf(popup), "Overview");
}

// F1 on a box, pressed as a user does once it shows: the error box of a file the open refuses,
// of a join that fails, and the save dialog each open the page of the command they belong to,
// whatever the words of the message.
TEST_F(HelpTest, F1OnABoxOpensThePageOfWhatItIsAbout) {
    testing_support::TempDir dir;
    const std::string good = dir.File("good.wav");
    testing_support::WriteWav(good, {}, 17640);
    const std::string notWav = dir.File("notes.wav");
    testing_support::WriteFileBytes(notWav, testing_support::Bytes(100, 'x'));
    struct Case {
        const char* what;
        std::function<void()> command;
        const char* box;     // the class of the box F1 is pressed on
        const char* message; // how its text begins
        const char* page;
    } cases[] = {
        {"the open refusing a file",
         [&] {
             answers.Open = [&](QFileDialog&) {
                 return std::vector<std::string>{notWav};
             };
             Child<QAction>(*Window, "ActionOpen")->trigger();
         },
         "QMessageBox", "WAV Header error", "Open"},
        // The same words from another command: its own page.
        {"the split refusing a file",
         [&] {
             answers.Split = [&](QFileDialog&) {
                 return notWav;
             };
             Child<QAction>(*Window, "ActionSplitFile")->trigger();
         },
         "QMessageBox", "WAV Header error", "Split"},
        {"a join that cannot create its file",
         [&] {
             Window->OpenFiles({good});
             Child<QAction>(*Window, "ActionSaveTracks")
                 ->setEnabled(true); // as the idle update does
             answers.Save = [&](QFileDialog&) {
                 return dir.File("no-folder/out.wav");
             };
             Child<QAction>(*Window, "ActionSaveTracks")->trigger();
         },
         "QMessageBox", "Cannot create file", "SaveTracks"},
        {"the save dialog",
         [&] {
             answers.Save = {};
             Child<QAction>(*Window, "ActionSaveTracks")->trigger();
         },
         "QFileDialog", "", "SaveTracks"},
    };
    const testing_support::ErrorBoxes realBoxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string boxKind;
        std::string boxText;
        std::string shown;
        // Called from the event loop of the box's exec(), once it shows; the join's own dialog,
        // modal while it runs, is passed over.
        testing_support::OnNextModal(
            [&](QWidget* box) {
                boxKind = box->metaObject()->className();
                if (auto* message = qobject_cast<QMessageBox*>(box))
                    boxText = message->text().toStdString();
                QWidget* focused = box->focusWidget() ? box->focusWidget() : box;
                QTest::keyClick(focused, Qt::Key_F1);
                shown = ShownTopic();
                CloseHelp();
                if (auto* dialog = qobject_cast<QDialog*>(box))
                    dialog->reject();
            },
            10000,
            [](QWidget* modal) {
                return modal->inherits("QMessageBox") || modal->inherits("QFileDialog");
            });
        c.command();
        EXPECT_EQ(boxKind, c.box);
        EXPECT_EQ(boxText.substr(0, std::strlen(c.message)), c.message);
        EXPECT_EQ(shown, c.page);
    }
}

// An error that comes while the reader is in the help window: its box stands over no help window
// (each would be the other's parent once F1 on the box brought the help window to it).
TEST_F(HelpTest, AnErrorWhileTheHelpWindowIsActiveGetsABoxOfItsOwn) {
    PressF1(Child<TrackView>(*Window, "lstTracks"));
    HelpWindow* viewer = Pages().Window();
    ASSERT_NE(viewer, nullptr);
    viewer->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    const testing_support::ErrorBoxes realBoxes;
    bool overHelp = true;
    std::string shown;
    testing_support::OnNextModal([&](QWidget* box) {
        overHelp = qobject_cast<HelpWindow*>(box->parentWidget()) != nullptr;
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_F1);
        shown = ShownTopic();
        qobject_cast<QDialog*>(box)->reject();
    });
    Guarded([] { throw WaveError("Error writing file"); }, HelpTopic::SaveTracks);
    EXPECT_FALSE(overHelp);
    EXPECT_EQ(shown, "SaveTracks");
}

TEST_F(HelpTest, TheSplitDialogsHelpButtonOpensTheSplitPage) {
    testing_support::TempDir dir;
    testing_support::WriteWav(dir.File("long.wav"), {}, 176400);
    SplitDialog dialog(dir.File("long.wav"), dir.Path().string(), DiskAccess{}, Window.get());
    Child<QPushButton>(dialog, "btnHelp")->click();
    EXPECT_EQ(ShownTopic(), "Split");
}

TEST_F(HelpTest, WithTheHelpFolderMissingNothingIsShown) {
    Help missing((fs::path(testing_support::TestHome()) / "no-help").string());
    missing.ShowTopic(QStringLiteral("Open"));
    missing.ShowContents();
    EXPECT_EQ(missing.Window(), nullptr);
}

namespace {

void WritePage(const fs::path& file, const std::string& body) {
    std::ofstream(file) << "<html><head><title>t</title></head><body>" << body << "</body></html>";
}

// A help folder of three pages and a table of contents, and a Help object over it.
class HelpFolderTest : public ::testing::Test {
protected:
    HelpFolderTest() {
        fs::create_directories(fs::path(Folder) / "html");
        WritePage(Html("toc.htm"), "<a href=\"Overview.htm\">Overview</a>");
        WritePage(Html("Overview.htm"), "<a href=\"Open.htm#rules\">rules</a>");
        WritePage(Html("Open.htm"), "<h2 id=\"rules\">Rules</h2>");
    }

    std::string Html(const std::string& page) const {
        return (fs::path(Folder) / "html" / page).string();
    }

    testing_support::TempDir Dir;
    std::string Folder = (Dir.Path() / "help").string();
    Help Pages{Folder};
};

} // namespace

TEST_F(HelpFolderTest, TheWindowIsMadeOnFirstUseAndShowsTopicsAndContents) {
    EXPECT_EQ(Pages.Window(), nullptr);
    Pages.ShowTopic(QStringLiteral("Open"));
    HelpWindow* viewer = Pages.Window();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->CurrentPage(), Html("Open.htm"));
    EXPECT_EQ(Child<QTextBrowser>(*viewer, "ContentsPane")->source(),
              QUrl::fromLocalFile(QString::fromStdString(Html("toc.htm"))));

    // The contents show once, in their pane; the page pane holds the overview.
    Pages.ShowContents();
    EXPECT_EQ(viewer->CurrentPage(), Html("Overview.htm"));
    EXPECT_EQ(Child<QTextBrowser>(*viewer, "ContentsPane")->source(),
              QUrl::fromLocalFile(QString::fromStdString(Html("toc.htm"))));

    viewer->close();
    // Closed, not released: the same window shows the next request.
    Pages.ShowTopic(QStringLiteral("Overview"));
    EXPECT_EQ(Pages.Window(), viewer);
    EXPECT_TRUE(viewer->isVisible());
}

TEST_F(HelpFolderTest, AMissingPageShowsANoticeInTheWindow) {
    Pages.ShowTopic(QStringLiteral("Unknown"));
    HelpWindow* viewer = Pages.Window();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->CurrentPage(), Html("Unknown.htm"));
    EXPECT_TRUE(Child<QTextBrowser>(*viewer, "PagePane")->toPlainText().contains("Page not found"));
    // The notice gives way to the page shown before it.
    Pages.ShowTopic(QStringLiteral("Open"));
    Pages.ShowTopic(QStringLiteral("Unknown"));
    Pages.ShowTopic(QStringLiteral("Open"));
    EXPECT_EQ(viewer->CurrentPage(), Html("Open.htm"));
    EXPECT_TRUE(Child<QTextBrowser>(*viewer, "PagePane")->toPlainText().contains("Rules"));
}

TEST_F(HelpFolderTest, LinksOfBothPanesOpenInThePagePane) {
    Pages.ShowContents();
    HelpWindow* viewer = Pages.Window();
    ASSERT_NE(viewer, nullptr);
    emit Child<QTextBrowser>(*viewer, "ContentsPane")->anchorClicked(QUrl("Overview.htm"));
    EXPECT_EQ(viewer->CurrentPage(), Html("Overview.htm"));
    emit Child<QTextBrowser>(*viewer, "PagePane")->anchorClicked(QUrl("Open.htm#rules"));
    EXPECT_EQ(viewer->CurrentPage(), Html("Open.htm"));
    EXPECT_EQ(Child<QTextBrowser>(*viewer, "PagePane")->source().fragment(), "rules");
    EXPECT_TRUE(Child<QTextBrowser>(*viewer, "PagePane")->isBackwardAvailable());
}

TEST_F(HelpFolderTest, TheWindowStandsByAModalDialogAndOutlivesIt) {
    // A window outside an application-modal dialog would take no input while it is open.
    auto* dialog = new QDialog;
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    ASSERT_EQ(QApplication::activeModalWidget(), dialog);

    Pages.ShowTopic(QStringLiteral("Open"));
    HelpWindow* viewer = Pages.Window();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->parentWidget(), dialog);
    EXPECT_TRUE(viewer->isWindow());
    EXPECT_TRUE(viewer->isVisible());

    dialog->hide();
    EXPECT_EQ(viewer->parentWidget(), nullptr);
    EXPECT_TRUE(viewer->isVisible());
    delete dialog;
    ASSERT_EQ(Pages.Window(), viewer);

    // A dialog destroyed while the window stands by it takes the window along; the next request
    // makes a new one.
    auto* second = new QDialog;
    second->setWindowModality(Qt::ApplicationModal);
    second->show();
    Pages.ShowTopic(QStringLiteral("Overview"));
    delete second;
    Pages.ShowTopic(QStringLiteral("Open"));
    ASSERT_NE(Pages.Window(), nullptr);
    EXPECT_EQ(Pages.Window()->CurrentPage(), Html("Open.htm"));
}

// A box opened over the help window: F1 on it shows the page in the window it stands over.
TEST_F(HelpFolderTest, ABoxOverTheHelpWindowLeavesTheWindowWhereItIs) {
    Pages.ShowTopic(QStringLiteral("Open"));
    HelpWindow* viewer = Pages.Window();
    ASSERT_NE(viewer, nullptr);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Brindle"), QStringLiteral("Failed"),
                    QMessageBox::Ok, viewer);
    SetHelpTopic(&box, HelpTopic::Overview);
    std::string shown;
    testing_support::OnNextModal([&](QWidget* modal) {
        QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_F1);
        shown = ShownTopic(viewer);
        box.reject();
    });
    box.exec();
    EXPECT_EQ(shown, "Overview");
    EXPECT_EQ(viewer->parentWidget(), nullptr);
}

// The help goes with its owner: no window stays behind, and F1 asks it no more.
TEST_F(HelpTest, TheHelpWindowAndF1GoWithTheMainWindow) {
    PressF1(Child<TrackView>(*Window, "lstTracks"));
    const QPointer<HelpWindow> viewer = Pages().Window();
    ASSERT_NE(viewer, nullptr);
    Window.reset();
    EXPECT_TRUE(viewer.isNull());
    QDialog dialog;
    SetHelpTopic(&dialog, HelpTopic::Open);
    PressF1(&dialog); // nothing left to answer it
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<HelpWindow*>(widget), nullptr);
}

// The pages of the help: every topic has its page, every page is reached
// from the table of contents, and every link between pages (and its anchor) resolves.
TEST(HelpPages, EveryTopicHasAPageAndEveryLinkResolves) {
    const fs::path html =
        fs::path(LocateHelpFolder(QCoreApplication::applicationDirPath().toStdString())) / "html";
    ASSERT_TRUE(fs::is_directory(html)) << html;

    const char* topics[] = {"Overview",
                            "GettingStarted",
                            "Configuration",
                            "Toolbar",
                            "PopupMenu",
                            "Requirements",
                            "New",
                            "Open",
                            "SaveTracks",
                            "Exit",
                            "PreviewTracks",
                            "Edit",
                            "Split",
                            "PreferencesSettings",
                            "PreferencesDirectories",
                            "PreferencesOptions",
                            "Unknown"};
    for (const char* topic : topics)
        EXPECT_TRUE(fs::is_regular_file(html / (std::string(topic) + ".htm"))) << topic;

    const auto read = [](const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::regex href(R"(href="([^"]*)\")");

    std::set<std::string> reached = {"toc.htm"};
    std::vector<std::string> queue = {"toc.htm"};
    while (!queue.empty()) {
        const std::string page = queue.back();
        queue.pop_back();
        const std::string text = read(html / page);
        EXPECT_NE(text.find("<title>"), std::string::npos) << page;
        for (std::sregex_iterator it(text.begin(), text.end(), href), end; it != end; ++it) {
            const std::string link = (*it)[1];
            if (link.starts_with("http:") || link.starts_with("https:") ||
                link.starts_with("mailto:"))
                continue;
            const auto hash = link.find('#');
            const std::string file = hash == std::string::npos ? link : link.substr(0, hash);
            const std::string target = file.empty() ? page : file;
            ASSERT_TRUE(fs::is_regular_file(html / target)) << page << " links to " << link;
            if (hash != std::string::npos) {
                const std::string anchor = link.substr(hash + 1);
                const std::string targetText = read(html / target);
                EXPECT_NE(targetText.find("id=\"" + anchor + "\""), std::string::npos)
                    << page << " links to the missing anchor " << link;
            }
            if (target.ends_with(".htm") && reached.insert(target).second)
                queue.push_back(target);
        }
    }
    for (const auto& entry : fs::directory_iterator(html)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".htm") && name != "Unknown.htm") {
            EXPECT_TRUE(reached.count(name)) << name << " is not reached from the contents";
        }
    }
}

// The help names everything a user can choose: every menu command and every control of the
// preferences dialog, by the words the program shows (without the & of a mnemonic, the "..." of
// a command or the ":" of a label). A command or preference added without a word in the help
// fails here.
TEST_F(HelpTest, EveryMenuCommandAndPreferenceIsNamedInTheHelp) {
    const fs::path html =
        fs::path(LocateHelpFolder(QCoreApplication::applicationDirPath().toStdString())) / "html";
    ASSERT_TRUE(fs::is_directory(html)) << html;
    std::string help;
    for (const auto& entry : fs::directory_iterator(html)) {
        if (entry.path().extension() != ".htm")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        help += text.str() + "\n";
    }
    // The page's words: tags dropped, the few entities the pages use read, space runs as one.
    help = std::regex_replace(help, std::regex("<[^>]*>"), "");
    for (const auto& [entity, character] : {std::pair{"&amp;", "&"},
                                            {"&quot;", "\""},
                                            {"&gt;", ">"},
                                            {"&lt;", "<"},
                                            {"&nbsp;", " "},
                                            {"&hellip;", "..."}})
        help = std::regex_replace(help, std::regex(entity), character);
    help = std::regex_replace(help, std::regex("\\s+"), " ");

    const auto shown = [](QString text) {
        text.remove(QLatin1Char('&'));
        for (const char* tail : {"...", ":"})
            if (text.endsWith(QLatin1String(tail)))
                text.chop(static_cast<int>(std::strlen(tail)));
        return text.trimmed().toStdString();
    };
    std::vector<std::pair<std::string, std::string>> named; // what, its words
    std::vector<QMenu*> menus;
    for (QAction* action : Window->menuBar()->actions())
        if (action->menu())
            menus.push_back(action->menu());
    while (!menus.empty()) {
        QMenu* menu = menus.back();
        menus.pop_back();
        for (QAction* action : menu->actions()) {
            if (action->menu())
                menus.push_back(action->menu());
            else if (!action->isSeparator() && !action->text().isEmpty())
                named.push_back({"menu command", shown(action->text())});
        }
    }
    PreferencesDialog dialog(prefs, *Window->Devices(), Window->Settings());
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (!button->text().isEmpty())
            named.push_back({"preference", shown(button->text())});
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->buddy())
            named.push_back({"preference", shown(label->text())});
    for (int page = 0; page < Child<QTabWidget>(dialog, "PageControl")->count(); ++page)
        named.push_back(
            {"preferences page", shown(Child<QTabWidget>(dialog, "PageControl")->tabText(page))});
    ASSERT_GT(named.size(), 20u);
    for (const auto& [what, words] : named)
        if (words != "OK" && words != "Cancel") {
            EXPECT_NE(help.find(words), std::string::npos)
                << "the " << what << " \"" << words << "\" is not named in the help";
        }
}
