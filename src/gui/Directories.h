#pragma once
// The folder browser.

#include <functional>
#include <string>

// Shows the folder browser with `title`, starting at `directory` (set to empty first when it
// does not name an existing folder). True when the user chose a folder, which is then in
// `directory`; false leaves `directory` as it was after that check. `root` is accepted for the
// callers' sake; the browser always shows the whole file system.
bool BrowseForDirectory(const std::string& title, const std::string& root, std::string& directory);

// Replaces the dialog (tests answer it). The hook gets the title and the checked starting
// folder and returns the chosen folder through it. An empty hook restores the dialog.
using BrowseHook = std::function<bool(const std::string& title, std::string& directory)>;
void SetBrowseHook(BrowseHook hook);
