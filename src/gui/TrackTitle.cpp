/*
 * Shortens a path-like title to a pixel width by cutting the folder before the file name, and
 * applies this in two places: a delegate for list entries and a combo box's own painted label.
 * Both paint paths measure the text room the style gives and pass the full text to ElideTitle.
 * Only the painted string changes; the items and currentText stay whole.
 */
#include "gui/TrackTitle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStylePainter>

namespace {

const QString Ellipsis = QStringLiteral("\u2026");

// Both sides of the style's text margin in an item view cell.
int TextMargins(const QStyle* style, const QWidget* widget) {
    // The focus frame margin plus one pixel, taken on each side.
    return 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1);
}

} // namespace

QString ElideTitle(const QString& title, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(title) <= width)
        return title;
    // With no slash, lastIndexOf gives -1, so mid(0) makes the whole title the name and the folder
    // stays empty.
    const qsizetype slash = title.lastIndexOf(QLatin1Char('/'));
    const QString name = title.mid(slash + 1);
    const QString folder = slash >= 0 ? title.left(slash + 1) : QString();
    const int nameWidth = metrics.horizontalAdvance(name);
    // The folder gets what the name leaves, but at least room for "…/" before the name.
    const int folderRoom = width - nameWidth;
    // Example: width 200 and a name of 120 px leave a folderRoom of 80; if "…/" takes 15 px, the
    // folder is middle-elided into 80 minus the width of "/", and the slash is then added back.
    if (!folder.isEmpty() && folderRoom >= metrics.horizontalAdvance(Ellipsis + QLatin1Char('/'))) {
        // Cut inside the folder, never into its last "/", so the name stays apart.
        const QString head = folder.left(folder.size() - 1);
        const QString shortHead = metrics.elidedText(
            head, Qt::ElideMiddle, folderRoom - metrics.horizontalAdvance(QStringLiteral("/")));
        return shortHead + QLatin1Char('/') + name;
    }
    // The name leaves no room for "…/": the whole folder becomes "…/" and the name is
    // middle-elided into what remains.
    const QString shortName = metrics.elidedText(
        name, Qt::ElideMiddle,
        folder.isEmpty() ? width : width - metrics.horizontalAdvance(Ellipsis + QLatin1Char('/')));
    return folder.isEmpty() ? shortName : Ellipsis + QLatin1Char('/') + shortName;
}

void TrackTitleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* widget = item.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    // The width for eliding is the style's text rectangle less both margins.
    item.text = ElideTitle(item.text, item.fontMetrics, text.width() - TextMargins(style, widget));
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
}

TrackTitleBox::TrackTitleBox(QWidget* parent) : QComboBox(parent) {
    view()->setItemDelegate(new TrackTitleDelegate(view()));
    // With ElideNone the view does not elide again the text the delegate has already shortened.
    view()->setTextElideMode(Qt::ElideNone);
    // The shown title's full path, as a tool tip.
    connect(this, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { setToolTip(text); });
}

void TrackTitleBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox box;
    initStyleOption(&box);
    painter.drawComplexControl(QStyle::CC_ComboBox, box);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, this);
    // The room is the edit field less a fixed 4 pixels, and less the icon plus 4 more when an icon
    // is shown.
    int room = field.width() - 4;
    if (!box.currentIcon.isNull())
        room -= box.iconSize.width() + 4;
    // Only the painted copy in box is shortened; the combo's own current text, and so the tool tip
    // set in the constructor, keep the full path.
    box.currentText = ElideTitle(box.currentText, fontMetrics(), room);
    painter.drawControl(QStyle::CE_ComboBoxLabel, box);
}
