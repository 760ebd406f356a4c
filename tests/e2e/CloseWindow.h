#pragma once
// The window manager's close of a window, as its title bar's close button makes it.

#include <string>

// Asks the window manager of the X display in $DISPLAY to close the window with the id
// `window` (decimal, as xdotool prints it): a _NET_CLOSE_WINDOW request, upon which the window
// manager sends the program WM_DELETE_WINDOW. False when the request could not be sent.
bool CloseThroughWindowManager(const std::string& window);
