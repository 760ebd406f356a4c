/*
 * Builds and splits help addresses of the form FILE::/PATH and finds a data folder beside the
 * program or in its installed share tree.
 */
#include "support/HelpMap.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr const char* AddressSeparator = "::/";

} // namespace

// "help" and "intro" give "help::/html/intro.htm".
std::string TopicAddress(const std::string& helpFile, const std::string& topic) {
    return helpFile + "::/html/" + topic + ".htm";
}

std::string HelpFileOf(const std::string& address) {
    const auto at = address.rfind(AddressSeparator);
    return at == std::string::npos ? address : address.substr(0, at);
}

std::string HelpPageFile(const std::string& address) {
    const auto at = address.rfind(AddressSeparator);
    if (at == std::string::npos)
        return address + "/html/toc.htm";
    // 3 is the separator's length: "h::/html/a.htm" gives "h/html/a.htm"; an address without one
    // gets its contents page.
    return address.substr(0, at) + "/" + address.substr(at + 3);
}

std::string LocateDataFolder(const std::string& programDir, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path program(programDir);
    const fs::path buildTree = program / name;
    // lexically_normal folds the "..": "/usr/bin" gives "/usr/share/brindle/help".
    const fs::path installed = (program / ".." / "share" / "brindle" / name).lexically_normal();
    for (const fs::path& candidate : {buildTree, installed}) {
        std::error_code error;
        if (fs::is_directory(candidate, error))
            return candidate.string();
    }
    // When neither folder exists, the build-tree path is returned anyway.
    return buildTree.string();
}

std::string LocateHelpFolder(const std::string& programDir) {
    return LocateDataFolder(programDir, "help");
}
