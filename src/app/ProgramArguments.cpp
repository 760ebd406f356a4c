#include "app/ProgramArguments.h"

#include <algorithm>
#include <array>
#include <string_view>

const char* const ProgramUsageText =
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

namespace {

// Options the toolkit takes out of argv itself, with one dash (Qt also takes two).
constexpr std::array<std::string_view, 12> ToolkitOptionsWithValue = {
    "-platform",    "-platformtheme", "-platformpluginpath", "-plugin",
    "-style",       "-stylesheet",    "-qwindowgeometry",    "-qwindowtitle",
    "-qwindowicon", "-display",       "-geometry",           "-session"};
constexpr std::array<std::string_view, 2> ToolkitFlags = {"-reverse", "-widgetcount"};
// Only these are also taken in the form -option=VALUE.
constexpr std::array<std::string_view, 2> ToolkitOptionsWithEquals = {"-style", "-stylesheet"};

template <size_t N>
bool Among(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

TProgramArguments ReadProgramArguments(int argc, const char* const* argv) {
    TProgramArguments result;
    result.ToolkitArgc = argc;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {
            result.ToolkitArgc = i;
            result.FilesAfterEnd.assign(argv + i + 1, argv + argc);
            break;
        }
        if (arg == "-" || !arg.starts_with("-"))
            continue;
        if (arg == "-h" || arg == "--help") {
            result.Action = TProgramArguments::TAction::Help;
            return result;
        }
        if (arg == "-V" || arg == "--version") {
            result.Action = TProgramArguments::TAction::Version;
            return result;
        }
        const std::string_view option = arg.starts_with("--") ? arg.substr(1) : arg;
        const std::string_view name = option.substr(0, option.find('='));
        if (name != option && Among(ToolkitOptionsWithEquals, name))
            continue;
        if (name == option && Among(ToolkitFlags, option))
            continue;
        if (name == option && Among(ToolkitOptionsWithValue, option)) {
            if (i + 1 >= argc) {
                result.Action = TProgramArguments::TAction::UsageError;
                result.Error = "option " + std::string(arg) + " needs a value";
                return result;
            }
            ++i;
            continue;
        }
        result.Action = TProgramArguments::TAction::UsageError;
        result.Error = "unknown option '" + std::string(arg) + "'";
        return result;
    }
    return result;
}
