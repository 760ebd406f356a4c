#include "gui/SettingsStore.h"

#include "gui/ErrorBox.h"
#include "platform/Checked.h"
#include "platform/Exception.h"
#include "platform/Translation.h"
#include "support/Tracer.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

namespace {

const std::string PreferencesSection = "Preferences";
const std::string Setting = "Setting";

// Every preference the store keeps, in the order it writes them: its section, its key, the field
// of Preferences that holds it and whether the trace shows it. Load, save and the trace all go by
// this table.
using PreferenceField = std::variant<FilePath Preferences::*, std::string Preferences::*,
                                     bool Preferences::*, int32_t Preferences::*>;
struct StoredPreference {
    const std::string& Section;
    const char* Key;
    PreferenceField Field;
    bool Traced = true;
};
const StoredPreference StoredPreferences[] = {
    {PreferencesSection, "Wave Directory", &Preferences::WaveDir},
    {PreferencesSection, "Last Directory", &Preferences::LastFile},
    {PreferencesSection, "Target Directory", &Preferences::TargetDir},
    {PreferencesSection, "Last Used Directory", &Preferences::LastUsedDir},
    {PreferencesSection, "Same as Wave Directory", &Preferences::SameAsWaveDir},
    // An ALSA name; a name stored by an earlier version is turned into one once the main window
    // has listed the devices.
    {PreferencesSection, "Playback Name", &Preferences::PlaybackName, false},
    {PreferencesSection, "Gap Length", &Preferences::GapLength},
    {PreferencesSection, "Tool Tips", &Preferences::ToolTips},
    {PreferencesSection, "Status Tips", &Preferences::StatusTips},
    {PreferencesSection, "XP Styles", &Preferences::XPStyles},
    {PreferencesSection, "Delete Files", &Preferences::DeleteFiles},
    {PreferencesSection, "Track Markers", &Preferences::TrackMarkers, false},
    {PreferencesSection, "Cue Sheet", &Preferences::CueSheet, false},
    {PreferencesSection, "All Formats", &Preferences::AllFormats, false},
    // Written after the main window's place, which shares its section.
    {Setting, "PreferenceTab", &Preferences::PreferenceTab, false},
};

// Calls one of the visitors with the field of p that `stored` names.
template <typename P, typename... F>
void VisitField(P& p, const StoredPreference& stored, F&&... visitors) {
    struct Overloads : F... {
        using F::operator()...;
    } overloads{visitors...};
    std::visit([&](auto member) { overloads(p.*member); }, stored.Field);
}

// The five columns' widths; -1 (the default) leaves a column to its contents.
const char* const Columns[] = {"TrackTitle", "TrackSize", "TrackLength", "TrackStart", "TrackEnd"};
constexpr int32_t ContentsWidth = -1;
// What earlier versions wrote at every exit whether or not the user had set a width: taken as
// never set.
constexpr int32_t UnsetWidths[] = {150, 150, 50, 50, 50};

// The main window's design size, the least size it is given.
constexpr int32_t DesignWidth = 462;
constexpr int32_t DesignHeight = 290;

bool IsNormal(const QWidget* form) {
    return !(form->windowState() &
             (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

QRect PrimaryScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

// The room for windows on the primary screen (without panels).
QRect AvailableScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The window manager's frame of form (title bar and borders), once it is known.
std::optional<QMargins> KnownFrame(const QWidget* form) {
    const QWindow* window = form ? form->windowHandle() : nullptr;
    if (!window || !window->isExposed())
        return std::nullopt;
    return window->frameMargins();
}

// The frame form will have: its own once on screen, else its parent window's (the same window
// manager frames both), else none.
QMargins ExpectedFrame(const QWidget* form) {
    if (const auto own = KnownFrame(form))
        return *own;
    if (const QWidget* parent = form->parentWidget())
        if (const auto parents = KnownFrame(parent->window()))
            return *parents;
    // A window of its own (the help): the same window manager frames the program's others.
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != form)
            if (const auto others = KnownFrame(other))
                return *others;
    return {};
}

// Where the frame the user sees begins: the window's own position is that of its client area
// while the window manager has not framed it.
QPoint FramePosition(const QWidget* form) {
    if (KnownFrame(form))
        return form->windowHandle()->framePosition();
    return form->pos();
}

// Places form with the top-left of its frame (of the given margins) at `frame`, or as near to it
// as keeps the whole frame on the primary screen; a window larger than the screen is shrunk as
// far as its minimum size allows.
void FitFrame(QWidget* form, QPoint frame, const QMargins& margins) {
    const QRect screen = AvailableScreen();
    const QSize room = screen.size().shrunkBy(margins);
    const QSize fitting =
        form->size().boundedTo(room).expandedTo(form->minimumSize()).boundedTo(form->maximumSize());
    const QSize outer = fitting.grownBy(margins);
    const int left =
        std::clamp(frame.x(), screen.left(),
                   std::max(screen.left(), screen.left() + screen.width() - outer.width()));
    const int top =
        std::clamp(frame.y(), screen.top(),
                   std::max(screen.top(), screen.top() + screen.height() - outer.height()));
    form->setGeometry(QRect(QPoint(left, top) + QPoint(margins.left(), margins.top()), fitting));
}

} // namespace

void FitOnScreen(QWidget* form) {
    const QRect screen = AvailableScreen();
    if (screen.isEmpty())
        return;
    const QMargins margins = ExpectedFrame(form);
    const QSize room = screen.size().shrunkBy(margins);
    if (QLayout* layout = form->layout())
        layout->activate();
    form->setMinimumSize(form->minimumSize().boundedTo(room));
    if (form->isVisible()) {
        // Not framed yet: the frame will stand around where the window is now.
        const QPoint frame =
            KnownFrame(form) ? FramePosition(form)
                             : form->geometry().topLeft() - QPoint(margins.left(), margins.top());
        if (!screen.contains(QRect(frame, form->size().grownBy(margins))))
            FitFrame(form, frame, margins);
        return;
    }
    // Not shown yet: it would take the size it asks for, and the place its showing gives it
    // (centred on its parent) may reach past the screen's edge; once shown it is brought on.
    const QSize wanted = form->testAttribute(Qt::WA_Resized) ? form->size() : form->sizeHint();
    if (wanted.width() > room.width() || wanted.height() > room.height()) {
        // As large as the screen lets it be, its frame centred there: placed on its parent it
        // would reach past the screen's edge.
        const QSize fitting = wanted.boundedTo(room);
        const QSize outer = fitting.grownBy(margins);
        form->resize(fitting);
        form->move(screen.left() + (screen.width() - outer.width()) / 2,
                   screen.top() + (screen.height() - outer.height()) / 2);
    }
    // Checked once the window manager has framed it (or has not within 3 s).
    auto* poll = new QTimer(form);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, form, [form, poll, tries = 0]() mutable {
        const auto framed = form->isVisible() ? KnownFrame(form) : std::nullopt;
        if (!framed && ++tries < 300)
            return;
        poll->stop();
        poll->deleteLater();
        if (framed &&
            !AvailableScreen().contains(QRect(FramePosition(form), form->size().grownBy(*framed))))
            FitFrame(form, FramePosition(form), *framed);
    });
    poll->start();
}

namespace {

// The form's frame is at `frame` and wholly on the screen.
bool FitsAt(const QWidget* form, QPoint frame, const QMargins& margins) {
    const QRect outer(form->windowHandle()->framePosition(), form->size().grownBy(margins));
    return outer.topLeft() == frame && AvailableScreen().contains(outer);
}

// Once the window manager has framed the window, moves it so that its frame is where it was
// meant to be, in case the frame it got differs from the one expected. Gives up after a few
// seconds of the window showing unframed.
class FramePlacement : public QObject {
public:
    FramePlacement(QWidget* form, QPoint frame) : QObject(form), Form(form), Frame(frame) {
        setObjectName(QStringLiteral("FramePlacement"));
        Poll.setInterval(10);
        connect(&Poll, &QTimer::timeout, this, [this] { Check(); });
        form->installEventFilter(this);
        if (form->isVisible())
            Poll.start();
    }

