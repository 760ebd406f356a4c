#include "app/TrackView.h"

#include "gui/TrackTitle.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyleOptionViewItem>

#include <algorithm>

TrackView::TrackView(QWidget* parent) : QTableWidget(0, 5, parent) {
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

QTableWidgetItem* TrackView::MakeTitleItem(const QString& title) {
    auto* item = new QTableWidgetItem(title);
    item->setToolTip(title);
    item->setData(Qt::AccessibleTextRole, title);
    return item;
}

QModelIndex TrackView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const int column = std::max(currentIndex().column(), 0);
    if (rowCount() > 0 && cursorAction == MoveHome)
        return model()->index(0, column);
    if (rowCount() > 0 && cursorAction == MoveEnd)
        return model()->index(rowCount() - 1, column);
    return QTableWidget::moveCursor(cursorAction, modifiers);
}

bool TrackView::viewportEvent(QEvent* event) {
    const bool result = QTableWidget::viewportEvent(event);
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
    for (int row = 0; row < rowCount(); ++row)
        widest =
            std::max(widest, itemDelegate()->sizeHint(option, model()->index(row, column)).width());
    return widest + (showGrid() ? 1 : 0);
}

void TrackView::FitColumns() {
    Fitting = true;
    int others = 0;
    for (int column = 1; column < columnCount(); ++column) {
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
