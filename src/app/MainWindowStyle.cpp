// The main window's menu style and its Preferences command.

#include "app/MainWindow.h"

#include "gui/ColorMaps.h"
#include "gui/ErrorBox.h"
#include "gui/PreferencesDialog.h"
#include "gui/SettingsStore.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

void MainWindow::ConnectStyleCommands() {
    connect(ActionPreferences, &QAction::triggered, this, Guard([this] { EditPreferences(); }));
}

void MainWindow::CreateColorMap() {
    XPColorMap = std::make_unique<PaletteColorMap>(this);
    // New desktop colours: the bars are drawn again with whichever map they use.
    connect(XPColorMap.get(), &PaletteColorMap::Changed, this, Guard([this] { ApplyMenuStyle(); }));
}

void MainWindow::ApplyMenuStyle() {
    const bool xp = Prefs.XPStyles && XPColorMap;
    const ColorMap& map = xp ? static_cast<const ColorMap&>(*XPColorMap) : StandardColorMap;
    ApplyColorMap(ActionMainMenuBar, map, xp);
    ApplyColorMap(ActionToolBar, map, xp);
}

void MainWindow::EditPreferences() {
    // Over the window, whose status bar shows its hints.
    PreferencesDialog dialog(Prefs, *OutputDevices, Store, this);
    dialog.ShowModal();
    ApplyPreferences(dialog.Chosen());
    // Kept at once, not only at exit.
    Store.Commit(Prefs, Layout());
}

void MainWindow::ApplyPreferences(const Preferences& preferences) {
    Prefs = preferences;
    ApplyToolTips(Prefs.ToolTips);
    ApplyMenuStyle();
    StatusAutoHint = Prefs.StatusTips;
    // A hint of the closed dialog, or one left from before status help was switched off, goes.
    ClearStatusHint();
    // A new gap moves the tracks' starts and ends; the selected row stays selected.
    const int row = SelectedRow();
    TracksChanged();
    if (row >= 0)
        lstTracks->selectRow(row);
}
