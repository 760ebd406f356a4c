/*
 * Turns the multimedia result codes into translated messages and raises them as WaveError
 * exceptions. MMErrorText looks a code up in a fixed table; CheckMMResult and CheckCondition throw
 * only on failure, so callers can run operations one after another without testing each result.
 */
#include "playback/MMError.h"

#include "platform/Exception.h"
#include "platform/Translation.h"

namespace {

// One row of the code table; Text stays untranslated here and is translated at lookup.
struct CodeText {
    int32_t Code;
    const char* Text;
};

// General codes 1..20, the wave-output base 32 and the mixer base 1024.
constexpr CodeText CodeTexts[] = {
    {1, TranslatableText("Unspecified error")},
    {2, TranslatableText("Device ID out of range")},
    {3, TranslatableText("Driver failed enable")},
    {4, TranslatableText("Another program is using the soundcard")},
    {5, TranslatableText("Device handle is invalid")},
    {6, TranslatableText("No device driver present")},
    {7, TranslatableText("Memory allocation error")},
    {8, TranslatableText("Function isn't supported")},
    {9, TranslatableText("Error value out of range")},
    {10, TranslatableText("Invalid flag passed")},
    {11, TranslatableText("Invalid parameter passed")},
    {12, TranslatableText("Handle being used simultaneously on another thread (eg callback)")},
    {13, TranslatableText("Specified alias not found")},
    {14, TranslatableText("Bad registry database")},
    {15, TranslatableText("Registry key not found")},
    {16, TranslatableText("Registry read error")},
    {17, TranslatableText("Registry write error")},
    {18, TranslatableText("Registry delete error")},
    {19, TranslatableText("Registry value not found")},
    {20, TranslatableText("Driver does not call DriverCallback")},
    {32, TranslatableText("WAV device not supported")},
    {1024, TranslatableText("Invalid Mixer Line")},
    {1025, TranslatableText("Invalid Mixer Control")},
    {1026, TranslatableText("Invalid Mixer Value")},
};

} // namespace

std::string MMErrorText(int32_t code) {
    for (const CodeText& entry : CodeTexts)
        if (entry.Code == code)
            return Translated(entry.Text);
    // A code with no row, such as 33 (StillPlaying) or 0, comes out as the bare number, e.g.
    // "Error 33".
    return FillIn(Translated("Error %1"), {std::to_string(code)});
}

void CheckMMResult(int32_t code, const std::string& context) {
    // Zero is success and throws nothing; otherwise the message is the code's text, a CRLF line
    // break, then the context.
    if (code != 0)
        throw WaveError(MMErrorText(code) + "\r\n" + context);
}

void CheckCondition(bool ok, const std::string& message) {
    // Only the "Error: %1" pattern is translated; the message is filled in as given.
    if (!ok)
        throw WaveError(FillIn(Translated("Error: %1"), {message}));
}
