/*
 * Tests the HtmlHelp entry point with three commands: show a topic, show the contents, and close
 * all. Between tests, the shared viewer and a count of help load attempts stay alive;
 * HtmlHelpViewer and HtmlHelpLoadAttempts read them, and ResetHtmlHelp clears them in SetUp and
 * TearDown. Each test first writes a help folder of small HTML pages under a temporary directory,
 * then checks the window that results. A call returns nonzero when it acted and 0 when it did
 * nothing.
 */
#include "gui/HtmlHlp.h"

#include "TestFiles.h"
#include "gui/HelpViewer.h"
#include "support/HelpMap.h"

#include <QApplication>
#include <QDialog>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

// The stream is a temporary, so it closes and flushes at the end of the statement, before any help
// call reads the page.
void WritePage(const fs::path& file, const std::string& body) {
    std::ofstream(file) << "<html><head><title>t</title></head><body>" << body << "</body></html>";
}

// A help folder of three pages and a table of contents.
class HtmlHelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Viewer and load state outlive a single test, so clearing them here stops one test's
        // viewer or failed load from leaking into the next.
        ResetHtmlHelp();
        Help = (Folder.Path() / "help").string();
        fs::create_directories(fs::path(Help) / "html");
        WritePage(Html("toc.htm"), "<a href=\"Overview.htm\">Overview</a>");
        // The fragment link gives LinksOfBothPanesOpenInThePagePane a page with an anchor to
        // reach.
        WritePage(Html("Overview.htm"), "<a href=\"Open.htm#rules\">rules</a>");
        WritePage(Html("Open.htm"), "<h2 id=\"rules\">Rules</h2>");
    }
    void TearDown() override { ResetHtmlHelp(); }

    // Builds the exact path that CurrentPage reports, so the expected values compare as plain
    // strings.
    std::string Html(const std::string& page) const {
        return (fs::path(Help) / "html" / page).string();
    }

    TempDir Folder;
    std::string Help;
};

} // namespace

TEST_F(HtmlHelpTest, CloseAllBeforeAnyUseLoadsNothing) {
    // Closing before any display request returns 0, counts no load attempt and creates no viewer.
    EXPECT_EQ(HtmlHelp(nullptr, Help, HelpCloseAll, 0), 0);
    EXPECT_EQ(HtmlHelpLoadAttempts(), 0);
    EXPECT_EQ(HtmlHelpViewer(), nullptr);
}

TEST_F(HtmlHelpTest, MissingHelpFolderIsTriedOnceAndEveryRequestDoesNothing) {
    const std::string missing = (Folder.Path() / "nowhere").string();
    // Three rounds of both display commands against the missing folder still leave the attempt
    // count at 1.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(HtmlHelp(nullptr, TopicAddress(missing, "Open"), HelpDisplayTopic, 0), 0);
        EXPECT_EQ(HtmlHelp(nullptr, missing, HelpDisplayToc, 0), 0);
    }
    EXPECT_EQ(HtmlHelpLoadAttempts(), 1);
    EXPECT_EQ(HtmlHelpViewer(), nullptr);
    // The attempt is not repeated for the rest of the run, even for a folder that exists.
    EXPECT_EQ(HtmlHelp(nullptr, TopicAddress(Help, "Open"), HelpDisplayTopic, 0), 0);
    EXPECT_EQ(HtmlHelpLoadAttempts(), 1);
    EXPECT_EQ(HtmlHelp(nullptr, Help, HelpCloseAll, 0), 0);
}

TEST_F(HtmlHelpTest, ViewerIsMadeOnFirstUseAndShowsTopicsAndContents) {
    // The first display request loads help, creates the viewer and shows it; the contents pane
    // takes toc.htm at the same time.
    EXPECT_NE(HtmlHelp(nullptr, TopicAddress(Help, "Open"), HelpDisplayTopic, 0), 0);
    HelpWindow* viewer = HtmlHelpViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->CurrentPage(), Html("Open.htm"));
    EXPECT_EQ(viewer->ContentsPane->source(),
              QUrl::fromLocalFile(QString::fromStdString(Html("toc.htm"))));

    // The contents show once, in their pane; the page pane holds the overview.
    EXPECT_NE(HtmlHelp(nullptr, Help, HelpDisplayToc, 0), 0);
    EXPECT_EQ(viewer->CurrentPage(), Html("Overview.htm"));
    EXPECT_EQ(viewer->ContentsPane->source(),
              QUrl::fromLocalFile(QString::fromStdString(Html("toc.htm"))));

    // Closing hides the viewer and returns nonzero, but HtmlHelpViewer still returns it.
    EXPECT_NE(HtmlHelp(nullptr, Help, HelpCloseAll, 0), 0);
    EXPECT_FALSE(viewer->isVisible());
    // Closed, not released: the same viewer shows the next request.
    HtmlHelp(nullptr, TopicAddress(Help, "Overview"), HelpDisplayTopic, 0);
    EXPECT_EQ(HtmlHelpViewer(), viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(HtmlHelpLoadAttempts(), 1);
    // Commands it does not know do nothing.
    EXPECT_EQ(HtmlHelp(nullptr, Help, 2, 0), 0);
}

