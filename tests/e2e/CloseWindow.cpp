/*
 * Builds a _NET_CLOSE_WINDOW client message for the decimal window id and sends it to the root
 * window, where the window manager listens, then syncs so the request leaves before the display
 * connection closes.
 */
#include "CloseWindow.h"

#include <X11/Xlib.h>

bool CloseThroughWindowManager(const std::string& window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::stoul(window);
    event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2; // from a pager or task bar: a direct request of the user
    const Status sent = XSendEvent(display, DefaultRootWindow(display), False,
                                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return sent != 0;
}
