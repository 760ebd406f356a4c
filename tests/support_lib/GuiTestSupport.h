#pragma once
// Helpers for offscreen GUI tests. The test main gives every test process its own config, state
// and runtime folders (so settings never touch the user's), and captures the error box.

#include "platform/DiskAccess.h"

#include <functional>
#include <string>
#include <vector>

class QObject;
class QWidget;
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

// A main window's services in a test: its trace in a program folder of this process's own
// (the test programs share the build's bin folder), its joins' disk calls `disk`.
WindowServices TestServices(DiskAccess disk = {});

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
