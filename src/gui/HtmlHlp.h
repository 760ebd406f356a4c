#pragma once
// HtmlHelp: the help viewer's one entry point. The viewer (the in-program help window) is
// loaded on first use: loading locates the help folder named by the first request and creates
// the window. Loading is tried once per run; without a help folder every request does nothing.

#include <cstdint>
#include <string>

class QWidget;
class HelpWindow;

// Viewer commands.
constexpr uint32_t HelpDisplayTopic = 0; // show the page of a topic address
constexpr uint32_t HelpDisplayToc = 1;   // show the table of contents of a help file
constexpr uint32_t HelpCloseAll = 18;    // close every viewer window

// Passes command to the viewer for target (a help file or a topic address). Returns non-zero
// when the viewer acted, 0 when there is no viewer or the command is not one of the above.
// Close-all before any load returns 0 without loading. `owner` and `data` are accepted for
// the callers' sake: the viewer is a window of its own and none of the commands takes data.
int32_t HtmlHelp(QWidget* owner, const std::string& target, uint32_t command, int32_t data);

// Seams for tests.
// How often loading has been tried since program start (or the last reset): 0 or 1.
int HtmlHelpLoadAttempts();
// The loaded viewer's window; null when there is none.
HelpWindow* HtmlHelpViewer();
// Releases the viewer and forgets the load attempt, as at program start.
void ResetHtmlHelp();