TEST_F(HtmlHelpTest, MissingPageShowsANoticeInTheViewer) {
    // CurrentPage names the requested file even though the pane shows a notice instead of its
    // text.
    HtmlHelp(nullptr, TopicAddress(Help, "Unknown"), HelpDisplayTopic, 0);
    HelpWindow* viewer = HtmlHelpViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->CurrentPage(), Html("Unknown.htm"));
    EXPECT_TRUE(viewer->PagePane->toPlainText().contains("Page not found"));
    // The notice gives way to the page shown before it.
    HtmlHelp(nullptr, TopicAddress(Help, "Open"), HelpDisplayTopic, 0);
    HtmlHelp(nullptr, TopicAddress(Help, "Unknown"), HelpDisplayTopic, 0);
    HtmlHelp(nullptr, TopicAddress(Help, "Open"), HelpDisplayTopic, 0);
    EXPECT_EQ(viewer->CurrentPage(), Html("Open.htm"));
    EXPECT_TRUE(viewer->PagePane->toPlainText().contains("Rules"));
}

TEST_F(HtmlHelpTest, LinksOfBothPanesOpenInThePagePane) {
    HtmlHelp(nullptr, Help, HelpDisplayToc, 0);
    HelpWindow* viewer = HtmlHelpViewer();
    ASSERT_NE(viewer, nullptr);
    // The signal is emitted by hand. The relative URL resolves against the html folder, so
    // "Overview.htm" becomes the full page path.
    emit viewer->ContentsPane->anchorClicked(QUrl("Overview.htm"));
    EXPECT_EQ(viewer->CurrentPage(), Html("Overview.htm"));
    emit viewer->PagePane->anchorClicked(QUrl("Open.htm#rules"));
    EXPECT_EQ(viewer->CurrentPage(), Html("Open.htm"));
    EXPECT_EQ(viewer->PagePane->source().fragment(), "rules");
    // Two navigations in the page pane leave a history, so going back is possible.
    EXPECT_TRUE(viewer->PagePane->isBackwardAvailable());
}

TEST_F(HtmlHelpTest, ViewerStandsByAModalDialogAndOutlivesIt) {
    // A window outside an application-modal dialog would take no input while it is open.
    auto* dialog = new QDialog;
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    ASSERT_EQ(QApplication::activeModalWidget(), dialog);

    // With an application-modal dialog active, the viewer takes that dialog as parent but stays a
    // top-level window, so it can still take input.
    HtmlHelp(nullptr, TopicAddress(Help, "Open"), HelpDisplayTopic, 0);
    HelpWindow* viewer = HtmlHelpViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->parentWidget(), dialog);
    EXPECT_TRUE(viewer->isWindow());
    EXPECT_TRUE(viewer->isVisible());

    // Hiding the dialog detaches the viewer (parent becomes null), so deleting the dialog
    // afterwards leaves the viewer alive.
    dialog->hide();
    EXPECT_EQ(viewer->parentWidget(), nullptr);
    EXPECT_TRUE(viewer->isVisible());
    delete dialog;
    ASSERT_EQ(HtmlHelpViewer(), viewer);

    // A dialog destroyed while the viewer stands by it takes the window along; the next request
    // makes a new one without loading again.
    auto* second = new QDialog;
    second->setWindowModality(Qt::ApplicationModal);
    second->show();
    HtmlHelp(nullptr, TopicAddress(Help, "Overview"), HelpDisplayTopic, 0);
    // The viewer is a child of this dialog when it is deleted, so it is destroyed too. The next
    // request builds a new viewer, and the attempt count stays at 1.
    delete second;
    HtmlHelp(nullptr, TopicAddress(Help, "Open"), HelpDisplayTopic, 0);
    ASSERT_NE(HtmlHelpViewer(), nullptr);
    EXPECT_EQ(HtmlHelpViewer()->CurrentPage(), Html("Open.htm"));
    EXPECT_EQ(HtmlHelpLoadAttempts(), 1);
}
