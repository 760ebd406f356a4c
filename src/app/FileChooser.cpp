/*
 * Builds the desktop FileChooser: each of its three functions shows the dialog the command has
 * already set up, and turns the user's answer into names, where an empty result stands for cancel.
 */
#include "app/FileChooser.h"

#include "gui/SettingsStore.h"

#include <QFile>

namespace {

// The dialog's first chosen name, as it was given; empty for cancel.
std::string ChosenFile(QFileDialog& dialog) {
    // Only the first selected name counts, and a dialog that is accepted with nothing selected
    // reads as a cancel too.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst().toStdString();
}

} // namespace

FileChooser DesktopFileChooser() {
    FileChooser chooser;
    chooser.OpenFiles = [](QFileDialog& dialog) {
        std::vector<std::string> names;
        FitOnScreen(&dialog);
        if (dialog.exec() == QDialog::Accepted) {
            // Open's names pass through QFile::encodeName, the platform's file-name encoding,
            // whereas Save and Split return the name as UTF-8 text from toStdString.
            for (const QString& name : dialog.selectedFiles())
                names.push_back(QFile::encodeName(name).toStdString());
        }
        return names;
    };
    chooser.SaveFile = [](QFileDialog& dialog) {
        FitOnScreen(&dialog);
        return ChosenFile(dialog);
    };
    chooser.SplitFile = ChosenFile;
    return chooser;
}
