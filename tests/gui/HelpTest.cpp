// Context help from the user's side: F1 on controls, windows and highlighted menu commands, the
// contents command, and the help pages themselves.

#include "app/MainWindow.h"
#include "app/TrackView.h"
#include "gui/HelpKeys.h"
#include "gui/HelpSystem.h"
#include "gui/HelpViewer.h"
#include "gui/HtmlHlp.h"
#include "gui/PreferencesDialog.h"
#include "gui/SettingsStore.h"
#include "platform/IniFile.h"
#include "support/HelpMap.h"

#include "GuiTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using testing_support::Child;

namespace fs = std::filesystem;

namespace {

// The topic the viewer shows, from its page file; empty when nothing is shown.
std::string ShownTopic() {
    HelpWindow* viewer = HtmlHelpViewer();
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
        ResetHtmlHelp();
        // Not shown: F1 is routed by the receiving widget, and the first showing's steps need
        // the settings and devices that this test does not set up.
        Window = std::make_unique<MainWindow>(prefs);
        HelpFolder = HTMLHelp().HelpFile;
    }
    void TearDown() override {
        ResetHtmlHelp();
        HTMLHelp().HelpFile = HelpFolder;
        Window.reset();
        EXPECT_TRUE(testing_support::CapturedErrors().empty());
    }

    Preferences prefs;

    std::unique_ptr<MainWindow> Window;
    std::string HelpFolder;
};

} // namespace

TEST_F(HelpTest, F1OnTheTrackListShowsTheOverview) {
    PressF1(Child<TrackView>(*Window, "lstTracks"));
    EXPECT_EQ(ShownTopic(), "Overview");
    EXPECT_EQ(HtmlHelpViewer()->CurrentPage(),
              (fs::path(HTMLHelp().HelpFile) / "html" / "Overview.htm").string());
}

TEST_F(HelpTest, ContentsCommandShowsTheTableOfContentsOnce) {
    Child<QAction>(*Window, "ActionContents")->trigger();
    EXPECT_EQ(HtmlHelpViewer()->ContentsPane->source().fileName(), "toc.htm");
    EXPECT_EQ(ShownTopic(), "Overview") << "not the contents a second time";
}

TEST_F(HelpTest, ContextsZeroAndTwoShowTheOverviewOthersTheirTopicOrUnknown) {
    const std::map<int, std::string> expected = {
        {0, "Overview"}, {2, "Overview"}, {31, "Open"}, {3, "Unknown"}, {-1, "Unknown"}};
    for (const auto& [context, topic] : expected) {
        ApplicationHelpCommand(HelpContext, context);
        EXPECT_EQ(ShownTopic(), topic) << "context " << context;
    }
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
        ResetHtmlHelp();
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
        ResetHtmlHelp();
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
    Window->Settings().Ini = std::make_unique<RegistryIniFile>();
    const char* topics[] = {"PreferencesDirectories", "PreferencesSettings", "PreferencesOptions"};
    for (int page = 0; page < 3; ++page) {
        prefs.PreferenceTab = page;
        PreferencesDialog dialog(prefs, *Window->Devices(), Window->Settings(), Window.get());
        const std::vector<QWidget*> controls = {dialog.radLastUsed, dialog.edtGapLength,
                                                dialog.chkDeleteFiles};
        std::vector<std::string> shown;
        testing_support::OnNextModal([&](QWidget*) {
            for (QWidget* target :
                 {static_cast<QWidget*>(dialog.btnOK), static_cast<QWidget*>(dialog.btnCancel),
                  controls[page], static_cast<QWidget*>(dialog.PageControl->tabBar())}) {
                ResetHtmlHelp();
                PressF1(target);
                shown.push_back(ShownTopic());
            }
            // Turning the page while the dialog shows moves the help with it.
            dialog.PageControl->setCurrentIndex((page + 1) % 3);
            PressF1(dialog.btnOK);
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

TEST_F(HelpTest, F1WhereNoWindowHasAContextDoesNothing) {
    QDialog plain;
    auto* button = new QPushButton(&plain);
    plain.show();
    PressF1(button);
    EXPECT_EQ(HtmlHelpLoadAttempts(), 0);
    EXPECT_EQ(HelpContextOf(button), 0);
    // The search stops at the window: a dialog does not borrow its owner's context, but the
    // pop-up list of a control is part of the control.
    QDialog owned(Window.get());
    EXPECT_EQ(HelpContextOf(&owned), 0);
    auto* popup = new QWidget(Child<TrackView>(*Window, "lstTracks"), Qt::Popup);
    EXPECT_EQ(HelpContextOf(popup), 2);
}

TEST_F(HelpTest, WithTheHelpFolderMissingRepeatedF1TriesToLoadOnce) {
    HTMLHelp().HelpFile = (fs::path(testing_support::TestHome()) / "no-help").string();
    for (int i = 0; i < 3; ++i)
        PressF1(Child<TrackView>(*Window, "lstTracks"));
    Child<QAction>(*Window, "ActionContents")->trigger();
    EXPECT_EQ(HtmlHelpLoadAttempts(), 1);
    EXPECT_EQ(HtmlHelpViewer(), nullptr);
}

// The pages of the help: every topic of the context table has its page, every page is reached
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
    for (int page = 0; page < dialog.PageControl->count(); ++page)
        named.push_back({"preferences page", shown(dialog.PageControl->tabText(page))});
    ASSERT_GT(named.size(), 20u);
    for (const auto& [what, words] : named)
        if (words != "OK" && words != "Cancel") {
            EXPECT_NE(help.find(words), std::string::npos)
                << "the " << what << " \"" << words << "\" is not named in the help";
        }
}
