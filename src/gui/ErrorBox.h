#pragma once
// The error box of the windowed program and the one guard every GUI entry point runs in: an
// error raised by a command, event handler, timer or notification is shown in the box and the
// program goes on. F1 on the box shows the help page of what went wrong: the topic the guard
// or the caller gave, else the page of the window the box stands over.

#include "platform/ErrorText.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

class QWidget;

// Shows the box with ErrorText(message, fileName, reason, hint) over the active window, its help
// page `topic`.
void ShowErrorBox(const std::string& message, const std::string& fileName = {},
                  const std::string& reason = {}, const std::string& hint = {},
                  const QString& topic = {});

// Shows the box for whatever the current catch block caught, its help page `topic`.
void ShowCurrentException(const QString& topic = {});

// What shows the box: the real box, unless the application object holds a presenter among its
// children (the one made last counts), as a test or a benchmark makes to take the texts. A
// presenter gets the text as shown, period included, and the box's help topic (empty when none
// was given).
class ErrorPresenter : public QObject {
    Q_OBJECT
public:
    using Present = std::function<void(const std::string& text, const QString& topic)>;
    // Presents through `present` while it lives; a child of the application object.
    explicit ErrorPresenter(Present present);

    void Show(const std::string& text, const QString& topic) const { Shown(text, topic); }

private:
    Present Shown;
};

// The real box: caption "Brindle", error icon, OK button, modal over `over`; F1 on it shows
// `topic`'s page, or `over`'s when topic is empty.
void ShowErrorDialog(const std::string& text, const QString& topic, QWidget* over);

// Runs f; any error it raises is shown in the error box (help page `topic`) instead of leaving.
template <typename F> void Guarded(F&& f, const QString& topic = {}) {
    try {
        std::forward<F>(f)();
    } catch (...) {
        ShowCurrentException(topic);
    }
}

// f wrapped in Guarded, for connecting to signals: Guard([this] { ChooseFilesToOpen(); },
// HelpTopic::Open). The signal's arguments are passed on when f takes them and dropped when it
// takes none.
template <typename F> auto Guard(F f, const char* topic = nullptr) {
    return [f = std::move(f), topic](auto&&... args) {
        Guarded(
            [&] {
                if constexpr (std::is_invocable_v<const F&, decltype(args)...>)
                    f(args...);
                else
                    f();
            },
            QString::fromLatin1(topic));
    };
}
