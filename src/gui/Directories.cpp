/*
 * Asks for a folder, through an injected chooser when one is set, else through Qt's directory
 * dialog over the active window. A starting folder that does not exist is cleared first, and a
 * cancelled dialog leaves directory as it is.
 */
#include "gui/Directories.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

bool BrowseForDirectory(const std::string& title, const std::string& /*root*/,
                        std::string& directory, const FolderChooser& chooser) {
    if (!QFileInfo(QString::fromStdString(directory)).isDir())
        directory.clear();
    if (chooser)
        return chooser(title, directory);
    const QString chosen = QFileDialog::getExistingDirectory(
        QApplication::activeWindow(), QString::fromStdString(title),
        QString::fromStdString(directory), QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return false;
    directory = chosen.toStdString();
    return true;
}
