#include "settings/Ini.h"

#include "app/BrindleDataModule.h"
#include "app/Main.h"
#include "app/Vars.h"
#include "platform/Checked.h"
#include "support/Tracer.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QTableWidget>
#include <QToolTip>
#include <QWidget>

#include <limits>

std::unique_ptr<TRegistryIniFile> SettingsIni;

namespace {

const std::string Preferences = "Preferences";
const std::string Setting = "Setting";

struct TColumnSetting {
    const char* Name;
    int32_t DesignWidth;
};
const TColumnSetting Columns[] = {
    {"TrackTitle", 150}, {"TrackSize", 150}, {"TrackLength", 50},
    {"TrackStart", 50},  {"TrackEnd", 50},
};

// Reads fall back to their defaults and writes are dropped while no store is open, so a dialog
// shown outside the main window's life still opens centred.
int32_t ReadSetting(const std::string& ident, int32_t def) {
    return SettingsIni ? SettingsIni->ReadInteger(Setting, ident, def) : def;
}

void WriteSetting(const std::string& ident, int32_t value) {
    if (SettingsIni)
        SettingsIni->WriteInteger(Setting, ident, value);
}

QRect PrimaryScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

bool IsNormal(const QWidget* form) {
    return !(form->windowState() &
             (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// -1 sizes the column to its contents, -2 to its header text, as the list view's own requests.
void SetColumnWidth(QTableWidget* list, int column, int32_t width) {
    if (width == -1)
        list->resizeColumnToContents(column);
    else if (width == -2)
        list->setColumnWidth(column, list->horizontalHeader()->sectionSizeHint(column));
    else
        list->setColumnWidth(column, width);
}

// Swallows tool-tip requests while tool tips are off.
class TToolTipFilter : public QObject {
public:
    using QObject::QObject;
    bool On = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!On && event->type() == QEvent::ToolTip)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void ApplyToolTips(bool on) {
    static QPointer<TToolTipFilter> filter;
    if (!filter) {
        if (!qApp)
            return;
        filter = new TToolTipFilter(qApp);
        qApp->installEventFilter(filter);
    }
    filter->On = on;
    if (!on)
        QToolTip::hideText();
}

void ReadFormPosition(QWidget* form, const std::string& prefix) {
    const int32_t top = ReadSetting(prefix + "Top", -1);
    const int32_t left = ReadSetting(prefix + "Left", -1);
    const QRect screen = PrimaryScreen();
    if (top >= 0 && left >= 0 && top <= screen.height() && left <= screen.width())
        form->move(left, top);
    else
        form->move((screen.width() - form->width()) / 2, (screen.height() - form->height()) / 2);
}

void WriteFormPosition(QWidget* form, const std::string& prefix) {
    if (!IsNormal(form))
        return;
    WriteSetting(prefix + "Top", form->y());
    WriteSetting(prefix + "Left", form->x());
}

void ReadFormSize(QWidget* form, const std::string& prefix) {
    const int32_t height = ReadSetting(prefix + "Height", form->height());
    const int32_t width = ReadSetting(prefix + "Width", form->width());
    form->resize(width, height);
    const bool maximised =
        SettingsIni && SettingsIni->ReadBool(Setting, prefix + "Maximised", false);
    if (maximised)
        form->setWindowState((form->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void WriteFormSize(QWidget* form, const std::string& prefix) {
    const Qt::WindowStates state = form->windowState();
    if (IsNormal(form)) {
        WriteSetting(prefix + "Height", form->height());
        WriteSetting(prefix + "Width", form->width());
    }
    const bool maximised = (state & Qt::WindowMaximized) && !(state & Qt::WindowMinimized);
    WriteSetting(prefix + "Maximised", maximised ? 1 : 0);
}

void ReadMainWindow() {
    ReadFormPosition(frmMenu, "");
    ReadFormSize(frmMenu, "");
    for (int column = 0; column < 5; ++column) {
        const int32_t width = ReadSetting(Columns[column].Name, Columns[column].DesignWidth);
        CheckRange(width, -2, std::numeric_limits<int32_t>::max());
        SetColumnWidth(frmMenu->lstTracks, column, width);
    }
}

void WriteMainWindow() {
    WriteFormSize(frmMenu, "");
    WriteFormPosition(frmMenu, "");
    for (int column = 0; column < 5; ++column)
        WriteSetting(Columns[column].Name, frmMenu->lstTracks->StoredColumnWidth(column));
}

void LoadSettings() {
    SettingsIni = std::make_unique<TRegistryIniFile>();
    TRegistryIniFile& ini = *SettingsIni;

    KorrData->WaveDir->SetDir(ini.ReadString(Preferences, "Wave Directory", ""));
    KorrData->TargetDir->SetDir(ini.ReadString(Preferences, "Target Directory", ""));
    KorrData->LastFile->SetDir(ini.ReadString(Preferences, "Last Directory", ""));

    KorrData->LastUsedDir = ini.ReadBool(Preferences, "Last Used Directory", true);
    KorrData->SameAsWaveDir = ini.ReadBool(Preferences, "Same as Wave Directory", true);

    // The main window looks the device number up from the name once the devices are listed.
    KorrData->PlaybackDevice = 0;
    KorrData->PlaybackName = ini.ReadString(Preferences, "Playback Name", "");

    // Each default is the variable's current value; the gap is range-checked where it is edited.
    GapLength = ini.ReadInteger(Preferences, "Gap Length", GapLength);
    ToolTips = ini.ReadBool(Preferences, "Tool Tips", ToolTips);
    ApplyToolTips(ToolTips);
    StatusTips = ini.ReadBool(Preferences, "Status Tips", StatusTips);
    XPStyles = ini.ReadBool(Preferences, "XP Styles", XPStyles);
    DeleteFiles = ini.ReadBool(Preferences, "Delete Files", DeleteFiles);
    TrackMarkers = ini.ReadBool(Preferences, "Track Markers", TrackMarkers);
    CueSheet = ini.ReadBool(Preferences, "Cue Sheet", CueSheet);

    ReadMainWindow();
    PreferenceTab = ini.ReadInteger(Setting, "PreferenceTab", 0);
}

void SaveSettings() {
    if (!SettingsIni) {
        TraceSettings();
        return;
    }
    {
        // SettingsIni is released on every way out, a failed write included.
        struct TRelease {
            ~TRelease() { SettingsIni.reset(); }
        } release;
        TRegistryIniFile& ini = *SettingsIni;
        ini.WriteString(Preferences, "Wave Directory", KorrData->WaveDir->Dir);
        ini.WriteString(Preferences, "Last Directory", KorrData->LastFile->Dir);
        ini.WriteString(Preferences, "Target Directory", KorrData->TargetDir->Dir);
        ini.WriteBool(Preferences, "Last Used Directory", KorrData->LastUsedDir);
        ini.WriteBool(Preferences, "Same as Wave Directory", KorrData->SameAsWaveDir);
        ini.WriteString(Preferences, "Playback Name", KorrData->PlaybackName);
        ini.WriteInteger(Preferences, "Gap Length", GapLength);
        ini.WriteBool(Preferences, "Tool Tips", ToolTips);
        ini.WriteBool(Preferences, "Status Tips", StatusTips);
        ini.WriteBool(Preferences, "XP Styles", XPStyles);
        ini.WriteBool(Preferences, "Delete Files", DeleteFiles);
        ini.WriteBool(Preferences, "Track Markers", TrackMarkers);
        ini.WriteBool(Preferences, "Cue Sheet", CueSheet);
        WriteMainWindow();
        ini.WriteInteger(Setting, "PreferenceTab", PreferenceTab);
    }
    TraceSettings();
}

void TraceSettings() {
    TTraceFile* trace = frmMenu ? frmMenu->TraceFile.get() : nullptr;
    if (!trace)
        return;
    trace->WriteLn("Preferences");
    const auto directory = [trace](const char* name, const std::string& dir) {
        trace->Write(name);
        trace->WriteLn(dir);
    };
    directory("Wave Directory", KorrData->WaveDir->Dir);
    directory("Last Directory", KorrData->LastFile->Dir);
    directory("Target Directory", KorrData->TargetDir->Dir);
    const auto value = [trace](const char* name, int64_t number) {
        trace->Write(name);
        trace->WriteInt(number);
        trace->NewLine();
    };
    value("Last Used Directory", KorrData->LastUsedDir);
    value("Same as Wave Directory", KorrData->SameAsWaveDir);
    value("Gap Length", GapLength);
    value("Tool Tips", ToolTips);
    value("Status Tips", StatusTips);
    value("XP Styles", XPStyles);
    value("Delete Files", DeleteFiles);
    trace->WriteSeparator();
}
