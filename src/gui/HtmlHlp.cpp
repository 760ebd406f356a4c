#include "gui/HtmlHlp.h"

#include "gui/HelpViewer.h"
#include "support/HelpMap.h"

#include <QCoreApplication>
#include <QPointer>

#include <filesystem>
#include <system_error>

namespace {

struct ViewerState {
    bool LoadAttempted = false;
    int LoadAttempts = 0;
    bool Loaded = false;
    QPointer<HelpWindow> Window;
};

ViewerState& State() {
    static ViewerState state;
    return state;
}

// Windows must go before the application object; this runs while it still exists.
void ReleaseViewer() {
    delete State().Window.data();
    State().Window = nullptr;
    State().Loaded = false;
}

// The viewer stands for help pages that are present: a help folder with its html folder.
void LoadViewer(const std::string& target) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(fs::path(HelpFileOf(target)) / "html", error))
        return;
    static bool releaseRegistered = false;
    if (!releaseRegistered) {
        qAddPostRoutine(ReleaseViewer);
        releaseRegistered = true;
    }
    State().Loaded = true;
}

} // namespace

int32_t HtmlHelp(QWidget* /*owner*/, const std::string& target, uint32_t command,
                 int32_t /*data*/) {
    ViewerState& state = State();
    if (command == HelpCloseAll && !state.LoadAttempted)
        return 0;
    if (!state.LoadAttempted) {
        state.LoadAttempted = true;
        ++state.LoadAttempts;
        LoadViewer(target);
    }
    if (!state.Loaded)
        return 0;
    // The window is made when first needed, and made again should a dialog it stood by have
    // taken it along when it was destroyed.
    if (!state.Window && command != HelpCloseAll)
        state.Window = new HelpWindow;
    HelpWindow* window = state.Window.data();
    if (!window)
        return 0;
    switch (command) {
    case HelpDisplayTopic:
        window->DisplayTopic(target);
        return 1;
    case HelpDisplayToc:
        window->DisplayContents(HelpFileOf(target));
        return 1;
    case HelpCloseAll:
        window->close();
        return 1;
    default:
        return 0;
    }
}

int HtmlHelpLoadAttempts() {
    return State().LoadAttempts;
}

HelpWindow* HtmlHelpViewer() {
    return State().Window.data();
}

void ResetHtmlHelp() {
    ReleaseViewer();
    State().LoadAttempted = false;
    State().LoadAttempts = 0;
}
