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

std::string ErrorText(std::string_view program, const Exception& e) {
    std::string line = std::string(program) + ": ";
    if (!e.FileName().empty())
        line += PrintableText(e.FileName()) + ": ";
    line += PrintableText(e.Message());
    if (!e.Reason().empty())
        line += " (" + PrintableText(e.Reason()) + ")";
    line += "\n";
    if (!e.Hint().empty())
        line += PrintableText(e.Hint()) + "\n";
    return line;
}
