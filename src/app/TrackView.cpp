/*
 * Lays out a QTableView's columns itself. OwnWidths holds each column's width as set by the user
 * or the settings, or Following. FitColumns turns those into real widths: it measures the number
 * columns from RowWidths and gives column 0 the viewport width left over. RowWidths is a per-row
 * cache of cell widths, kept in step by the model's insert, remove, move and dataChanged signals.
 * Resets, layout changes and font or style changes mark it stale. A drag exports the selection as
 * a copy; ShowDropLine and paintEvent draw the landing line.
 */
#include "app/TrackView.h"

#include "gui/TrackTitle.h"

#include <QDrag>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <algorithm>

TrackView::TrackView(QWidget* parent) : QTableView(parent) {
    setItemDelegateForColumn(0, new TrackTitleDelegate(this));
    // Out of the Tab order, but it takes the focus when clicked and is given it by the window.
    setFocusPolicy(Qt::ClickFocus);
    // Tab then leaves the view instead of stepping through its cells.
    setTabKeyNavigation(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // sectionResized also fires for the widths FitColumns sets. SectionResized tells those apart
    // from the user's drags through Fitting.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TrackView::SectionResized);
}

int TrackView::StoredColumnWidth(int column) const {
    // at() throws for a column outside 0..4.
    return OwnWidths.at(static_cast<size_t>(column));
}

void TrackView::SetStoredColumnWidth(int column, int width) {
    if (width == -2)
        width = horizontalHeader()->sectionSizeHint(column);
    // Any other negative value, -1 included, hands the column back to its contents.
    OwnWidths.at(static_cast<size_t>(column)) = width < 0 ? Following : width;
    FitColumns();
}

QModelIndex TrackView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    // With no current index the column is -1; max makes it 0.
    const int column = std::max(currentIndex().column(), 0);
    const int rows = model() ? model()->rowCount() : 0;
    // Home and End keep the current column. With no rows, the base class handles them.
    if (rows > 0 && cursorAction == MoveHome)
        return model()->index(0, column);
    if (rows > 0 && cursorAction == MoveEnd)
        return model()->index(rows - 1, column);
    return QTableView::moveCursor(cursorAction, modifiers);
}

bool TrackView::viewportEvent(QEvent* event) {
    // The base class handles the event first, so the viewport already has its new size when the
    // columns are fitted.
    const bool result = QTableView::viewportEvent(event);
    // Also when a scroll bar comes or goes and the viewport alone changes its width.
    if (event->type() == QEvent::Resize)
        FitColumns();
    return result;
}

void TrackView::SectionResized(int column, int, int newWidth) {
    // Without this check, each width FitColumns sets would come back here and be stored as if the
    // user had chosen it.
    if (Fitting)
        return;
    // Dragged by the user: the column keeps that width from now on.
    OwnWidths.at(static_cast<size_t>(column)) = newWidth;
    // Fitting again gives the Title column the room the dragged column left or took.
    FitColumns();
}

void TrackView::setModel(QAbstractItemModel* newModel) {
    // Signals from the previous model must no longer reach RowWidths.
    for (const QMetaObject::Connection& connection : ModelConnections)
        disconnect(connection);
    ModelConnections.clear();
    QTableView::setModel(newModel);
    WidthsStale = true;
    if (!newModel)
        return;
    const auto stale = [this] {
        WidthsStale = true;
    };
    ModelConnections = {
        connect(newModel, &QAbstractItemModel::modelReset, this, stale),
        connect(newModel, &QAbstractItemModel::layoutChanged, this, stale),
        connect(newModel, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    // Each new row gets a zero entry in every column's cache. Then columns 1..4 of
                    // the new rows are measured.
                    for (std::vector<int>& widths : RowWidths)
                        widths.insert(widths.begin() + first, static_cast<size_t>(last - first + 1),
                                      0);
                    MeasureRows(first, last, 1, 4);
                }),
        connect(newModel, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int last) {
                    for (std::vector<int>& widths : RowWidths)
                        widths.erase(widths.begin() + first, widths.begin() + last + 1);
                }),
        connect(newModel, &QAbstractItemModel::rowsMoved, this,
                [this](const QModelIndex&, int start, int end, const QModelIndex&, int row) {
                    RowsMoved(start, end, row);
                }),
        connect(newModel, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                    // Columns are clamped to 1..4. A change to Title alone gives 1..0, so nothing
                    // is measured.
                    MeasureRows(topLeft.row(), bottomRight.row(), std::max(topLeft.column(), 1),
                                std::min(bottomRight.column(), 4));
                }),
    };
}

void TrackView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        WidthsStale = true;
}