    QPoint IntendedFrame() const { return Frame; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == Form && event->type() == QEvent::Show)
            Poll.start();
        return QObject::eventFilter(watched, event);
    }

private:
    void Check() {
        const auto margins = KnownFrame(Form);
        if (!margins && ++Tries < 300)
            return;
        Poll.stop();
        Form->removeEventFilter(this);
        setObjectName(QString()); // no longer pending
        // A maximised window keeps its place; its normal placement was set already.
        if (margins && IsNormal(Form) && !FitsAt(Form, Frame, *margins))
            FitFrame(Form, Frame, *margins);
        deleteLater();
    }

    QWidget* Form;
    QPoint Frame;
    QTimer Poll;
    int Tries = 0;
};

FramePlacement* PendingPlacement(const QWidget* form) {
    return form->findChild<FramePlacement*>(QStringLiteral("FramePlacement"),
                                            Qt::FindDirectChildrenOnly);
}

// Where form's frame is, or is to be once the window manager has framed it.
QPoint IntendedFramePosition(const QWidget* form) {
    const FramePlacement* pending = PendingPlacement(form);
    return pending ? pending->IntendedFrame() : FramePosition(form);
}

// Places form's frame at `frame` as FitFrame does, with the frame the window manager is expected
// to give it; once the window is framed, the placement is checked against the frame it got.
void PlaceFrame(QWidget* form, QPoint frame) {
    FitFrame(form, frame, ExpectedFrame(form));
    delete PendingPlacement(form);
    if (!KnownFrame(form))
        new FramePlacement(form, frame);
}

// Swallows tool-tip requests while tool tips are off.
class ToolTipFilter : public QObject {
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

// read(), or def when the value must be refused: during the load the refusal is noted for Load to
// report, at any other time (a dialog's position) it is raised. A refused value never stops the
// reads after it.
template <typename T, typename F> T SettingsStore::Tolerant(F read, T def) {
    try {
        return read();
    } catch (const Exception& e) {
        if (!Refusals)
            throw;
        const bool known =
            std::any_of(Refusals->begin(), Refusals->end(),
                        [&](const WriteRefusal& r) { return r.Message == e.Message(); });
        if (!known)
            Refusals->push_back({e.Message(), e.FileName(), e.Reason()});
        return def;
    }
}

// Runs write. A failure is reported once while the file is open, in words that say what it means
// for the user, and the program goes on: its settings are then simply not saved.
template <typename F> void SettingsStore::WriteGuarded(F write) {
    try {
        write();
    } catch (const Exception& e) {
        if (Ini) {
            if (Ini->WriteFailureReported)
                return;
            Ini->WriteFailureReported = true;
        }
        const std::string file = !e.FileName().empty() ? e.FileName()
                                 : Ini                 ? Ini->FileName()
                                                       : std::string();
        std::string reason = !e.Reason().empty() ? e.Reason() : e.Message();
        // A file that could not even be read: its reason without the file's name again.
        const std::string openFailure =
            FillIn(Translated("Cannot open file \"%1\". %2"), {file, ""});
        if (reason.rfind(openFailure, 0) == 0)
            reason.erase(0, openFailure.size());
        ShowErrorBox(QCoreApplication::translate("SettingsStore",
                                                 "Brindle cannot save its settings in %1: %2")
                         .arg(QString::fromStdString(file), QString::fromStdString(reason))
                         .toStdString());
    }
}

int32_t SettingsStore::ReadSetting(const std::string& ident, int32_t def) {
    if (!Ini)
        return def;
    int32_t value = def;
    Guarded([&] { value = Tolerant([&] { return Ini->ReadInteger(Setting, ident, def); }, def); });
    return value;
}

void SettingsStore::WriteSetting(const std::string& ident, int32_t value) {
    if (Ini)
        WriteGuarded([&] { Ini->WriteInteger(Setting, ident, value); });
}

void ApplyToolTips(bool on) {
    if (!qApp)
        return;
    // The application's one filter, owned by the application object.
    auto* filter = static_cast<ToolTipFilter*>(
        qApp->findChild<QObject*>(QStringLiteral("ToolTipFilter"), Qt::FindDirectChildrenOnly));
    if (!filter) {
        filter = new ToolTipFilter(qApp);
        filter->setObjectName(QStringLiteral("ToolTipFilter"));
        qApp->installEventFilter(filter);
    }
    filter->On = on;
    if (!on)
        QToolTip::hideText();
}

void SettingsStore::ReadFormPosition(QWidget* form, const std::string& prefix) {
    const int32_t top = ReadSetting(prefix + "Top", -1);
    const int32_t left = ReadSetting(prefix + "Left", -1);
    const QRect screen = PrimaryScreen();
    if (top >= 0 && left >= 0 && top <= screen.height() && left <= screen.width()) {
        // A window stored at the screen's edge is brought onto it.
        PlaceFrame(form, QPoint(left, top));
    } else {
        const QSize outer = form->size().grownBy(ExpectedFrame(form));
        PlaceFrame(form, QPoint((screen.width() - outer.width()) / 2,
                                (screen.height() - outer.height()) / 2));
    }
}

void SettingsStore::WriteFormPosition(QWidget* form, const std::string& prefix) {
    if (!IsNormal(form))
        return;
    const QPoint frame = FramePosition(form);
    WriteSetting(prefix + "Top", frame.y());
    WriteSetting(prefix + "Left", frame.x());
}

void SettingsStore::ReadFormSize(QWidget* form, const std::string& prefix) {
    // Never smaller than the design size, so that a hand-edited size cannot hide the window.
    const int32_t height = std::max(ReadSetting(prefix + "Height", form->height()), DesignHeight);
    const int32_t width = std::max(ReadSetting(prefix + "Width", form->width()), DesignWidth);
    // The frame stays where it was placed, as far as the new size lets it stay on the screen.
    const QPoint frame = IntendedFramePosition(form);
    form->resize(width, height);
    PlaceFrame(form, frame);
    const bool maximised = (ReadSetting(prefix + "Maximised", 0) & 0xFF) != 0;
    if (maximised)
        form->setWindowState((form->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void SettingsStore::WriteFormSize(QWidget* form, const std::string& prefix) {
    const Qt::WindowStates state = form->windowState();
    if (IsNormal(form)) {
        WriteSetting(prefix + "Height", form->height());
        WriteSetting(prefix + "Width", form->width());
    }
    const bool maximised = (state & Qt::WindowMaximized) && !(state & Qt::WindowMinimized);
    WriteSetting(prefix + "Maximised", maximised ? 1 : 0);
}

void SettingsStore::ReadMainWindow(MainWindowLayout& window) {
    if (!window.Form)
        return;
    ReadFormPosition(window.Form, "");
    if (window.Cascade > 0) {
        constexpr int CascadeStep = 32;
        PlaceFrame(window.Form, IntendedFramePosition(window.Form) +
                                    QPoint(1, 1) * CascadeStep * window.Cascade);
    }
    ReadFormSize(window.Form, "");
    auto& widths = window.ColumnWidths;
    for (int column = 0; column < 5; ++column) {
        const char* name = Columns[column];
        // A width below -2 is refused; the column keeps following its contents.
        widths[column] = Tolerant(
            [&] {
                const int32_t stored = ReadSetting(name, ContentsWidth);
                if (stored < -2) {
                    OutOfRangeError error(std::string("Range check error for '") + name + "'");
                    error.SetFile(Ini ? Ini->FileName() : "");
                    throw error;
                }
                return stored;
            },
            ContentsWidth);
    }
    if (std::equal(widths.begin(), widths.end(), std::begin(UnsetWidths)))
        widths.fill(ContentsWidth);
}

void SettingsStore::WriteMainWindow(const MainWindowLayout& window) {
    if (!window.Form)
        return;
    WriteFormSize(window.Form, "");
    WriteFormPosition(window.Form, "");
    for (int column = 0; column < 5; ++column)
        WriteSetting(Columns[column], window.ColumnWidths[column]);
}

void SettingsStore::Load(Preferences& preferences, MainWindowLayout& window) {
    Ini = std::make_unique<SettingsIniFile>();
    const SettingsIniFile& ini = *Ini;
    std::vector<WriteRefusal> refusals;
    Refusals = &refusals;
    struct EndLoad {
        SettingsStore& Store;
        ~EndLoad() { Store.Refusals = nullptr; }
    } endLoad{*this};
    // Each value is read on its own: one that must be refused keeps its default (the value held
    // now), and every other value is still read, so that the exit writes back what the user
    // stored.
    Preferences& p = preferences;
    for (const StoredPreference& stored : StoredPreferences) {
        const std::string& section = stored.Section;
        const char* key = stored.Key;
        VisitField(
            p, stored,
            [&](FilePath& path) {
                path.SetDir(
                    Tolerant([&] { return ini.ReadString(section, key, path.Dir); }, path.Dir));
            },
            [&](std::string& text) {
                text = Tolerant([&] { return ini.ReadString(section, key, text); }, text);
            },
            [&](bool& flag) {
                flag = Tolerant([&] { return ini.ReadBool(section, key, flag); }, flag);
            },
            [&](int32_t& number) {
                number = Tolerant([&] { return ini.ReadInteger(section, key, number); }, number);
            });
    }
    // Numbers typed by hand are brought into the range the program works with.
    p.GapLength = ClampedGapLength(p.GapLength);
    p.PreferenceTab = ClampedPreferenceTab(p.PreferenceTab);
    ApplyToolTips(p.ToolTips);
    ReadMainWindow(window);

    if (!refusals.empty()) {
        // One report for the file: each refused value by its name, then the file.
        std::string message;
        for (const WriteRefusal& refusal : refusals)
            message += (message.empty() ? "" : "; ") + refusal.Message;
        ConvertError error(message);
        for (const WriteRefusal& refusal : refusals)
            error.SetFile(refusal.FileName, refusal.Reason);
        throw error;
    }
}

// Every setting, in the store's order.
void SettingsStore::WriteAll(const Preferences& p, const MainWindowLayout& window) {
    SettingsIniFile& ini = *Ini;
    const auto write = [&](const StoredPreference& stored) {
        const std::string& section = stored.Section;
        const char* key = stored.Key;
        VisitField(
            p, stored, [&](const FilePath& path) { ini.WriteString(section, key, path.Dir); },
            [&](const std::string& text) { ini.WriteString(section, key, text); },
            [&](bool flag) { ini.WriteBool(section, key, flag); },
            [&](int32_t number) { ini.WriteInteger(section, key, number); });
    };
    for (const StoredPreference& stored : StoredPreferences)
        if (&stored.Section == &PreferencesSection)
            write(stored);
    WriteMainWindow(window);
    for (const StoredPreference& stored : StoredPreferences)
        if (&stored.Section != &PreferencesSection)
            write(stored);
}

void SettingsStore::Commit(const Preferences& preferences, const MainWindowLayout& window) {
    if (Ini)
        WriteGuarded([&] {
            WriteAll(preferences, window);
            Ini->Flush();
        });
}

void SettingsStore::Save(const Preferences& preferences, const MainWindowLayout& window,
                         TraceFile* trace) {
    if (!Ini) {
        if (trace)
            TraceSettings(preferences, *trace);
        return;
    }
    {
        // The file is released on every way out, a failed write included.
        struct ReleaseAtExit {
            std::unique_ptr<SettingsIniFile>& File;
            ~ReleaseAtExit() { File.reset(); }
        } release{Ini};
        Commit(preferences, window);
    }
    if (trace)
        TraceSettings(preferences, *trace);
}

void TraceSettings(const Preferences& preferences, TraceFile& trace) {
    trace.WriteLn("Preferences");
    for (const StoredPreference& stored : StoredPreferences) {
        if (!stored.Traced)
            continue;
        trace.Write(stored.Key);
        VisitField(
            preferences, stored, [&](const FilePath& path) { trace.WriteLn(path.Dir); },
            [&](const std::string& text) { trace.WriteLn(text); },
            [&](bool flag) {
                trace.WriteInt(flag);
                trace.NewLine();
            },
            [&](int32_t number) {
                trace.WriteInt(number);
                trace.NewLine();
            });
    }
    trace.WriteSeparator();
}
