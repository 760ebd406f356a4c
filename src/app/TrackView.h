#pragma once
// TTrackView: the main window's list view lstTracks, one row per track. It keeps the keyboard
// focus without being a Tab stop, moves the selection by rows, shows each title with its file
// name visible and gives the Title column the width the other columns leave.

#include <QTableWidget>

class TTrackView : public QTableWidget {
    Q_OBJECT
public:
    explicit TTrackView(QWidget* parent = nullptr);

    // The width of `column` as set by the user or the settings, to be stored: for the Title
    // column this is its own width, not the room it has been widened to.
    int StoredColumnWidth(int column) const;

    // The title cell of a track: the full path as text, tool tip and accessible text.
    static QTableWidgetItem* MakeTitleItem(const QString& title);

protected:
    // Home and End go to the first and the last row, as in a list.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Widens the Title column to the room left by the others, never below its own width.
    void FitTitleColumn();
    void SectionResized(int column, int oldWidth, int newWidth);

    int TitleWidth = 150; // the Title column's own width
    bool Fitting = false;
};
