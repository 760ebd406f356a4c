#include "platform/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

void ShowErrorDialog(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Brindle"), QString::fromStdString(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}
