#pragma once
// The text an error box shows: the message, a hint, the file it is about and the system's reason.

#include <string>

// The message with a period appended when it does not end in one.
std::string ErrorBoxText(const std::string& message);

// ErrorBoxText(message); a hint goes on the line right after it. A message that names no file
// may be given the file it is about and the system's reason: they go on a further line,
// "NAME: REASON". Control characters are shown as escapes (\0), never as raw bytes.
std::string ErrorText(const std::string& message, const std::string& fileName = {},
                      const std::string& reason = {}, const std::string& hint = {});

// ErrorText of whatever the current catch block caught.
std::string CurrentErrorText();
