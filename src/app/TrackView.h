#pragma once
// TrackView: the main window's list view lstTracks, one row per track. It keeps the keyboard
// focus without being a Tab stop, moves the selection by rows, shows each title with its file
// name visible, sizes the number columns to their values and gives the Title column the width
// they leave.

#include <QTableWidget>

#include <array>

class TrackView : public QTableWidget {
    Q_OBJECT
public:
    explicit TrackView(QWidget* parent = nullptr);

    // The width of `column` as set by the user or the settings, to be stored: for the Title
    // column this is its own width, not the room it has been widened to. -1 while nobody has
    // set it: the column then follows its contents (Title: takes the room the others leave).
    int StoredColumnWidth(int column) const;
    // Sets the width the user or the settings chose; -1 hands the column back to its contents,
    // -2 makes it as wide as its header text.
    void SetStoredColumnWidth(int column, int width);
    // Sizes the columns nobody has set to their contents (Size, Length, Start and End to their
    // widest value or header) and gives the Title column the rest; run after every rebuild.
    void FitColumns();

    // The title cell of a track: the full path as text, tool tip and accessible text.
    static QTableWidgetItem* MakeTitleItem(const QString& title);

protected:
    // Home and End go to the first and the last row, as in a list.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool viewportEvent(QEvent* event) override;

private:
    void SectionResized(int column, int oldWidth, int newWidth);
    // The width the widest value of a number column needs.
    int ContentWidth(int column) const;

    static constexpr int Following = -1; // a width nobody has set
    std::array<int, 5> OwnWidths{Following, Following, Following, Following, Following};
    bool Fitting = false;
};
