/*
 * Builds the error box text and hands it to one process-wide presenter, or to stderr when none is
 * set. ShowCurrentException turns whatever was caught into such a box.
 */
#include "platform/ErrorBox.h"

#include "platform/Exception.h"
#include "platform/Translation.h"

#include <cstdio>
#include <new>

namespace {
ErrorBoxHook& Hook() {
    // A function-local static is built on first use, so a hook set during another file's static
    // start-up still finds it.
    static ErrorBoxHook hook;
    return hook;
}
} // namespace

std::string ErrorBoxText(const std::string& message) {
    if (!message.empty() && message.back() == '.')
        return message;
    return message + ".";
}

void SetErrorBoxHook(ErrorBoxHook hook) {
    Hook() = std::move(hook);
}

void ShowErrorBox(const std::string& message, const std::string& fileName,
                  const std::string& reason, const std::string& hint) {
    std::string text = ErrorBoxText(PrintableText(message));
    if (!hint.empty())
        text += "\n" + PrintableText(hint);
    // The detail line is "NAME: REASON", or either part alone when the other is empty.
    if (!fileName.empty() || !reason.empty()) {
        std::string detail = fileName;
        if (!reason.empty())
            detail += (detail.empty() ? "" : ": ") + reason;
        text += "\n" + PrintableText(detail);
    }
    if (Hook())
        Hook()(text);
    else
        std::fprintf(stderr, "Brindle: %s\n", text.c_str());
}

void ShowCurrentException() {
    try {
        throw;
    } catch (const Exception& e) {
        // The whole message: a refusal may quote an id of four zero characters.
        ShowErrorBox(e.Message(), e.FileName(), e.Reason(), e.Hint());
    } catch (const std::bad_alloc&) {
        ShowErrorBox(Translated("There is not enough memory to do this."));
    } catch (const std::exception& e) {
        ShowErrorBox(e.what());
    } catch (...) {
        ShowErrorBox(Translated("Unknown error"));
    }
}
