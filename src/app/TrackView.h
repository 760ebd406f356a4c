#pragma once
// TrackView: the main window's list view lstTracks, one row per track of its model. It keeps the
// keyboard focus without being a Tab stop, moves the selection by rows, shows each title with its
// file name visible, sizes the number columns to their values and gives the Title column the width
// they leave. A dragged row stays where it is; a line shows where it will land.

#include <QTableView>

#include <array>

class TrackView : public QTableView {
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
    // Shows the line where a dragged row will land: at the top of `row`, or at its bottom when
    // `below`; a row of -1 hides it.
    void ShowDropLine(int row, bool below);
    // The row the drop line is shown at, -1 while none is shown.
    int DropLineRow() const { return DropRow; }

protected:
    // Home and End go to the first and the last row, as in a list.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool viewportEvent(QEvent* event) override;
    // Drags the selected row with only the system's small drag picture: no second copy of the
    // row follows the pointer.
    void startDrag(Qt::DropActions supportedActions) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SectionResized(int column, int oldWidth, int newWidth);
    // The width the widest value of a number column needs.
    int ContentWidth(int column) const;

    static constexpr int Following = -1; // a width nobody has set
    std::array<int, 5> OwnWidths{Following, Following, Following, Following, Following};
    bool Fitting = false;
    int DropRow = -1;
    bool DropBelow = false;
};
