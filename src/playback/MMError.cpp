#include "playback/MMError.h"

#include "platform/Exception.h"

namespace {

struct CodeText {
    int32_t Code;
    const char* Text;
};

// General codes 1..20, the wave-output base 32 and the mixer base 1024.
constexpr CodeText CodeTexts[] = {
    {1, "Unspecified error"},
    {2, "Device ID out of range"},
    {3, "Driver failed enable"},
    {4, "Another program is using the soundcard"},
    {5, "Device handle is invalid"},
    {6, "No device driver present"},
    {7, "Memory allocation error"},
    {8, "Function isn't supported"},
    {9, "Error value out of range"},
    {10, "Invalid flag passed"},
    {11, "Invalid parameter passed"},
    {12, "Handle being used simultaneously on another thread (eg callback)"},
    {13, "Specified alias not found"},
    {14, "Bad registry database"},
    {15, "Registry key not found"},
    {16, "Registry read error"},
    {17, "Registry write error"},
    {18, "Registry delete error"},
    {19, "Registry value not found"},
    {20, "Driver does not call DriverCallback"},
    {32, "WAV device not supported"},
    {1024, "Invalid Mixer Line"},
    {1025, "Invalid Mixer Control"},
    {1026, "Invalid Mixer Value"},
};

} // namespace

std::string MMErrorText(int32_t code) {
    for (const CodeText& entry : CodeTexts)
        if (entry.Code == code)
            return entry.Text;
    return "Error " + std::to_string(code);
}

void CheckMMResult(int32_t code, const std::string& context) {
    if (code != 0)
        throw WaveError(MMErrorText(code) + "\r\n" + context);
}

void CheckCondition(bool ok, const std::string& message) {
    if (!ok)
        throw WaveError("Error: " + message);
}
