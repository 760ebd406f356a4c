#pragma once
// What the programs print for --version and for a command line they cannot take.

#include "platform/Exception.h"

#include <string>
#include <string_view>

// "PROGRAM 1.1.0\n": the project version, the one the About box shows.
std::string VersionLine(std::string_view program);

// "PROGRAM: MESSAGE\nTry 'PROGRAM --help' for more information.\n": one line and a hint, not
// the whole usage, so that the message itself is what the user sees.
std::string UsageErrorText(std::string_view program, std::string_view message);

// An error as the programs print it: "PROGRAM: MESSAGE", or "PROGRAM: FILE: MESSAGE" when the
// message itself names no file, with the system's reason behind in parentheses and the hint on
// a line of its own; control characters escaped.
std::string ErrorText(std::string_view program, const Exception& e);
