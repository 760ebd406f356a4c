/*
 * Throws the program's typed errors with translated messages, and turns an errno value or
 * arbitrary bytes into text that can be shown.
 */
#include "platform/Exception.h"
#include "platform/Translation.h"

#include <cstring>

void RaiseOutOfRange() {
    throw OutOfRangeError(Translated("Range check error"));
}

void RaiseIntOverflow() {
    throw IntOverflowError(Translated("Integer overflow"));
}

void RaiseDivisionByZero() {
    throw DivisionByZeroError(Translated("Division by zero"));
}

std::string SystemErrorText(int errnoValue) {
    char buffer[256];
    // GNU strerror_r may return a static string instead of filling the buffer.
    const char* text = strerror_r(errnoValue, buffer, sizeof buffer);
    return text;
}

void RaiseFileOpenError(const std::string& fileName, int errnoValue) {
    throw FileOpenError(
        FillIn(Translated("Cannot open file \"%1\". %2"), {fileName, SystemErrorText(errnoValue)}));
}

void RaiseFileCreateError(const std::string& fileName, int errnoValue) {
    throw FileCreateError(FillIn(Translated("Cannot create file \"%1\". %2"),
                                 {fileName, SystemErrorText(errnoValue)}));
}

void RaiseListIndexError(long long index) {
    // The index is printed as given, and the message is not translated.
    throw ListIndexError("List index out of bounds (" + std::to_string(index) + ")");
}

std::string PrintableText(const std::string& text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // NUL gets its own short escape. Other control bytes and DEL become \x and two uppercase
        // hex digits, so byte 0x1B shows as \x1B.
        if (byte == 0) {
            out += "\\0";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += Hex[byte >> 4];
            out += Hex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}