void TrackView::MeasureRows(int first, int last, int firstColumn, int lastColumn) {
    if (WidthsStale)
        return; // measured in full when next needed
    QStyleOptionViewItem option;
    // The option carries this view's font and style, so the measured widths match what is painted.
    initViewItemOption(&option);
    for (int column = firstColumn; column <= lastColumn; ++column) {
        std::vector<int>& widths = RowWidths.at(static_cast<size_t>(column));
        // The size check stops at the end of a cache not yet sized for the model.
        for (int row = first; row <= last && row < static_cast<int>(widths.size()); ++row)
            widths[static_cast<size_t>(row)] =
                itemDelegate()->sizeHint(option, model()->index(row, column)).width();
    }
}

void TrackView::RowsMoved(int start, int end, int destination) {
    // Qt's destination is the row before which the moved rows went, counted before the move.
    for (std::vector<int>& widths : RowWidths) {
        // A cache whose size does not match the row count has not been built. It is skipped and
        // rebuilt by ContentWidth when next needed.
        if (widths.size() != static_cast<size_t>(model()->rowCount()))
            continue;
        const auto first = widths.begin();
        // Moving row 1 down to destination 4 rotates entries 1..3 so that old 1 lands at 3. Moving
        // row 3 up to destination 1 rotates entries 1..3 so that old 3 comes first.
        if (destination > end)
            std::rotate(first + start, first + end + 1, first + destination);
        else
            std::rotate(first + destination, first + start, first + end + 1);
    }
}

int TrackView::ContentWidth(int column) {
    // Every row, not only those in sight: a wider value further down must not be cut.
    const int rows = model()->rowCount();
    // The whole cache is rebuilt when stale or sized for another row count. WidthsStale is cleared
    // first because MeasureRows does nothing while it is set.
    if (WidthsStale || RowWidths[1].size() != static_cast<size_t>(rows)) {
        for (std::vector<int>& widths : RowWidths)
            widths.assign(static_cast<size_t>(rows), 0);
        WidthsStale = false;
        MeasureRows(0, rows - 1, 1, 4);
    }
    const std::vector<int>& widths = RowWidths.at(static_cast<size_t>(column));
    // An empty list needs no width, so the header hint alone decides.
    const int widest = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    // One pixel more for the grid line when it is shown.
    return widest + (showGrid() ? 1 : 0);
}

void TrackView::FitColumns() {
    if (!model())
        return;
    // Fitting stays set across every setColumnWidth call below.
    Fitting = true;
    int others = 0;
    for (int column = 1; column < model()->columnCount(); ++column) {
        int width = OwnWidths.at(static_cast<size_t>(column));
        if (width == Following)
            width = std::max(horizontalHeader()->sectionSizeHint(column), ContentWidth(column));
        // Setting only changed widths avoids needless resize signals and repaints.
        if (width != columnWidth(column))
            setColumnWidth(column, width);
        others += width;
    }
    const int own =
        OwnWidths[0] == Following ? horizontalHeader()->sectionSizeHint(0) : OwnWidths[0];
    // Title takes what is left, but never less than its own width: a viewport of 600 with 260 in
    // the other columns and an own width of 80 gives 340. A viewport of 300 gives 80, and the
    // columns then overrun the viewport.
    const int title = std::max(own, viewport()->width() - others);
    if (title != columnWidth(0))
        setColumnWidth(0, title);
    Fitting = false;
}

void TrackView::ShowDropLine(int row, bool below) {
    // An unchanged line needs no repaint.
    if (row == DropRow && below == DropBelow)
        return;
    DropRow = row;
    DropBelow = below;
    // The whole viewport is repainted so that the old line disappears as the new one appears.
    viewport()->update();
}

void TrackView::startDrag(Qt::DropActions) {
    const QModelIndexList rows = selectionModel()->selectedRows();
    // Without a selection there is nothing to drag.
    if (rows.isEmpty())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(model()->mimeData(rows));
    // A copy: the window moves the track itself when the row is dropped.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    // exec blocks until the drag ends, so the line is hidden afterwards, whether or not anything
    // was dropped.
    ShowDropLine(-1, false);
}

void TrackView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    // Only a row the model still has gets a line; a stale DropRow draws nothing.
    if (DropRow < 0 || !model() || DropRow >= model()->rowCount())
        return;
    const QRect row = visualRect(model()->index(DropRow, 0));
    // visualRect is in viewport coordinates, so the line is drawn along the row's top or bottom
    // edge there.
    const int y = DropBelow ? row.bottom() : row.top();
    QPainter painter(viewport());
    // A two-pixel line in the palette's text colour.
    painter.setPen(QPen(palette().color(QPalette::Text), 2));
    painter.drawLine(0, y, viewport()->width(), y);
}
