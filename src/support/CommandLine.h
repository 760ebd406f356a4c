#pragma once
// The command lines of the programs: GNU option forms (getopt_long), and what they print for
// --version, for a command line they cannot take and when standard output cannot be written.

#include "platform/Exception.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One option a command takes.
struct OptionSpec {
    const char* Long;         // "output" for --output
    char Short = 0;           // 'o' for -o; 0: none
    bool TakesValue = false;  // --output=FILE, --output FILE, -oFILE, -o FILE
    bool EndsParsing = false; // --help, --version: taken at once, the rest left unread
};

struct ParsedOption {
    std::size_t Spec = 0; // the index of its OptionSpec
    std::string Value;    // empty for an option without a value
};

struct ParsedCommandLine {
    std::vector<ParsedOption> Options; // in the order given
    std::vector<std::string> Operands; // every other argument, and all after "--"
};

// A command line the program cannot take; Message is one line without the program's name.
struct UsageError {
    std::string Message;
};

// Parses argv as getopt_long does: options and operands in any order, "--" ends the options,
// "-" is an operand, short options cluster (-qo FILE, -oFILE), a long option may be shortened
// while it stays unambiguous (--out=FILE, --del). Raises UsageError: "unknown option '-v'",
// "option '--d' is ambiguous (--delete, --debug)", "option --output needs a value", "option
// '--quiet' takes no value".
ParsedCommandLine ParseCommandLine(int argc, char** argv, std::span<const OptionSpec> specs);

// "PROGRAM 1.1.0\n": the project version, the one the About box shows.
std::string VersionLine(std::string_view program);

// "PROGRAM: MESSAGE\nTry 'PROGRAM --help' for more information.\n": one line and a hint, not
// the whole usage, so that the message itself is what the user sees.
std::string UsageErrorText(std::string_view program, std::string_view message);

// An error as the programs print it: "PROGRAM: MESSAGE", or "PROGRAM: FILE: MESSAGE" when the
// message itself names no file, with the system's reason behind in parentheses and the hint on
// a line of its own; control characters escaped.
std::string ErrorText(std::string_view program, const Exception& e);
// Writes text to standard output and flushes it. When that fails (a full disk, a closed pipe),
// prints "PROGRAM: write error (REASON)" on standard error and returns false.
bool PrintToStandardOutput(std::string_view program, std::string_view text);
