/*
 * Builds a command icon from the theme, or from a style fallback, at five fixed sizes, skipping
 * any size the base cannot render. Each size adds a Normal pixmap and a Disabled one, made by
 * painting the style's greyed version at 40% opacity onto a transparent pixmap.
 */
#include "gui/CommandIcon.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>

QIcon CommandIcon(const char* themeName, QStyle::StandardPixmap fallback) {
    QStyle* style = QApplication::style();
    const QIcon base =
        QIcon::fromTheme(QString::fromLatin1(themeName), style->standardIcon(fallback));
    QIcon icon;
    QStyleOption option;
    for (int size : {16, 22, 24, 32, 48}) {
        const QPixmap normal = base.pixmap(QSize(size, size));
        if (normal.isNull())
            continue;
        icon.addPixmap(normal, QIcon::Normal);
        const QPixmap grey = style->generatedIconPixmap(QIcon::Disabled, normal, &option);
        QPixmap faded(normal.size());
        // Copying the device pixel ratio keeps the faded pixmap the same logical size as the
        // normal one.
        faded.setDevicePixelRatio(normal.devicePixelRatio());
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        painter.setOpacity(0.4);
        painter.drawPixmap(0, 0, grey);
        painter.end();
        icon.addPixmap(faded, QIcon::Disabled);
    }
    return icon;
}
