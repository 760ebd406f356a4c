// Program entry: the application object, the forms created once, the message loop.

#include "app/Main.h"
#include "join/DlgCopy.h"
#include "platform/ErrorBox.h"
#include "platform/TermSignal.h"
#include "playback/DlgPreview.h"
#include "settings/DlgPreferences.h"
#include "shared/BrindleDataModule.h"
#include "support/About.h"

#include <QApplication>
#include <QIcon>

#include <memory>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brindle"));
    QApplication::setOrganizationName(QStringLiteral("Harrowgate"));
    // Wayland desktops match the window to its desktop entry (name and icon) by this id.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.harrowgate.Brindle"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/brindle.svg")));

    SetErrorBoxHook(ShowErrorDialog);

    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
        files.emplace_back(argv[i]);

    // Forms in their creation order; the shared data module last.
    auto mainWindow = std::make_unique<TfrmMenu>(std::move(files));
    // Owned by the main window, over which it opens and whose status bar shows its hints.
    dlgPrefs = new TdlgPrefs(mainWindow.get());
    auto copyDialog = std::make_unique<TDlgCopyWave>();
    DlgCopyWave = copyDialog.get();
    // Owned by the main window, like the preferences; the Preview command fills its track box.
    DlgPreviewWave = new TDlgPreviewWave(mainWindow.get());
    mainWindow->PreviewTrackBox = DlgPreviewWave->cboTrack;
    mainWindow->ShowPreviewDialog = [] {
        DlgPreviewWave->exec();
    };
    auto aboutBox = std::make_unique<TAboutBox>();
    AboutBox = aboutBox.get();
    auto data = std::make_unique<TKorrData>();
    KorrData = data.get();

    OnTermSignal([window = mainWindow.get()] { window->EndSession(); });

    mainWindow->show();
    const int result = QApplication::exec();
    mainWindow.reset();
    DlgCopyWave = nullptr;
    AboutBox = nullptr;
    KorrData = nullptr;
    return result;
}
