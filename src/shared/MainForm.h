#pragma once
// What the dialogs and the settings store need of the main window, without knowing its class:
// the window itself, its track list view, the track list and the run's trace file. The main
// window fills it in when it is created and empties it when it goes.

#include <functional>

class QTableWidget;
class QWidget;
class TTrackList;
class TTraceFile;

struct TMainForm {
    QWidget* Form = nullptr;           // the main window
    QTableWidget* TrackView = nullptr; // its list view, lstTracks
    // The width of a column of the list view as it is to be stored (-1: nobody has set it), and
    // the width stored for it (-1 sizes it to its contents, -2 to its header).
    std::function<int(int column)> ColumnWidth;
    std::function<void(int column, int width)> SetColumnWidth;
    // The process-wide track list (New replaces it, so it is asked for each time).
    std::function<const TTrackList&()> Tracks;
    // The trace file of the run; null once it has been written out.
    std::function<TTraceFile*()> Trace;
};

// The main window's parts; all empty while there is no main window.
extern TMainForm MainForm;
