#pragma once
// The program's errors: each carries one user-readable English message. Nothing between the
// raising code and the GUI guard catches them by kind; the kinds exist so that tests and the
// few callers that must tell them apart (the command-line joiner's exit code) can.

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message)
        : std::runtime_error(message), message_(message) {}
    // The whole message; what() ends at its first zero character (a WAV id at the end of a file
    // is reported as four of them).
    std::string Message() const { return message_; }

    // For a message that names no file: the file it is about and the system's reason (either
    // may be empty). Set once, where the file is known; later calls change nothing.
    const std::string& FileName() const { return fileName_; }
    const std::string& Reason() const { return reason_; }
    void SetFile(const std::string& fileName, const std::string& reason = {}) {
        if (fileName_.empty() && reason_.empty()) {
            fileName_ = fileName;
            reason_ = reason;
        }
    }

    // A line the error box shows below the message: what the user can do about it (set by the
    // caller that knows how, e.g. which preference lifts a refusal).
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint) { hint_ = hint; }

private:
    std::string message_;
    std::string fileName_;
    std::string reason_;
    std::string hint_;
};

#define BRINDLE_EXCEPTION_KIND(Name)                                                               \
    class Name : public Exception {                                                                \
    public:                                                                                        \
        using Exception::Exception;                                                                \
    }

BRINDLE_EXCEPTION_KIND(FileError);      // a short write
BRINDLE_EXCEPTION_KIND(WaveError);      // WAV refusals, size and disk-space refusals, MM errors
BRINDLE_EXCEPTION_KIND(JoinCancelled);  // the user cancelled a join
BRINDLE_EXCEPTION_KIND(SoundCardError); // no playback device at start-up
BRINDLE_EXCEPTION_KIND(
    OutOfRangeError); // a value its type or its range cannot hold: "Range check error"
BRINDLE_EXCEPTION_KIND(IntOverflowError);    // "Integer overflow"
BRINDLE_EXCEPTION_KIND(DivisionByZeroError); // a division by 0: "Division by zero"
BRINDLE_EXCEPTION_KIND(FileOpenError);       // "Cannot open file ..."
BRINDLE_EXCEPTION_KIND(FileCreateError);     // "Cannot create file ..."
BRINDLE_EXCEPTION_KIND(InOutError);          // a failed read or seek of an open file
BRINDLE_EXCEPTION_KIND(ListIndexError);      // "List index out of bounds (%d)"
BRINDLE_EXCEPTION_KIND(ConvertError);        // a value of the wrong stored type
BRINDLE_EXCEPTION_KIND(SettingsWriteError);  // the settings store could not write

#undef BRINDLE_EXCEPTION_KIND

// Raisers for the platform's fixed messages.
[[noreturn]] void RaiseOutOfRange();
[[noreturn]] void RaiseIntOverflow();
[[noreturn]] void RaiseDivisionByZero();
// "Cannot open file "NAME". REASON" with the system's text for errnoValue.
[[noreturn]] void RaiseFileOpenError(const std::string& fileName, int errnoValue);
// "Cannot create file "NAME". REASON" with the system's text for errnoValue.
[[noreturn]] void RaiseFileCreateError(const std::string& fileName, int errnoValue);
// "List index out of bounds (INDEX)".
[[noreturn]] void RaiseListIndexError(long long index);

// The system's text for an errno value ("No such file or directory").
std::string SystemErrorText(int errnoValue);

// Runs f; an Exception it raises that names no file yet leaves naming fileName.
template <typename F> decltype(auto) AboutFile(const std::string& fileName, F&& f) {
    try {
        return f();
    } catch (Exception& e) {
        e.SetFile(fileName);
        throw;
    }
}

// text as it may be shown or printed: control characters (a WAV id of zero bytes) become
// escapes such as \0 and \x01 instead of raw bytes.
std::string PrintableText(const std::string& text);
