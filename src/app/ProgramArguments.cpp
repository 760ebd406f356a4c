/*
 * Scans argv once without changing it, to decide between running, printing help or the version,
 * and reporting a usage error. Arguments without a leading dash are skipped as files, and known
 * toolkit options are stepped over, a value option together with the argument after it. The first
 * "--" ends the scan: ToolkitArgc is cut there and the rest is kept as files. Help, version and
 * errors return at once, so later arguments are never checked.
 */
#include "app/ProgramArguments.h"

#include <algorithm>
#include <array>
#include <string_view>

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

ProgramArguments ReadProgramArguments(int argc, const char* const* argv) {
    ProgramArguments result;
    // Stays argc when no "--" appears, so the toolkit sees every argument.
    result.ToolkitArgc = argc;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {
            result.ToolkitArgc = i;
            result.FilesAfterEnd.assign(argv + i + 1, argv + argc);
            break;
        }
        // A lone "-" or a name without a dash is a file; it is left in place for the toolkit's
        // argv.
        if (arg == "-" || !arg.starts_with("-"))
            continue;
        if (arg == "-h" || arg == "--help") {
            result.Action = ProgramArguments::Request::Help;
            return result;
        }
        if (arg == "-V" || arg == "--version") {
            result.Action = ProgramArguments::Request::Version;
            return result;
        }
        // Two dashes become one so both spellings match the tables: "--platform" is looked up as
        // "-platform".
        const std::string_view option = arg.starts_with("--") ? arg.substr(1) : arg;
        const std::string_view name = option.substr(0, option.find('='));
        // An "=" form passes only for these names: "--style=fusion" gives name "-style" and is
        // skipped, while "--platform=xcb" has name "-platform" not equal to option, so it matches
        // neither check below and ends as an unknown option.
        if (name != option && Among(ToolkitOptionsWithEquals, name))
            continue;
        if (name == option && Among(ToolkitFlags, option))
            continue;
        if (name == option && Among(ToolkitOptionsWithValue, option)) {
            // A value option as the last argument has nothing to take.
            if (i + 1 >= argc) {
                result.Action = ProgramArguments::Request::UsageError;
                result.Error = "option " + std::string(arg) + " needs a value";
                return result;
            }
            ++i;
            continue;
        }
        result.Action = ProgramArguments::Request::UsageError;
        result.Error = "unknown option '" + std::string(arg) + "'";
        return result;
    }
    return result;
}
