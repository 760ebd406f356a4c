#pragma once
// How a track's title (its full path) is shown where it does not fit: the folder part gives way
// first, so the file's own name stays readable.

#include <QComboBox>
#include <QString>
#include <QStyledItemDelegate>

class QFontMetrics;

// `title` as it fits into `width` pixels of `metrics`: whole when it fits; otherwise the folder
// is cut in the middle and the file name kept ("/home/…/takes/Take 2.wav"); when not even the
// name fits, the name itself is cut in the middle, keeping its extension.
QString ElideTitle(const QString& title, const QFontMetrics& metrics, int width);

// Paints the titles of a view's column with ElideTitle; the items keep the full path.
class TrackTitleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// A drop-down list of track titles: the shown title and the list's entries are elided with
// ElideTitle; the full path is the tool tip and the accessible value.
class TrackTitleBox : public QComboBox {
public:
    explicit TrackTitleBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
