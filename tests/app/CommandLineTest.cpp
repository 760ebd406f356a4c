// brindle's command line: read before the toolkit starts, answered without a display.

#include "app/ProgramArguments.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

using Request = ProgramArguments::Request;

// Prepends the program's name as argv[0], so each case lists only the user's words and ToolkitArgc
// counts that name too.
ProgramArguments Read(std::vector<const char*> args) {
    args.insert(args.begin(), "brindle");
    return ReadProgramArguments(static_cast<int>(args.size()), args.data());
}

// Each case gives the words after the program's name and what reading them must give: {"-style",
// "fusion", "a.wav"} keeps all three for the toolkit plus argv[0], so toolkitArgc is 4, while
// every word after the first "--", a later "--" included, lands in filesAfterEnd instead.
TEST(ProgramArgumentsTest, SplitsToolkitOptionsFilesAndTheEndOfOptions) {
    struct Case {
        std::vector<const char*> args;
        Request action;
        int toolkitArgc; // counting argv[0]
        std::vector<std::string> filesAfterEnd;
        std::string error;
    } cases[] = {
        {{}, Request::Run, 1, {}, ""},
        {{"a.wav", "./-b.wav", "-"}, Request::Run, 4, {}, ""},
        {{"-style", "fusion", "a.wav"}, Request::Run, 4, {}, ""},
        {{"--platform", "offscreen", "-style=Fusion", "-reverse", "a.wav"},
         Request::Run,
         6,
         {},
         ""},
        {{"a.wav", "--", "-b.wav", "--help", "--"},
         Request::Run,
         2,
         {"-b.wav", "--help", "--"},
         ""},
        // A toolkit option's value is taken whole, even when it looks like an option.
        {{"-qwindowtitle", "--version", "a.wav"}, Request::Run, 4, {}, ""},
        {{"--help"}, Request::Help, 2, {}, ""},
        {{"a.wav", "-h", "--foo"}, Request::Help, 4, {}, ""},
        {{"-V"}, Request::Version, 2, {}, ""},
        {{"--version", "a.wav"}, Request::Version, 3, {}, ""},
        {{"--", "--version"}, Request::Run, 1, {"--version"}, ""},
        {{"a.wav", "--foo"}, Request::UsageError, 3, {}, "unknown option '--foo'"},
        {{"-x"}, Request::UsageError, 2, {}, "unknown option '-x'"},
        // Only -style and -stylesheet take "=VALUE"; the toolkit would leave -platform=xcb.
        {{"-platform=xcb"}, Request::UsageError, 2, {}, "unknown option '-platform=xcb'"},
        {{"-reverse=1"}, Request::UsageError, 2, {}, "unknown option '-reverse=1'"},
        {{"a.wav", "-platform"}, Request::UsageError, 3, {}, "option -platform needs a value"},
    };
    for (const Case& c : cases) {
        // The printed arguments label every failure, since a single test walks all the cases.
        const std::string line = ::testing::PrintToString(c.args);
        const ProgramArguments read = Read(c.args);
        EXPECT_EQ(read.Action, c.action) << line;
        EXPECT_EQ(read.Error, c.error) << line;
        // ToolkitArgc and FilesAfterEnd are only compared when the program would run; for help,
        // version and usage errors the table's values for them go unchecked.
        if (c.action == Request::Run) {
            EXPECT_EQ(read.ToolkitArgc, c.toolkitArgc) << line;
            EXPECT_EQ(read.FilesAfterEnd, c.filesAfterEnd) << line;
        }
    }
}

// Runs the built program with no display of any kind, as from a text console or over ssh.
ShellRun RunWithoutDisplay(const std::vector<std::string>& args) {
    TempDir dir;
    // Unsetting DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM leaves the program no display to
    // find, so an answer that needed one would fail; each word is single-quoted so the shell
    // passes it unexpanded.
    std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" + std::string(BRINDLE_PATH) + "'";
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    return RunShell(command, dir.Path().string());
}

TEST(ProgramCommandLineTest, HelpVersionAndUsageErrorsNeedNoDisplay) {
    // The version answer is exactly one line on standard output: the name, a space and the
    // project's version.
    const std::string version = std::string("brindle ") + BRINDLE_PROJECT_VERSION + "\n";
    for (const char* option : {"--version", "-V"}) {
        const ShellRun run = RunWithoutDisplay({option});
        EXPECT_EQ(run.exitCode, 0) << option << run.err;
        EXPECT_EQ(run.out, version) << option;
        EXPECT_EQ(run.err, "") << option;
    }
    for (const char* option : {"--help", "-h"}) {
        // A file named before the help option must not stop help being answered; rfind at position
        // 0 checks that the output begins with the usage line.
        const ShellRun run = RunWithoutDisplay({"a.wav", option});
        EXPECT_EQ(run.exitCode, 0) << option << run.err;
        EXPECT_EQ(run.out.rfind("Usage: brindle [OPTION]... [--] [FILE.wav]...\n", 0), 0u)
            << run.out;
        for (const char* listed : {"-h, --help", "-V, --version", "  --  ", "-platform NAME",
                                   "-style STYLE", "-reverse"})
            EXPECT_NE(run.out.find(listed), std::string::npos) << listed;
        EXPECT_EQ(run.err, "") << option;
    }
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } errors[] = {
        {{"--foo", "a.wav"},
         "brindle: unknown option '--foo'\nTry 'brindle --help' for more information.\n"},
        {{"-style"},
         "brindle: option -style needs a value\nTry 'brindle --help' for more information.\n"},
    };
    for (const Case& c : errors) {
        const ShellRun run = RunWithoutDisplay(c.args);
        // A usage error exits with 2, prints nothing on standard output, and writes the message
        // and a pointer to --help on standard error.
        EXPECT_EQ(run.exitCode, 2) << c.args[0];
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
}

} // namespace
