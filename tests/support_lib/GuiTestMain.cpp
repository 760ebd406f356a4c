#include "GuiTestSupport.h"
#include "TestFiles.h"

#include "gui/JoinProgressDialog.h"
#include "platform/ErrorBox.h"
#include "platform/IniFile.h"
#include "support/Tracer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace testing_support {

namespace {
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
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, timer, timeoutMs, poll, wanted]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && (!wanted || wanted(modal))) {
            act(modal);
            *poll = nullptr;
            return;
        }
        if (timer->elapsed() > timeoutMs) {
            *poll = nullptr;
            return;
        }
        QTimer::singleShot(10, [poll]() {
            if (*poll)
                (*poll)();
        });
    };
    QTimer::singleShot(0, [poll]() {
        if (*poll)
            (*poll)();
    });
}

} // namespace testing_support

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    // One private home per test process; removed at exit.
    static testing_support::TempDir home;
    testing_support::Home() = home.Path().string();
    testing_support::UsePrivateHome(home.Path());
    // The trace goes beside the program, which every test program shares with the others in
    // the build's bin folder: each process gets a program folder of its own instead.
    fs::create_directories(home.Path() / "program");
    SetTraceFolder((home.Path() / "program").string());
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    QApplication app(argc, argv);
    SetErrorBoxHook(
        [](const std::string& text) { testing_support::CapturedErrors().push_back(text); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
