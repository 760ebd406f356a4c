#include "GuiTestSupport.h"
#include "TestFiles.h"

#include "platform/ErrorBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

void ClearErrors() {
    CapturedErrors().clear();
}

std::string TestHome() {
    return Home();
}

void OnNextModal(std::function<void(QWidget*)> act, int timeoutMs) {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, timer, timeoutMs, poll]() {
        if (QWidget* modal = QApplication::activeModalWidget()) {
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
    for (const char* sub : {"config", "state", "runtime", "data", "cache"})
        fs::create_directories(home.Path() / sub);
    fs::permissions(home.Path() / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    setenv("HOME", home.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.Path() / "config").c_str(), 1);
    setenv("XDG_STATE_HOME", (home.Path() / "state").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home.Path() / "runtime").c_str(), 1);
    setenv("XDG_DATA_HOME", (home.Path() / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home.Path() / "cache").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    QApplication app(argc, argv);
    SetErrorBoxHook(
        [](const std::string& text) { testing_support::CapturedErrors().push_back(text); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
