#pragma once
// The application error box and the one guard every GUI entry point runs in: an error raised by
// a command, event handler, timer or notification is shown here and the program goes on.

#include <exception>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

// The text the box shows: the message with a period appended when it does not end in one.
std::string ErrorBoxText(const std::string& message);

// Shows the error box with ErrorBoxText(message) through the installed presenter; without one
// (a program with no windows) the text goes to stderr. A message that names no file may be
// given the file it is about and the system's reason: they go on a second line, "NAME: REASON".
// Control characters are shown as escapes (\0), never as raw bytes. A hint goes on the line
// right after the message.
void ShowErrorBox(const std::string& message, const std::string& fileName = {},
                  const std::string& reason = {}, const std::string& hint = {});

// Installs what shows the box: the GUI installs ShowErrorDialog at start-up; tests install a
// hook that captures the text. The presenter receives the text as shown, period included.
using ErrorBoxHook = std::function<void(const std::string& text)>;
void SetErrorBoxHook(ErrorBoxHook hook);

// The real box (library brindle_gui): caption "Brindle", error icon, OK button.
void ShowErrorDialog(const std::string& text);

// Shows the error box for whatever the current catch block caught.
void ShowCurrentException();

// Runs f; any error it raises is shown in the error box instead of leaving.
template <typename F> void Guarded(F&& f) {
    try {
        std::forward<F>(f)();
    } catch (...) {
        ShowCurrentException();
    }
}

// f wrapped in Guarded, for connecting to signals: Guard([this] { ChooseFilesToOpen(); }).
// The signal's arguments are passed on when f takes them and dropped when it takes none.
template <typename F> auto Guard(F f) {
    return [f = std::move(f)](auto&&... args) {
        Guarded([&] {
            if constexpr (std::is_invocable_v<const F&, decltype(args)...>)
                f(args...);
            else
                f();
        });
    };
}
