// Program entry: the application object, the forms created once, the message loop.

#include "app/MainWindow.h"
#include "app/ProgramArguments.h"
#include "gui/Languages.h"
#include "gui/TermSignal.h"
#include "settings/Preferences.h"
#include "support/CommandLine.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    const ProgramArguments arguments = ReadProgramArguments(argc, argv);
    switch (arguments.Action) {
    case ProgramArguments::Request::Help:
        std::fputs(ProgramUsageText, stdout);
        return 0;
    case ProgramArguments::Request::Version:
        std::fputs(VersionLine("brindle").c_str(), stdout);
        return 0;
    case ProgramArguments::Request::UsageError:
        std::fputs(UsageErrorText("brindle", arguments.Error).c_str(), stderr);
        return 2;
    case ProgramArguments::Request::Run:
        break;
    }

    // The toolkit reads (and takes its options out of) only what comes before a "--".
    int toolkitArgc = arguments.ToolkitArgc;
    QApplication app(toolkitArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Brindle"));
    QApplication::setOrganizationName(QStringLiteral("Harrowgate"));
    // Wayland desktops match the window to its desktop entry (name and icon) by this id.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.harrowgate.Brindle"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/brindle.svg")));
    UseUserLanguage(app);

    std::vector<std::string> files(argv + 1, argv + toolkitArgc);
    files.insert(files.end(), arguments.FilesAfterEnd.begin(), arguments.FilesAfterEnd.end());

    // The program's preferences: read at the window's first showing, stored as it closes.
    Preferences preferences;
    auto mainWindow = std::make_unique<MainWindow>(preferences, std::move(files));

    const TermSignalWatch termSignals([window = mainWindow.get()] { window->EndSession(); });

    mainWindow->show();
    const int result = QApplication::exec();
    mainWindow.reset();
    return result;
}
