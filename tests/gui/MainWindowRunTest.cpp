// A normal run of the main window: settings loaded at the first showing, the About box and the
// maker's addresses, and at closing the settings file and the trace file of the run.

#include "app/MainWindow.h"
#include "gui/AboutDialog.h"
#include "gui/SettingsStore.h"
#include "support/Tracer.h"

#include "GuiTestSupport.h"
#include "TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using testing_support::Child;
using testing_support::FileText;

namespace {

// Gives the settings file's path from the test support; the test deletes this file before the
// window exists, so whatever is read at closing was written by this run.
std::string IniName() {
    return testing_support::SettingsFileName();
}

// Catches the addresses handed to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Each address in the order the desktop was asked to open it; the test compares the whole
    // list, so a repeated address must appear twice.
    QStringList Urls;
public slots:
    // Both schemes are registered to this object by the slot name "Open", so the slot must keep
    // that name and take a single QUrl.
    void Open(const QUrl& url) { Urls << url.toString(); }
};

// Sends a left press and then a release at (2, 2) in the widget's own coordinates straight to the
// widget, without moving the real pointer; the release carries no held buttons, as after a real
// click.
void Click(QWidget* widget) {
    const QPointF at(2, 2);
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

} // namespace

TEST(MainWindowRun, LeavesItsSettingsAndTraceAndShowsTheAboutBox) {
    testing_support::TempDir programFolder;
    // Removing any earlier settings file makes the closing checks depend only on what this run
    // writes.
    std::filesystem::remove_all(IniName());
    UrlCatcher catcher;
    // URL handlers are process-wide, so both are unset again before the test ends.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "Open");

    Preferences prefs;
    WindowServices services;
    // The trace file is written into the temporary folder, which is where the closing check reads
    // it.
    services.TraceDirectory = programFolder.Path().string();
    auto window = std::make_unique<MainWindow>(prefs, std::vector<std::string>{}, services);
    window->show();
    QElapsedTimer waited;
    waited.start();
    // The settings are loaded after the first showing rather than in the constructor, so the event
    // loop is spun in 20 ms slices for at most 5 s until Ini is set.
    while (!window->Settings().Ini && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(window->Settings().Ini) << "the first showing did not load the settings";

    QString caption, version, product, webText;
    bool linkLooksLikeALink = false;
    // The About box is modal and blocks inside trigger(), so these checks are queued to run on the
    // dialog once it opens; results are copied into locals and compared after trigger() returns.
    testing_support::OnNextModal([&](QWidget* modal) {
        auto* box = dynamic_cast<AboutDialog*>(modal);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        version = Child<QLabel>(*box, "Version")->text();
        product = Child<QLabel>(*box, "ProductName")->text();
        auto* web = Child<LinkLabel>(*box, "lblWebSite");
        auto* email = Child<LinkLabel>(*box, "lblEmail");
        webText = web->text();
        // The e-mail label passes only if all three hold together: underlined, a pointing-hand
        // cursor and blue text.
        linkLooksLikeALink = email->font().underline() &&
                             email->cursor().shape() == Qt::PointingHandCursor &&
                             email->palette().color(QPalette::WindowText) == Qt::blue;
        // The two clicks here and the Home Page command afterwards give three addresses: web,
        // mail, then web again.
        Click(web);
        Click(email);
        Child<QPushButton>(*box, "btnOK")->click();
    });
    // Returns only after the queued code has pressed OK.
    Child<QAction>(*window, "ActionAbout")->trigger();
    EXPECT_EQ(caption, "About Brindle");
    EXPECT_EQ(version, "Version 1.1.0");
    EXPECT_EQ(product, "Brindle");
    EXPECT_EQ(webText, "www.harrowgate.example");
    EXPECT_TRUE(linkLooksLikeALink);

    Child<QAction>(*window, "ActionHomePage")->trigger();
    EXPECT_EQ(catcher.Urls,
              (QStringList{"https://www.harrowgate.example/", "mailto:brindle@harrowgate.example",
                           "https://www.harrowgate.example/"}));

    // Closing writes both files and releases Ini, which is why the settings file can be read right
    // after.
    window->close();
    EXPECT_FALSE(window->Settings().Ini);
    const std::string settings = FileText(IniName());
    EXPECT_NE(settings.find("[Preferences]"), std::string::npos) << settings;
    // Key names are stored with spaces percent-encoded and numbers as dword hex, so the value 1
    // appears as 00000001.
    EXPECT_NE(settings.find("Last%20Used%20Directory=dword:00000001"), std::string::npos);
    EXPECT_NE(settings.find("[Setting]"), std::string::npos);
    // A width nobody set is stored as one that follows the column's contents.
    EXPECT_NE(settings.find("TrackTitle=dword:ffffffff"), std::string::npos) << settings;
    // The trace frames the preferences between two rules of 42 dashes, with CRLF line ends and a
    // space after each value, even when the value is empty.
    const std::string separator(42, '-');
    EXPECT_EQ(FileText(programFolder.File("BrindleTrace.txt")), "Brindle\r\n"
                                                                "Version 1.1.0\r\n" +
                                                                    separator +
                                                                    "\r\n"
                                                                    "Preferences\r\n"
                                                                    "Wave Directory \r\n"
                                                                    "Last Directory \r\n"
                                                                    "Target Directory \r\n"
                                                                    "Last Used Directory 1 \r\n"
                                                                    "Same as Wave Directory 1 \r\n"
                                                                    "Gap Length 0 \r\n"
                                                                    "Tool Tips 1 \r\n"
                                                                    "Status Tips 1 \r\n"
                                                                    "XP Styles 1 \r\n"
                                                                    "Delete Files 0 \r\n" +
                                                                    separator + "\r\n");

    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    // Destroys the window while the temporary folder and the catcher still exist.
    window.reset();
}

#include "MainWindowRunTest.moc"
