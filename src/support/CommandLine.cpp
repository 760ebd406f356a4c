#include "support/CommandLine.h"

#include "platform/Translation.h"
#include "support/VersionInfo.h"

std::string VersionLine(std::string_view program) {
    return std::string(program) + " " + FileVersionText() + "\n";
}

std::string UsageErrorText(std::string_view program, std::string_view message) {
    const std::string name(program);
    return name + ": " + std::string(message) + "\n" +
           FillIn(Translated("Try '%1 --help' for more information."), {name}) + "\n";
}
