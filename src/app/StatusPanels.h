#pragma once
// StatusPanels: the main window's status bar: the hint panel, the list's totals and format, and
// the notice that there is no sound output to preview on.

#include <QCoreApplication>
#include <QObject>
#include <QString>

#include <cstdint>

class QLabel;
class QMainWindow;
class StatusHintPanel;
class TrackList;

class StatusPanels : public QObject {
    // Its texts are the window's, translated as the window's.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
public:
    // Adds the panels to the window's status bar.
    explicit StatusPanels(QMainWindow& window);

    // Shows the long hint of the command under the pointer, while automatic hints are on.
    void ShowTip(const QString& tip);
    void SetAutoHints(bool on);
    // Empties the hint panel, as when the pointer has left the control whose hint it showed.
    void ClearHint();
    // The list's total size and the joined file's length (`joinedTenths`, gaps included); the
    // list's format when `showFormat` and the list is not empty.
    void ShowTotals(const TrackList& tracks, int32_t joinedTenths, bool showFormat);
    // Says from now on that previews cannot play.
    void ShowNoPlayback();

private:
    StatusHintPanel* Hint = nullptr;
    QLabel* TotalSize = nullptr;
    QLabel* TotalLength = nullptr;
    QLabel* Format = nullptr;
    QLabel* Playback = nullptr;
    bool AutoHints = true;
};
