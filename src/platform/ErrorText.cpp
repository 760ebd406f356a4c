/*
 * Formats errors as text instead of showing them. ErrorText builds the message, hint and
 * file-detail lines, and CurrentErrorText rethrows the exception being handled to pick its parts.
 */
#include "platform/ErrorText.h"

#include "platform/Exception.h"
#include "platform/Translation.h"

#include <new>

std::string ErrorBoxText(const std::string& message) {
    if (!message.empty() && message.back() == '.')
        return message;
    return message + ".";
}

std::string ErrorText(const std::string& message, const std::string& fileName,
                      const std::string& reason, const std::string& hint) {
    // The message is escaped before the period is added, so "Bad\n" becomes "Bad\x0A.".
    std::string text = ErrorBoxText(PrintableText(message));
    if (!hint.empty())
        text += "\n" + PrintableText(hint);
    if (!fileName.empty() || !reason.empty()) {
        std::string detail = fileName;
        if (!reason.empty())
            detail += (detail.empty() ? "" : ": ") + reason;
        text += "\n" + PrintableText(detail);
    }
    return text;
}

std::string CurrentErrorText() {
    try {
        // This works only inside a catch block. Exception is tried first, so its file, reason and
        // hint are kept.
        throw;
    } catch (const Exception& e) {
        // The whole message: a refusal may quote an id of four zero characters.
        return ErrorText(e.Message(), e.FileName(), e.Reason(), e.Hint());
    } catch (const std::bad_alloc&) {
        return ErrorText(Translated("There is not enough memory to do this."));
    } catch (const std::exception& e) {
        return ErrorText(e.what());
    } catch (...) {
        return ErrorText(Translated("Unknown error"));
    }
}
