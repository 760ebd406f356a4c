/*
 * Builds the version from the build's version macros and prints three of its four parts; the tweak
 * number, stored as Build, is not shown.
 */
#include "support/VersionInfo.h"

#include "BuildVersion.h"

FileVersion GetFileVersion() {
    return FileVersion{BRINDLE_VERSION_MAJOR, BRINDLE_VERSION_MINOR, BRINDLE_VERSION_PATCH,
                       BRINDLE_VERSION_TWEAK};
}

std::string FileVersionText(const FileVersion& version) {
    return std::to_string(version.Major) + "." + std::to_string(version.Minor) + "." +
           std::to_string(version.Release);
}

std::string FileVersionText() {
    return FileVersionText(GetFileVersion());
}
