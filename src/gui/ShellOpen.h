#pragma once
// Opening an address (a web page, a "mailto:" address or a document) through the desktop.

#include <string>

class QWidget;

// Asks the desktop to open address with its default handler on behalf of owner. The result is
// not examined: when nothing can open the address, nothing happens and nothing is reported.
void ShellOpen(QWidget* owner, const std::string& address);
