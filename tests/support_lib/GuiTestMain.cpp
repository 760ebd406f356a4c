/*
 * Runs every GUI test under gtest in one offscreen QApplication, in a process with a private home
 * folder, and supplies the helpers tests use to find windows, answer dialogs and catch error
 * boxes. main sets up the home and the environment, then installs an application-wide
 * ErrorPresenter that appends each error text to CapturedErrors; ErrorBoxes can swap that
 * presenter for the life of an object. OnNextModal only works while the Qt event loop runs, since
 * it polls through timers.
 */
#include "GuiTestSupport.h"
#include "TestFiles.h"

#include "app/MainWindow.h"
#include "gui/ErrorBox.h"
#include "gui/JoinProgressDialog.h"
#include "platform/IniFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

namespace testing_support {

namespace {
// A function-local static that main fills once before any test runs, so TestHome() is empty until
// then.
std::string& Home() {
    static std::string home;
    return home;
}
} // namespace

std::vector<std::string>& CapturedErrors() {
    static std::vector<std::string> errors;
    return errors;
}

void UseTestSoundCard() {
    std::ofstream(TestHome() + "/.asoundrc")
        << "pcm.testcard { type file; slave.pcm \"null\"; file \"/dev/null\"; "
           "format \"raw\"; hint { show on; description \"Test Card\" } }\n";
}

JoinProgressDialog* JoinDialog() {
    return TopLevel<JoinProgressDialog>("CopyDialog");
}

FileChooser FileAnswers::Chooser() {
    FileChooser chooser = DesktopFileChooser();
    // Each wrapper reads the member answer when the dialog is due, not when the chooser is made,
    // so a test can set or clear answers later. An unset answer falls back to the desktop function
    // captured here.
    chooser.OpenFiles = [this, desktop = chooser.OpenFiles](QFileDialog& dialog) {
        return Open ? Open(dialog) : desktop(dialog);
    };
    chooser.SaveFile = [this, desktop = chooser.SaveFile](QFileDialog& dialog) {
        return Save ? Save(dialog) : desktop(dialog);
    };
    chooser.SplitFile = [this, desktop = chooser.SplitFile](QFileDialog& dialog) {
        return Split ? Split(dialog) : desktop(dialog);
    };
    return chooser;
}

void ClearErrors() {
    CapturedErrors().clear();
}

std::string TestHome() {
    return Home();
}

std::string SettingsFileName() {
    return ::UserSettingsFileName();
}

void OnNextModal(std::function<void(QWidget*)> act, int timeoutMs,
                 std::function<bool(QWidget*)> wanted) {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    // The poll closure holds a shared pointer to itself so that timers can re-arm it. Setting it
    // to nullptr when done breaks that cycle and makes any pending tick do nothing.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, timer, timeoutMs, poll, wanted]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && (!wanted || wanted(modal))) {
            act(modal);
            *poll = nullptr;
            return;
        }
        // After timeoutMs with no accepted modal widget, it gives up silently and act never runs.
        if (timer->elapsed() > timeoutMs) {
            *poll = nullptr;
            return;
        }
        QTimer::singleShot(10, [poll]() {
            if (*poll)
                (*poll)();
        });
    };
    // The first check runs from the event loop, not now, so a dialog that the next call shows with
    // exec() is already up when it looks.
    QTimer::singleShot(0, [poll]() {
        if (*poll)
            (*poll)();
    });
}

WindowServices TestServices(FileChooser files, DiskAccess disk) {
    WindowServices services;
    services.Disk = std::move(disk);
    services.TraceDirectory = (std::filesystem::path(TestHome()) / "program").string();
    services.Files = std::move(files);
    return services;
}

ErrorBoxes::ErrorBoxes(std::function<void(const std::string&, const std::string&)> report) {
    if (report) {
        presenter = new ErrorPresenter(
            [report = std::move(report)](const std::string& text, const QString& topic) {
                report(text, topic.toStdString());
            });
        return;
    }
    // Without a report, every ErrorPresenter directly under the application is detached and kept
    // here; the destructor re-parents them. With a report, none is touched.
    for (ErrorPresenter* existing :
         qApp->findChildren<ErrorPresenter*>(QString(), Qt::FindDirectChildrenOnly)) {
        existing->setParent(nullptr);
        setAside.push_back(existing);
    }
}

ErrorBoxes::~ErrorBoxes() {
    delete presenter;
    for (QObject* existing : setAside)
        existing->setParent(qApp);
}

} // namespace testing_support

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    // One private home per test process; removed at exit.
    static testing_support::TempDir home;
    testing_support::Home() = home.Path().string();
    testing_support::UsePrivateHome(home.Path());
    // The trace goes beside the program, which every test program shares with the others in
    // the build's bin folder: each process gets a program folder of its own (TestServices).
    fs::create_directories(home.Path() / "program");
    // Overwrite is 0, so a QT_QPA_PLATFORM set from outside wins. It is set before QApplication is
    // built, which reads it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    QApplication app(argc, argv);
    // Every test's error boxes are captured, not shown.
    new ErrorPresenter([](const std::string& text, const QString&) {
        testing_support::CapturedErrors().push_back(text);
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
