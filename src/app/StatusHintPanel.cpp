#include "app/StatusHintPanel.h"

#include <QResizeEvent>

#include <algorithm>

StatusHintPanel::StatusHintPanel(QWidget* parent) : QLabel(parent) {
    // Its text never makes the panel wider than the room it is given.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumWidth(0);
}

void StatusHintPanel::SetHint(const QString& hint) {
    FullHint = hint;
    ShowFitting();
}

void StatusHintPanel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    ShowFitting();
}

void StatusHintPanel::ShowFitting() {
    // A panel not on screen has no width of its own yet: it is fitted when shown and resized.
    if (!isVisible()) {
        setText(FullHint);
        return;
    }
    const int room = contentsRect().width() - 2 * margin();
    setText(fontMetrics().elidedText(FullHint, Qt::ElideRight, std::max(room, 0)));
}
