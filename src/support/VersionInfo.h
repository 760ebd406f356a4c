#pragma once
// The program's file version and the text shown for it.

#include <cstdint>
#include <string>

struct FileVersion {
    uint16_t Major = 0;
    uint16_t Minor = 0;
    uint16_t Release = 0;
    uint16_t Build = 0;
};

// The file version built into the running program (the project version).
FileVersion GetFileVersion();

// "major.minor.release" in decimal; the build number is not shown.
std::string FileVersionText(const FileVersion& version);
// FileVersionText of GetFileVersion(): "1.1.0" for version 1.1.0.0.
std::string FileVersionText();
