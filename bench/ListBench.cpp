// The track list of the main window with 999 tracks, on the offscreen platform, with every format
// on: opens the inputs as the open command does (header checks, then the rows added at once),
// then moves the selected track down with Edit > Move Down a number of times, each move painted.
// Last, the same tracks are added to an empty list view of their own, without reading a file.
// Prints the rows, the seconds of the open, the median seconds of one move and the seconds of
// the add, for bench/tracks_bench.sh.
//
//   list_bench MOVES INPUT...

#include "app/MainWindow.h"
#include "app/TrackListModel.h"
#include "app/TrackView.h"
#include "gui/ErrorBox.h"
#include "support/Tracer.h"

#include <QAction>
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: list_bench MOVES INPUT...\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    bool failed = false;
    new ErrorPresenter([&failed](const std::string& text, const QString&) {
        std::fprintf(stderr, "list_bench: %s\n", text.c_str());
        failed = true;
    });
    const int moves = std::atoi(argv[1]);
    const std::vector<std::string> inputs(argv + 2, argv + argc);

    Preferences prefs;
    WindowServices services;
    services.TraceDirectory = std::filesystem::temp_directory_path().string();
    MainWindow window(prefs, {}, services);
    window.show();
    QApplication::processEvents();
    prefs.AllFormats = true; // after the first showing, which reads the settings

    using Clock = std::chrono::steady_clock;
    const Clock::time_point opening = Clock::now();
    Guarded([&] { window.OpenFiles(inputs); });
    QApplication::processEvents();
    const double opened = std::chrono::duration<double>(Clock::now() - opening).count();

    // Moves the first track down, row after row, as the user would with the keyboard.
    std::vector<double> moved;
    auto* view = window.findChild<TrackView*>(QStringLiteral("lstTracks"));
    view->selectRow(0);
    for (int i = 0; i < moves; ++i) {
        const Clock::time_point start = Clock::now();
        window.findChild<QAction*>(QStringLiteral("ActionMoveDown"))->trigger();
        QApplication::processEvents();
        moved.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(moved.begin(), moved.end());

    TrackListModel model;
    TrackView addedTo;
    addedTo.setModel(&model);
    addedTo.resize(view->size());
    addedTo.show();
    QApplication::processEvents();
    TrackList tracks = window.Tracks();
    const Clock::time_point adding = Clock::now();
    model.Append(std::move(tracks));
    addedTo.FitColumns();
    QApplication::processEvents();
    const double added = std::chrono::duration<double>(Clock::now() - adding).count();

    std::printf("%d %.4f %.4f %.4f\n", view->model()->rowCount(), opened,
                moved.empty() ? 0.0 : moved[moved.size() / 2], added);
    return failed ? 1 : 0;
}
