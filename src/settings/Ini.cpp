#include "settings/Ini.h"

#include "platform/Checked.h"
#include "platform/ErrorBox.h"
#include "platform/Exception.h"
#include "shared/BrindleDataModule.h"
#include "shared/MainForm.h"
#include "shared/Vars.h"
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

#include <algorithm>
#include <limits>
#include <vector>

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

// The main window's design size, the least size it is given.
constexpr int32_t DesignWidth = 462;
constexpr int32_t DesignHeight = 290;

// Values refused while LoadSettings runs; reported together once every other value is read.
struct TRefusal {
    std::string Message, FileName, Reason;
};
std::vector<TRefusal>* Refusals = nullptr;

// read(), or def when the value must be refused: during the load the refusal is noted for
// LoadSettings to report, at any other time (a dialog's position) it is raised. A refused value
// never stops the reads after it.
template <typename T, typename F> T Tolerant(F read, T def) {
    try {
        return read();
    } catch (const Exception& e) {
        if (!Refusals)
            throw;
        const bool known = std::any_of(Refusals->begin(), Refusals->end(),
                                       [&](const TRefusal& r) { return r.Message == e.Message(); });
        if (!known)
            Refusals->push_back({e.Message(), e.FileName(), e.Reason()});
        return def;
    }
}

// Reads fall back to their defaults and writes are dropped while no store is open, so a dialog
// shown outside the main window's life still opens centred.
int32_t ReadSetting(const std::string& ident, int32_t def) {
    if (!SettingsIni)
        return def;
    int32_t value = def;
    Guarded([&] {
        value = Tolerant([&] { return SettingsIni->ReadInteger(Setting, ident, def); }, def);
    });
    return value;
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

// Moves form so that as much of it as fits lies on the primary screen.
void KeepOnScreen(QWidget* form) {
    const QRect screen = PrimaryScreen();
    const int left = std::clamp(form->x(), 0, std::max(0, screen.width() - form->width()));
    const int top = std::clamp(form->y(), 0, std::max(0, screen.height() - form->height()));
    form->move(left, top);
}

void ReadFormPosition(QWidget* form, const std::string& prefix) {
    const int32_t top = ReadSetting(prefix + "Top", -1);
    const int32_t left = ReadSetting(prefix + "Left", -1);
    const QRect screen = PrimaryScreen();
    if (top >= 0 && left >= 0 && top <= screen.height() && left <= screen.width()) {
        form->move(left, top);
        // A window stored at the screen's edge would open out of sight.
        KeepOnScreen(form);
    } else {
        form->move((screen.width() - form->width()) / 2, (screen.height() - form->height()) / 2);
    }
}

void WriteFormPosition(QWidget* form, const std::string& prefix) {
    if (!IsNormal(form))
        return;
    WriteSetting(prefix + "Top", form->y());
    WriteSetting(prefix + "Left", form->x());
}

void ReadFormSize(QWidget* form, const std::string& prefix) {
    // Never smaller than the design size, so that a hand-edited size cannot hide the window.
    const int32_t height = std::max(ReadSetting(prefix + "Height", form->height()), DesignHeight);
    const int32_t width = std::max(ReadSetting(prefix + "Width", form->width()), DesignWidth);
    form->resize(width, height);
    const bool maximised = (ReadSetting(prefix + "Maximised", 0) & 0xFF) != 0;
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
    if (!MainForm.Form)
        return;
    ReadFormPosition(MainForm.Form, "");
    ReadFormSize(MainForm.Form, "");
    KeepOnScreen(MainForm.Form);
    for (int column = 0; column < 5; ++column) {
        const TColumnSetting& setting = Columns[column];
        // A width below -2 is refused; the column keeps its design width.
        const int32_t width = Tolerant(
            [&] {
                const int32_t stored = ReadSetting(setting.Name, setting.DesignWidth);
                if (stored < -2) {
                    ERangeError error(std::string("Range check error for '") + setting.Name + "'");
                    error.SetFile(SettingsIni ? SettingsIni->FileName() : "");
                    throw error;
                }
                return stored;
            },
            setting.DesignWidth);
        SetColumnWidth(MainForm.TrackView, column, width);
    }
}

void WriteMainWindow() {
    if (!MainForm.Form)
        return;
    WriteFormSize(MainForm.Form, "");
    WriteFormPosition(MainForm.Form, "");
    for (int column = 0; column < 5; ++column)
        WriteSetting(Columns[column].Name, MainForm.ColumnWidth(column));
}

void LoadSettings() {
    SettingsIni = std::make_unique<TRegistryIniFile>();
    const TRegistryIniFile& ini = *SettingsIni;
    std::vector<TRefusal> refusals;
    Refusals = &refusals;
    struct TEndLoad {
        ~TEndLoad() { Refusals = nullptr; }
    } endLoad;
    // Each value is read on its own: one that must be refused keeps its default, and every
    // other value is still read, so that the exit writes back what the user stored.
    const auto text = [&](const char* ident) {
        return Tolerant([&] { return ini.ReadString(Preferences, ident, ""); }, std::string());
    };
    const auto flag = [&](const std::string& section, const char* ident, bool def) {
        return Tolerant([&] { return ini.ReadBool(section, ident, def); }, def);
    };
    const auto number = [&](const std::string& section, const char* ident, int32_t def) {
        return Tolerant([&] { return ini.ReadInteger(section, ident, def); }, def);
    };

    KorrData->WaveDir->SetDir(text("Wave Directory"));
    KorrData->TargetDir->SetDir(text("Target Directory"));
    KorrData->LastFile->SetDir(text("Last Directory"));

    KorrData->LastUsedDir = flag(Preferences, "Last Used Directory", true);
    KorrData->SameAsWaveDir = flag(Preferences, "Same as Wave Directory", true);

    // An ALSA name; a name stored by an earlier version is turned into one once the main
    // window has listed the devices.
    KorrData->PlaybackName = text("Playback Name");

    // Each default is the variable's current value. Numbers typed by hand are brought into
    // the range the program works with.
    GapLength =
        std::clamp(number(Preferences, "Gap Length", GapLength), MinGapLength, MaxGapLength);
    ToolTips = flag(Preferences, "Tool Tips", ToolTips);
    ApplyToolTips(ToolTips);
    StatusTips = flag(Preferences, "Status Tips", StatusTips);
    XPStyles = flag(Preferences, "XP Styles", XPStyles);
    DeleteFiles = flag(Preferences, "Delete Files", DeleteFiles);
    TrackMarkers = flag(Preferences, "Track Markers", TrackMarkers);
    CueSheet = flag(Preferences, "Cue Sheet", CueSheet);

    ReadMainWindow();
    PreferenceTab = std::clamp(number(Setting, "PreferenceTab", 0), 0, PreferencePageCount - 1);

    if (!refusals.empty()) {
        // One report for the file: each refused value by its name, then the file.
        std::string message;
        for (const TRefusal& refusal : refusals)
            message += (message.empty() ? "" : "; ") + refusal.Message;
        EConvertError error(message);
        for (const TRefusal& refusal : refusals)
            error.SetFile(refusal.FileName, refusal.Reason);
        throw error;
    }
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
    TTraceFile* trace = MainForm.Trace ? MainForm.Trace() : nullptr;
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
