#include "gui/ShellOpen.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

void ShellOpen(QWidget* /*owner: the desktop needs no owner window*/, const std::string& address) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}
