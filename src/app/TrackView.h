#pragma once
// TrackView: the main window's list view lstTracks, one row per track of its model. It keeps the
// keyboard focus without being a Tab stop, moves the selection by rows, shows each title with its
// file name visible, sizes the number columns to their values and gives the Title column the width
// they leave. A dragged row stays where it is; a line shows where it will land.

#include <QTableView>

#include <array>
#include <vector>

class TrackView : public QTableView {
    Q_OBJECT
public:
    explicit TrackView(QWidget* parent = nullptr);

    // Also follows the model's changes to measure only the rows that changed.
    void setModel(QAbstractItemModel* model) override;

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
    void changeEvent(QEvent* event) override;

private:
    void SectionResized(int column, int oldWidth, int newWidth);
    // The width the widest value of a number column needs.
    int ContentWidth(int column);
    // Measures rows first..last of columns firstColumn..lastColumn into RowWidths.
    void MeasureRows(int first, int last, int firstColumn, int lastColumn);
    void RowsMoved(int start, int end, int destination);

    static constexpr int Following = -1; // a width nobody has set
    std::array<int, 5> OwnWidths{Following, Following, Following, Following, Following};
    bool Fitting = false;
    // The width each row's value needs, per number column (the Title's stays empty): with 999
    // rows, measuring every row after each move would take longer than the move itself.
    std::array<std::vector<int>, 5> RowWidths;
    bool WidthsStale = true; // measured again in full at the next fitting
    std::vector<QMetaObject::Connection> ModelConnections;
    int DropRow = -1;
    bool DropBelow = false;
};
