#pragma once
// Termination signals for the windowed program. SIGINT (Ctrl+C in the terminal that started
// it), SIGTERM (kill, shutdown) and SIGHUP (that terminal went away) are turned into a call on the
// GUI thread, so that the program can end as if its window had been closed: a join under way is
// cancelled and its output left valid, settings and trace are written.

#include <functional>

// Calls onSignal from the event loop each time SIGINT, SIGTERM or SIGHUP arrives, once the
// application object exists. A later call replaces the earlier onSignal.
void OnTermSignal(std::function<void()> onSignal);
