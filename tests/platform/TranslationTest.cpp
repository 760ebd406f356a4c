// Filling in a message's values: a translation may put them in any order, and a value is never
// read as a placeholder itself (a file may be called "50%1.wav").

#include "platform/Translation.h"

#include <gtest/gtest.h>

#include <string>

TEST(FillIn, PutsEachValueAtItsNumberOnce) {
    struct Case {
        const char* pattern;
        std::string expected;
    };
    const Case cases[] = {
        {"%1 is a %2 WAV file. It should be %3 like the other files.",
         "50%1.wav is a Mono WAV file. It should be Stereo like the other files."},
        {"%3 before %1, %2", "Stereo before 50%1.wav, Mono"},
        {"100% of %1, %4 and %x stay", "100% of 50%1.wav, %4 and %x stay"},
        {"ends with %", "ends with %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillIn(c.pattern, {"50%1.wav", "Mono", "Stereo"}), c.expected) << c.pattern;
}
