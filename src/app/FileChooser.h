#pragma once
// FileChooser: how the main window's commands show their file dialogs. Each function gets the
// dialog as the command set it up (folder, filters, proposed name) and returns the chosen
// names, none for cancel. The default shows the dialog modally; tests answer it themselves.

#include <QFileDialog>

#include <functional>
#include <string>
#include <vector>

struct FileChooser {
    // Open: the files chosen, in the dialog's order.
    std::function<std::vector<std::string>(QFileDialog& dialog)> OpenFiles;
    // Save All: the output's full name.
    std::function<std::string(QFileDialog& dialog)> SaveFile;
    // Split a File: the file to split.
    std::function<std::string(QFileDialog& dialog)> SplitFile;
};

// Shows the real dialogs, each placed to fit on the screen first where the command always did.
FileChooser DesktopFileChooser();
