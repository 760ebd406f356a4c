#include "gui/Directories.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {
BrowseHook& Hook() {
    static BrowseHook hook;
    return hook;
}
} // namespace

void SetBrowseHook(BrowseHook hook) {
    Hook() = std::move(hook);
}

bool BrowseForDirectory(const std::string& title, const std::string& /*root*/,
                        std::string& directory) {
    if (!QFileInfo(QString::fromStdString(directory)).isDir())
        directory.clear();
    if (Hook())
        return Hook()(title, directory);
    const QString chosen = QFileDialog::getExistingDirectory(
        QApplication::activeWindow(), QString::fromStdString(title),
        QString::fromStdString(directory), QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return false;
    directory = chosen.toStdString();
    return true;
}
