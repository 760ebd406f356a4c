#pragma once
// Helpers for offscreen GUI tests. The test main gives every test process its own config, state
// and runtime folders (so settings never touch the user's), and captures the error box.

#include "app/FileChooser.h"
#include "platform/DiskAccess.h"

#include <QApplication>
#include <QObject>
#include <QWidget>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class JoinProgressDialog;
struct WindowServices;

namespace testing_support {

// Texts the error box would have shown, in order, since the last ClearErrors().
std::vector<std::string>& CapturedErrors();
void ClearErrors();

// The temporary folder standing in for the user's home of this test process.
std::string TestHome();

// Gives this test process a playback device, as a desktop has ("Test Card", playing into
// nothing), in the user's ALSA configuration. Call before the first showing of a main window.
void UseTestSoundCard();

// The settings file of this test process (inside its private config folder).
std::string SettingsFileName();

// Runs `act` on the next modal widget that appears (polling the event loop), e.g. to close a
// dialog that a command shows with exec(). Arm it before the call that shows the dialog. With
// `wanted`, modal widgets it refuses are passed over (the join dialog is modal while it runs).
void OnNextModal(std::function<void(QWidget*)> act, int timeoutMs = 5000,
                 std::function<bool(QWidget*)> wanted = {});

// The child of `parent` named `name` (its object name); throws, failing the test, when there is
// none of that type.
template <class T> T* Child(const QObject& parent, const char* name) {
    for (QObject* object : parent.findChildren<QObject*>(QString::fromLatin1(name)))
        if (T* found = dynamic_cast<T*>(object))
            return found;
    throw std::logic_error(std::string("no child named ") + name);
}

// The window without a parent named `name`, e.g. the join dialog; throws when there is none.
template <class T> T* TopLevel(const char* name) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(name))
            if (T* found = dynamic_cast<T*>(widget))
                return found;
    throw std::logic_error(std::string("no window named ") + name);
}

// The join dialog of the main window (the one there is), a window of its own; throws when there
// is none.
JoinProgressDialog* JoinDialog();

// The answers a test gives the main window's file dialogs, set before the command that shows
// one; while an answer is unset, the real dialog shows (modally, for OnNextModal to act on).
struct FileAnswers {
    std::function<std::vector<std::string>(QFileDialog& dialog)> Open;
    std::function<std::string(QFileDialog& dialog)> Save;
    std::function<std::string(QFileDialog& dialog)> Split;
    // A chooser that hands every dialog to these answers as they are at that moment; the
    // answers must outlive the window.
    FileChooser Chooser();
};

// A main window's services in a test: its trace in a program folder of this process's own
// (the test programs share the build's bin folder), its file dialogs shown by `files`, its
// joins' disk calls `disk`.
WindowServices TestServices(FileChooser files = DesktopFileChooser(), DiskAccess disk = {});

// While it lives, the error box's texts and help topics go to `report` instead of
// CapturedErrors(); without a `report`, the real box shows (modal: answer it with OnNextModal).
class ErrorBoxes {
public:
    explicit ErrorBoxes(
        std::function<void(const std::string& text, const std::string& topic)> report = {});
    ~ErrorBoxes();
    ErrorBoxes(const ErrorBoxes&) = delete;
    ErrorBoxes& operator=(const ErrorBoxes&) = delete;

private:
    QObject* presenter = nullptr;
    std::vector<QObject*> setAside;
};

} // namespace testing_support
