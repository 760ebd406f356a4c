#pragma once
// The desktop program's reading of its command line. It runs before the toolkit starts, so
// that --help, --version and a wrong option are answered without a display.

#include <string>
#include <vector>

struct ProgramArguments {
    enum class Request { Run, Help, Version, UsageError };
    Request Action = Request::Run;
    // The message of a usage error.
    std::string Error;
    // argv[0..ToolkitArgc) is what the toolkit may read: everything before a "--". What it
    // leaves there after taking its own options are the files to open.
    int ToolkitArgc = 0;
    // The arguments after "--": files, even those that begin with "-".
    std::vector<std::string> FilesAfterEnd;
};

// Checks argv without changing it. Options are the toolkit's own (-style fusion, --platform
// xcb) and -h/--help, -V/--version; any other argument that begins with "-" before a "--"
// (except "-" itself) is a usage error.
ProgramArguments ReadProgramArguments(int argc, const char* const* argv);

// The text of --help.
inline constexpr const char* ProgramUsageText =
    "Usage: brindle [OPTION]... [--] [FILE.wav]...\n"
    "Joins 16-bit PCM WAV recordings into one WAV file, in a window.\n"
    "The FILE.wav given are listed as tracks, in the order given, when the window opens.\n"
    "\n"
    "  -h, --help              show this text and exit\n"
    "  -V, --version           show the version and exit\n"
    "  --                      end the options: every argument after it is a file,\n"
    "                          even one that begins with '-' (or write ./-name.wav)\n"
    "\n"
    "Options of the Qt toolkit (also written with two dashes):\n"
    "  -platform NAME          the window system plugin: xcb, wayland, offscreen\n"
    "  -platformtheme NAME     the platform theme plugin, such as gtk3\n"
    "  -platformpluginpath DIR where to look for the window system plugins\n"
    "  -plugin NAME            load an input plugin\n"
    "  -style STYLE            the widget style, such as Fusion (also -style=STYLE)\n"
    "  -stylesheet FILE        a Qt style sheet for the widgets (also -stylesheet=FILE)\n"
    "  -reverse                lay the windows out from right to left\n"
    "  -qwindowgeometry WxH+X+Y  the size and place of the main window\n"
    "  -qwindowtitle TITLE     the caption of the main window\n"
    "  -qwindowicon FILE       the icon of the windows\n"
    "  -display DISPLAY        the X display to use (xcb only)\n"
    "  -geometry WxH+X+Y       as -qwindowgeometry (xcb only)\n"
    "  -session ID             restore the session ID (session management)\n"
    "  -widgetcount            report the widgets left at the end\n"
    "\n"
    "Exit status: 0 when the main window was closed, 2 on a usage error, another value\n"
    "when Brindle could not start (for example without a display).\n"
    "SIGTERM and SIGHUP end Brindle as closing its window does; a save under way is\n"
    "cancelled first.\n"
    "Settings: $XDG_CONFIG_HOME/Harrowgate/Brindle.ini (~/.config/Harrowgate/Brindle.ini).\n";
