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
    setTabKeyNavigation(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TrackView::SectionResized);
}

int TrackView::StoredColumnWidth(int column) const {
    return OwnWidths.at(static_cast<size_t>(column));
}

void TrackView::SetStoredColumnWidth(int column, int width) {
    if (width == -2)
        width = horizontalHeader()->sectionSizeHint(column);
    OwnWidths.at(static_cast<size_t>(column)) = width < 0 ? Following : width;
    FitColumns();
}

QModelIndex TrackView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const int column = std::max(currentIndex().column(), 0);
    const int rows = model() ? model()->rowCount() : 0;
    if (rows > 0 && cursorAction == MoveHome)
        return model()->index(0, column);
    if (rows > 0 && cursorAction == MoveEnd)
        return model()->index(rows - 1, column);
    return QTableView::moveCursor(cursorAction, modifiers);
}

bool TrackView::viewportEvent(QEvent* event) {
    const bool result = QTableView::viewportEvent(event);
    // Also when a scroll bar comes or goes and the viewport alone changes its width.
    if (event->type() == QEvent::Resize)
        FitColumns();
    return result;
}

void TrackView::SectionResized(int column, int, int newWidth) {
    if (Fitting)
        return;
    // Dragged by the user: the column keeps that width from now on.
    OwnWidths.at(static_cast<size_t>(column)) = newWidth;
    FitColumns();
}

int TrackView::ContentWidth(int column) const {
    // Every row, not only those in sight: a wider value further down must not be cut.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int widest = 0;
    for (int row = 0; row < model()->rowCount(); ++row)
        widest =
            std::max(widest, itemDelegate()->sizeHint(option, model()->index(row, column)).width());
    return widest + (showGrid() ? 1 : 0);
}

void TrackView::FitColumns() {
    if (!model())
        return;
    Fitting = true;
    int others = 0;
    for (int column = 1; column < model()->columnCount(); ++column) {
        int width = OwnWidths.at(static_cast<size_t>(column));
        if (width == Following)
            width = std::max(horizontalHeader()->sectionSizeHint(column), ContentWidth(column));
        if (width != columnWidth(column))
            setColumnWidth(column, width);
        others += width;
    }
    const int own =
        OwnWidths[0] == Following ? horizontalHeader()->sectionSizeHint(0) : OwnWidths[0];
    const int title = std::max(own, viewport()->width() - others);
    if (title != columnWidth(0))
        setColumnWidth(0, title);
    Fitting = false;
}

void TrackView::ShowDropLine(int row, bool below) {
    if (row == DropRow && below == DropBelow)
        return;
    DropRow = row;
    DropBelow = below;
    viewport()->update();
}

void TrackView::startDrag(Qt::DropActions) {
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(model()->mimeData(rows));
    // A copy: the window moves the track itself when the row is dropped.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    ShowDropLine(-1, false);
}

void TrackView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (DropRow < 0 || !model() || DropRow >= model()->rowCount())
        return;
    const QRect row = visualRect(model()->index(DropRow, 0));
    const int y = DropBelow ? row.bottom() : row.top();
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Text), 2));
    painter.drawLine(0, y, viewport()->width(), y);
}
