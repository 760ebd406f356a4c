#pragma once
// The folder browser.

#include <functional>
#include <string>

// What asks the user for a folder: it gets the title and the starting folder and returns true
// with the chosen folder in `directory`, false when none was chosen.
using FolderChooser = std::function<bool(const std::string& title, std::string& directory)>;

// Shows the folder browser with `title` (or asks `chooser` when one is given), starting at
// `directory` (set to empty first when it does not name an existing folder). True when the
// user chose a folder, which is then in `directory`; false leaves `directory` as it was after
// that check. `root` is accepted for the callers' sake; the browser always shows the whole file
// system.
bool BrowseForDirectory(const std::string& title, const std::string& root, std::string& directory,
                        const FolderChooser& chooser = {});
