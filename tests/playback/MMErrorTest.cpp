/*
 * Checks MMErrorText and two helpers that raise WaveError. MMErrorText turns a multimedia error
 * code into a message, and any unlisted code becomes "Error" followed by its number. CheckMMResult
 * raises for a nonzero code, with the text and the context on two lines joined by CRLF.
 * CheckCondition raises "Error: " plus its message when the condition is false. Raised turns a
 * raise into its text, so each result is compared as a string.
 */
#include "playback/MMError.h"

#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CodeCase {
    int32_t code;
    const char* text;
};

TEST(MMErrorText, GivesEachCodeItsTextAndOthersTheirNumber) {
    // The gaps 21..31 and 33..1023, and 0, 1027 and -1, show that only listed codes get a text;
    // the others keep their number, sign included.
    const CodeCase cases[] = {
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
        {0, "Error 0"},
        {21, "Error 21"},
        {31, "Error 31"},
        {33, "Error 33"},
        {34, "Error 34"},
        {35, "Error 35"},
        {1023, "Error 1023"},
        {1027, "Error 1027"},
        {-1, "Error -1"},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(MMErrorText(c.code), c.text) << "code " << c.code;
}

// Only WaveError is caught, so any other exception escapes and fails the test. The fixed text
// returned when nothing is raised makes a missing raise show up as a string mismatch.
std::string Raised(void (*raise)()) {
    try {
        raise();
    } catch (const WaveError& e) {
        return e.what();
    }
    return "(nothing raised)";
}

TEST(CheckMMResult, RaisesTheTextAndTheContextOnTwoLines) {
    EXPECT_EQ(Raised([] { CheckMMResult(4, "Opening wave device"); }),
              "Another program is using the soundcard\r\nOpening wave device");
    EXPECT_EQ(Raised([] { CheckMMResult(33, "While closing WAV device"); }),
              "Error 33\r\nWhile closing WAV device");
    // Code 0 raises nothing.
    EXPECT_NO_THROW(CheckMMResult(0, "Opening wave device"));
}

TEST(CheckCondition, RaisesTheMessageAfterErrorOnOneLine) {
    EXPECT_EQ(Raised([] { CheckCondition(false, "invalid WAV header"); }),
              "Error: invalid WAV header");
    EXPECT_NO_THROW(CheckCondition(true, "invalid WAV header"));
}

} // namespace
