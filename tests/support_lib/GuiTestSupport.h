#pragma once
// Helpers for offscreen GUI tests. The test main gives every test process its own config, state
// and runtime folders (so settings never touch the user's), and captures the error box.

#include <functional>
#include <string>
#include <vector>

class QWidget;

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

} // namespace testing_support
