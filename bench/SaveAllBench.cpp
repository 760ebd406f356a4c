// Save All as the main window runs it, on the offscreen platform: opens the inputs as the open
// command does, then saves them joined through the join dialog. Prints the seconds of the opens
// and of the save from the save dialog's answer to its end, for bench/saveall_bench.sh to set
// beside brindle-join.
//
//   saveall_bench OUTPUT INPUT...

#include "app/MainWindow.h"
#include "gui/ErrorBox.h"
#include "support/Tracer.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: saveall_bench OUTPUT INPUT...\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    bool failed = false;
    new ErrorPresenter([&failed](const std::string& text, const QString&) {
        std::fprintf(stderr, "saveall_bench: %s\n", text.c_str());
        failed = true;
    });
    const std::string output = argv[1];
    const std::vector<std::string> inputs(argv + 2, argv + argc);

    Preferences prefs;
    // The clock stops while the save dialog is made: the user's answer takes longer anyway.
    using Clock = std::chrono::steady_clock;
    Clock::duration took{};
    Clock::time_point start = Clock::now();
    FileChooser answers;
    answers.SaveFile = [&](QFileDialog&) {
        start = Clock::now();
        return output;
    };
    // The trace of this run goes beside the output, not into the build.
    WindowServices services;
    services.TraceDirectory = std::filesystem::absolute(output).parent_path().string();
    services.Files = answers;
    MainWindow window(prefs, {}, services);
    Guarded([&] { window.OpenFiles(inputs); });
    took = Clock::now() - start;
    window.findChild<QAction*>(QStringLiteral("ActionSaveTracks"))->trigger();
    took += Clock::now() - start;
    std::printf("%.4f\n", std::chrono::duration<double>(took).count());
    return failed ? 1 : 0;
}
