#include "app/TrackView.h"

#include "support/TrackTitle.h"

#include <QEvent>
#include <QHeaderView>

#include <algorithm>

TTrackView::TTrackView(QWidget* parent) : QTableWidget(0, 5, parent) {
    setItemDelegateForColumn(0, new TTrackTitleDelegate(this));
    // Out of the Tab order, but it takes the focus when clicked and is given it by the window.
    setFocusPolicy(Qt::ClickFocus);
    setTabKeyNavigation(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TTrackView::SectionResized);
}

int TTrackView::StoredColumnWidth(int column) const {
    return column == 0 ? TitleWidth : columnWidth(column);
}

QTableWidgetItem* TTrackView::MakeTitleItem(const QString& title) {
    auto* item = new QTableWidgetItem(title);
    item->setToolTip(title);
    item->setData(Qt::AccessibleTextRole, title);
    return item;
}

QModelIndex TTrackView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const int column = std::max(currentIndex().column(), 0);
    if (rowCount() > 0 && cursorAction == MoveHome)
        return model()->index(0, column);
    if (rowCount() > 0 && cursorAction == MoveEnd)
        return model()->index(rowCount() - 1, column);
    return QTableWidget::moveCursor(cursorAction, modifiers);
}

bool TTrackView::viewportEvent(QEvent* event) {
    const bool result = QTableWidget::viewportEvent(event);
    // Also when a scroll bar comes or goes and the viewport alone changes its width.
    if (event->type() == QEvent::Resize)
        FitTitleColumn();
    return result;
}

void TTrackView::SectionResized(int column, int, int newWidth) {
    if (Fitting)
        return;
    if (column == 0)
        TitleWidth = newWidth;
    FitTitleColumn();
}

void TTrackView::FitTitleColumn() {
    int others = 0;
    for (int column = 1; column < columnCount(); ++column)
        others += columnWidth(column);
    const int width = std::max(TitleWidth, viewport()->width() - others);
    if (width == columnWidth(0))
        return;
    Fitting = true;
    setColumnWidth(0, width);
    Fitting = false;
}
