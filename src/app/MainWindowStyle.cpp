// The main window's menu style and its Preferences command.

#include "app/MainWindow.h"

#include "app/MainActions.h"
#include "app/StatusPanels.h"
#include "app/TrackView.h"
#include "gui/ColorMaps.h"
#include "gui/ErrorBox.h"
#include "gui/PreferencesDialog.h"
#include "gui/SettingsStore.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

void MainWindow::CreateColorMap() {
    XPColorMap = std::make_unique<PaletteColorMap>(this);
    XPColorMap->setObjectName(QStringLiteral("XPColorMap"));
    // New desktop colours: the bars are drawn again with whichever map they use.
    connect(XPColorMap.get(), &PaletteColorMap::Changed, this, Guard([this] { ApplyMenuStyle(); }));
}

void MainWindow::ApplyMenuStyle() {
    const bool xp = Prefs.XPStyles && XPColorMap;
    const ColorMap& map = xp ? static_cast<const ColorMap&>(*XPColorMap) : StandardColorMap;
    ApplyColorMap(Actions->MenuBar(), map, xp);
    ApplyColorMap(Actions->ToolBar(), map, xp);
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
    Status->SetAutoHints(Prefs.StatusTips);
    // A hint of the closed dialog, or one left from before status help was switched off, goes.
    Status->ClearHint();
    // A new gap moves the tracks' starts and ends; the selected row stays selected.
    const int row = SelectedRow();
    TracksChanged();
    if (row >= 0)
        lstTracks->selectRow(row);
}
