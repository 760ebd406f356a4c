#pragma once
// The desktop program's reading of its command line. It runs before the toolkit starts, so
// that --help, --version and a wrong option are answered without a display.

#include <string>
#include <vector>

struct TProgramArguments {
    enum class TAction { Run, Help, Version, UsageError };
    TAction Action = TAction::Run;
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
TProgramArguments ReadProgramArguments(int argc, const char* const* argv);

// The text of --help.
extern const char* const ProgramUsageText;
