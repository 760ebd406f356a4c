// Save All as the main window runs it, on the offscreen platform: opens the inputs as the open
// command does, then saves them joined through the join dialog. Prints the seconds from the
// first open to the end of the save, for bench/saveall_bench.sh to set beside brindle-join.
//
//   saveall_bench OUTPUT INPUT...

#include "app/BrindleDataModule.h"
#include "app/Main.h"
#include "join/DlgCopy.h"
#include "platform/ErrorBox.h"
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
    SetErrorBoxHook([&failed](const std::string& text) {
        std::fprintf(stderr, "saveall_bench: %s\n", text.c_str());
        failed = true;
    });
    const std::string output = argv[1];
    const std::vector<std::string> inputs(argv + 2, argv + argc);
    // The trace of this run goes beside the output, not into the build.
    SetTraceFolder(std::filesystem::absolute(output).parent_path().string());

    TfrmMenu window;
    TDlgCopyWave copyDialog;
    DlgCopyWave = &copyDialog;
    TKorrData data;
    KorrData = &data;
    window.SaveDialogHook = [&output](QFileDialog&) {
        return output;
    };

    const auto start = std::chrono::steady_clock::now();
    Guarded([&] { window.OpenFiles(inputs); });
    window.ActionSaveTracks->trigger();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.4f\n", took.count());
    DlgCopyWave = nullptr;
    KorrData = nullptr;
    return failed ? 1 : 0;
}
