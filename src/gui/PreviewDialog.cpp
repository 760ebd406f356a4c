#include "gui/PreviewDialog.h"

#include "gui/CommandIcon.h"
#include "gui/SettingsStore.h"
#include "gui/TrackTitle.h"
#include "gui/WidgetHints.h"
#include "platform/Checked.h"
#include "platform/ErrorBox.h"
#include "platform/Exception.h"
#include "platform/Translation.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <initializer_list>

namespace {

const QKeySequence CtrlP(Qt::CTRL | Qt::Key_P);

// The tool bar's pictures by their image-list index (23 x 22 pixels).
QIcon ImageButtons(int index) {
    switch (index) {
    case 0:
        return CommandIcon("media-playback-start", QStyle::SP_MediaPlay);
    case 2:
        return CommandIcon("media-playback-pause", QStyle::SP_MediaPause);
    case 3:
        return CommandIcon("media-playback-stop", QStyle::SP_MediaStop);
    case 6:
        return CommandIcon("media-skip-forward", QStyle::SP_MediaSkipForward);
    case 7:
        return CommandIcon("media-skip-backward", QStyle::SP_MediaSkipBackward);
    default:
        return QIcon();
    }
}

QAction* MakeAction(QWidget* owner, const char* name, const QString& caption, const QString& hint,
                    int image, const QKeySequence& shortcut) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    SetHint(action, hint);
    action->setIcon(ImageButtons(image));
    action->setShortcut(shortcut);
    return action;
}

QLabel* TimeLabel(QWidget* parent, const char* name, const QString& hint) {
    auto* label = Named(new QLabel(QStringLiteral("00h 00m 00s"), parent), name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetHint(label, hint);
    return label;
}

// The design's client size, at the design's font.
constexpr QSize DesignSize(306, 272);

} // namespace

PreviewDialog::PreviewDialog(const Preferences& preferences, SettingsStore& settings,
                             std::function<const TrackList&()> tracks, QWidget* parent)
    : QDialog(parent), Prefs(preferences), Settings(settings), SourceTracks(std::move(tracks)) {
    setObjectName(QStringLiteral("PreviewDialog"));
    setWindowTitle(tr("Preview Tracks"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setProperty("HelpContext", 32);
    // The font the positions and sizes below were laid out for, as in the main window.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);

    lblTrack = Named(new QLabel(tr("Track"), this), "lblTrack");

    // Long paths give way in the middle of the folder, so the file's own name shows.
    cboTrack = Named(new TrackTitleBox(this), "cboTrack");
    cboTrack->setEditable(false);
    cboTrack->setProperty("HelpContext", 35);
    SetHint(cboTrack, tr("|Select a track to listen to"));
    lblTrack->setBuddy(cboTrack);

    ActionPlay =
        MakeAction(this, "ActionPlay", tr("Play"), tr("Play|Play the current track"), 0, CtrlP);
    ActionStop = MakeAction(this, "ActionStop", tr("Stop"), tr("Stop|Stop playing"), 3,
                            QKeySequence(Qt::CTRL | Qt::Key_S));
    // Holds Ctrl+P only while Play does not (PassCtrlP).
    ActionPause = MakeAction(this, "ActionPause", tr("Pause"), tr("Pause|Pause playing"), 2, {});
    // Stays down while the playback is paused.
    ActionPause->setCheckable(true);
    ActionNext = MakeAction(this, "ActionNext", tr("Next"), tr("Next|Next track"), 6,
                            QKeySequence(Qt::CTRL | Qt::Key_F));
    ActionPrevious =
        MakeAction(this, "ActionPrevious", tr("Previous"), tr("Previous|Previous track"), 7,
                   QKeySequence(Qt::CTRL | Qt::Key_B));

    ActionToolBar = Named(new QToolBar(this), "ActionToolBar");
    ActionToolBar->setAccessibleName(tr("Playback"));
    ActionToolBar->setMovable(false);
    ActionToolBar->setFloatable(false);
    ActionToolBar->setIconSize(QSize(23, 22));
    ActionToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ActionToolBar->layout()->setSpacing(0);
    for (QAction* action : {ActionPlay, ActionStop, ActionPause, ActionNext, ActionPrevious}) {
        ActionToolBar->addAction(action);
        // Tab reaches each button, between the track box and the start bar.
        ActionToolBar->widgetForAction(action)->setFocusPolicy(Qt::TabFocus);
    }

    TrackBarPlay = Named(new QSlider(Qt::Horizontal, this), "TrackBarPlay");
    TrackBarPlay->setAccessibleName(tr("Set Start"));
    TrackBarPlay->setRange(0, 500);
    TrackBarPlay->setPageStep(10);
    TrackBarPlay->setTickPosition(QSlider::NoTicks);
    SetHint(TrackBarPlay, tr("Set Start|Set the start time of the playback"));

    grpTime = Named(new QGroupBox(tr("Time "), this), "grpTime");
    lblPlayed = Named(new QLabel(tr("Played"), grpTime), "lblPlayed");
    lblRemaining = Named(new QLabel(tr("Remaining"), grpTime), "lblRemaining");
    lblTimePlayed = TimeLabel(grpTime, "lblTimePlayed", tr("|Time played so far"));
    lblTimeRemaining = TimeLabel(grpTime, "lblTimeRemaining", tr("|Time left to play"));
    // A screen reader tells which time is which.
    lblPlayed->setBuddy(lblTimePlayed);
    lblRemaining->setBuddy(lblTimeRemaining);

    btnOK = Named(new QPushButton(tr("OK"), this), "btnOK");
    btnOK->setDefault(true);
    btnOK->setProperty("HelpContext", 35);

    LayOut();
    // Space plays and pauses, as in a player, wherever it presses no button.
    for (QWidget* widget : std::initializer_list<QWidget*>{this, cboTrack, TrackBarPlay})
        widget->installEventFilter(this);

    PlayTimer = new QTimer(this);
    PlayTimer->setObjectName(QStringLiteral("PlayTimer"));
    PlayTimer->setInterval(1000);

    connect(cboTrack, &QComboBox::activated, this, Guard([this] { TrackChosen(); }));
    connect(TrackBarPlay, &QSlider::valueChanged, this, Guard([this] { TrackBarPlayChange(); }));
    connect(PlayTimer, &QTimer::timeout, this, Guard([this] { PlayTimerTimer(); }));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ActionPlay, &QAction::triggered, this, Guard([this] { PlayTrack(); }));
    connect(ActionStop, &QAction::triggered, this, Guard([this] { StopTrack(); }));
    connect(ActionPause, &QAction::triggered, this, Guard([this] { PauseTrack(); }));
    connect(ActionNext, &QAction::triggered, this, Guard([this] { NextTrack(); }));
    connect(ActionPrevious, &QAction::triggered, this, Guard([this] { PreviousTrack(); }));

    Guarded([this] { CreateControls(); });
}

void PreviewDialog::LayOut() {
    // The design's arrangement, top to bottom and centred: the track box, the tool bar, the
    // start bar, the times and OK. Each row is as wide as its texts need, so a larger font
    // makes the dialog grow rather than run a label into its time.
    auto* trackRow = new QHBoxLayout;
    trackRow->setSpacing(10);
    trackRow->addWidget(lblTrack);
    trackRow->addWidget(cboTrack, 1);
    cboTrack->setMinimumWidth(241);

    ActionToolBar->setFixedHeight(32);
    TrackBarPlay->setMinimumWidth(150);

    auto* times = new QGridLayout(grpTime);
    times->setContentsMargins(8, 6, 8, 6);
    times->setHorizontalSpacing(12);
    times->setVerticalSpacing(6);
    times->addWidget(lblPlayed, 0, 0);
    times->addWidget(lblTimePlayed, 0, 1);
    times->addWidget(lblRemaining, 1, 0);
    times->addWidget(lblTimeRemaining, 1, 1);
    times->setColumnStretch(1, 1);
    grpTime->setMinimumWidth(145);

    btnOK->setMinimumSize(75, 25);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 14, 10, 14);
    column->setSpacing(0);
    column->addLayout(trackRow);
    column->addStretch(3);
    column->addWidget(ActionToolBar, 0, Qt::AlignHCenter);
    column->addStretch(2);
    column->addWidget(TrackBarPlay, 0, Qt::AlignHCenter);
    column->addStretch(2);
    column->addWidget(grpTime, 0, Qt::AlignHCenter);
    column->addStretch(2);
    column->addWidget(btnOK, 0, Qt::AlignHCenter);
    FitToFont();
}

void PreviewDialog::FitToFont() {
    // Fixed size: the design's, or what the texts need at the font in use when that is more.
    layout()->invalidate();
    layout()->activate();
    setFixedSize(layout()->totalMinimumSize().expandedTo(DesignSize));
}

void PreviewDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange && layout())
        FitToFont();
}

PreviewDialog::~PreviewDialog() {
    QObject::disconnect(IdleHook);
}

void PreviewDialog::CreateControls() {
    PlayTime.PlayedLabel = lblTimePlayed;
    PlayTime.RemainingLabel = lblTimeRemaining;
    PlayTime.TrackBar = TrackBarPlay;
    PlayTime.Timer = PlayTimer;
    XpColors = new PaletteColorMap(this);
    // New desktop colours: the tool bar is drawn again with whichever map it uses.
    connect(XpColors, &PaletteColorMap::Changed, this, Guard([this] { ApplyToolBarStyle(); }));
}

void PreviewDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Guarded([this] { OnShow(); });
}

void PreviewDialog::OnShow() {
    Settings.ReadFormPosition(this, "Prev");
    ApplyToolBarStyle();
    Player = std::make_unique<WaveOut>();
    Player->SetDevice(Prefs.PlaybackName);
    Player->SetAllFormats(Prefs.AllFormats);
    Player->OnRunOut = [this] {
        PlaybackRanOut();
    };
    Tracks = std::make_unique<TrackList>(SourceTracks());
    CurrentTrack = 0;
    SelectTrack(cboTrack->currentIndex());
    // The enabled states follow the engine whenever the GUI is about to wait for input, as an
    // action list updates while its application is idle.
    QObject::disconnect(IdleHook);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        IdleHook = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                           Guard([this] { UpdateCommands(); }));
    UpdateCommands();
    // The modal loop that follows paints the dialog; pending events are not pumped here, where
    // a close let in would free the engine while the showing still sets it up.
}

void PreviewDialog::done(int result) {
    Guarded([this] { OnClose(); });
    QDialog::done(result);
}

void PreviewDialog::OnClose() {
    if (!Player)
        return; // never shown
    QObject::disconnect(IdleHook);
    // A stop that fails is reported, and the engine is freed all the same: its destruction
    // forces the device shut and closes the track file.
    Guarded([this] { StopPlaying(); });
    PlayTimer->stop();
    Player.reset();
    Tracks.reset();
    Settings.WriteFormPosition(this, "Prev");
}

bool PreviewDialog::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Before Qt looks the key up, so that Ctrl+P reaches the action the state gives it to.
        Guarded([this] { UpdateCommands(); });
        break;
    case QEvent::StatusTip:
        // The long hints go to the owner's status bar, as the main window's own do.
        if (parentWidget()) {
            QCoreApplication::sendEvent(parentWidget(), event);
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

bool PreviewDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && Player &&
            !qobject_cast<QAbstractButton*>(QApplication::focusWidget())) {
            Guarded([this] { PauseTrack(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PreviewDialog::ApplyToolBarStyle() {
    const bool xp = Prefs.XPStyles;
    const ColorMap& map = xp ? static_cast<const ColorMap&>(*XpColors) : StandardColorMap;
    ApplyColorMap(ActionToolBar, map, xp);
}

void PreviewDialog::SelectTrack(int index) {
    StopPlaying();
    TrackBarPlay->setValue(0);
    CurrentTrack = index;
    PlayTime.SetTrackLength(Tracks->At(index).Length / 10);
    PlayTime.ShowTimes();
}

void PreviewDialog::StopPlaying() {
    if (!Player || !Player->Playing)
        return;
    // The engine's wait for its blocks lets no timer tick or command in (WaveOut::StopOutput).
    Player->CloseDevice();
    PlayTime.Rewind();
    // Rewinding a bar that was already at 0 raises no change event, which would leave the
    // labels showing the stopped playback's times.
    PlayTime.ShowTimes();
}

void PreviewDialog::TrackChosen() {
    SelectTrack(cboTrack->currentIndex());
    UpdateCommands();
}

void PreviewDialog::PlayTrack() {
    if (Player->FileOpen)
        Player->CloseWaveFile();
    Player->OpenWaveFile(Tracks->At(CurrentTrack).Title);
    try {
        // A start in whole seconds; an end far beyond the track (tenths times 1000), so that the
        // engine's end test never stops a preview, not even one that reuses a device whose byte
        // count runs on from the playback before.
        Player->SetStartTime(
            CheckedMul(CheckedSub(PlayTime.TrackLength, PlayTime.Remaining), int32_t{1000}));
        Player->SetEndTime(CheckedMul(Tracks->At(CurrentTrack).Length, int32_t{1000}));
        PlayTime.StartTiming();
        ActionPlay->setShortcut(QKeySequence());
        PassCtrlP();
        Player->Play();
    } catch (const Exception& e) {
        ShowMessage(PlayFailureText(e.Message()));
    } catch (const std::exception& e) {
        ShowMessage(QString::fromStdString(e.what()));
    }
    UpdateCommands();
}

QString PreviewDialog::PlayFailureText(const std::string& message) const {
    QString text = QString::fromStdString(message);
    // A device that is not there: say which one, and where to choose another. The engine's
    // messages arrive in the user's language.
    if (message.starts_with(Translated("No sound output is available")) ||
        message.starts_with(Translated("No device driver present"))) {
        std::string device =
            Prefs.PlaybackName.empty() ? SoundOutput::DefaultDevice : Prefs.PlaybackName;
        // By the name the preferences show, while it is listed.
        for (const OutputListing::ListedDevice& listed : OutputListing::ListOutputs())
            if (listed.PcmName == device)
                device = listed.ProductName;
        text += QStringLiteral("\n\n") +
                tr("The playback device \"%1\" cannot be used. Choose another in Options > "
                   "Preferences > Settings.")
                    .arg(QString::fromStdString(device));
    }
    return text;
}

void PreviewDialog::StopTrack() {
    StopPlaying();
    UpdateCommands();
}

void PreviewDialog::PauseTrack() {
    if (!Player->Playing) {
        PlayTrack();
        return;
    }
    Player->TogglePause();
    PlayTime.ToggleTiming();
    UpdateCommands();
}

void PreviewDialog::NextTrack() {
    StepTo(std::min(cboTrack->currentIndex() + 1, cboTrack->count() - 1));
}

void PreviewDialog::PreviousTrack() {
    StepTo(std::max(cboTrack->currentIndex() - 1, 0));
}

void PreviewDialog::StepTo(int index) {
    // A playback that runs goes on with the new track, as a player's Next does.
    const bool playing = Player->Playing && !Player->Paused;
    cboTrack->setCurrentIndex(index);
    SelectTrack(cboTrack->currentIndex());
    if (playing)
        PlayTrack();
    UpdateCommands();
}

void PreviewDialog::TrackBarPlayChange() {
    if (PlayTime.ProgramChange) {
        PlayTime.ProgramChange = false;
        return;
    }
    StopPlaying();
    PlayTime.TakeStartFromBar();
    PlayTime.ShowTimes();
    UpdateCommands();
}

void PreviewDialog::PlayTimerTimer() {
    if (!Player)
        return;
    if (Player->Playing) {
        PlayTime.ShowProgress();
        PlayTime.ShowTimes();
        UpdateCommands();
    } else {
        PlaybackRanOut();
    }
}

void PreviewDialog::PlaybackRanOut() {
    // Closed at once: a device left open (and perhaps paused by a Pause that came after the
    // last sample) would make the next Play silent, and the clock would count on.
    Player->CloseDevice();
    PlayTime.Rewind();
    PlayTime.ShowTimes();
    UpdateCommands();
}

void PreviewDialog::UpdateCommands() {
    if (!Player || !Tracks)
        return;
    ActionPlay->setEnabled(!Player->Playing);
    if (ActionPlay->isEnabled() && ActionPlay->shortcut().isEmpty()) {
        ActionPlay->setShortcut(CtrlP);
        PassCtrlP();
    }
    ActionPrevious->setEnabled(CurrentTrack > 0);
    ActionNext->setEnabled(CurrentTrack < Tracks->Count() - 1);
    ActionPause->setChecked(Player->Playing && Player->Paused);
    for (QAction* action : ActionToolBar->actions()) {
        auto* button = qobject_cast<QToolButton*>(ActionToolBar->widgetForAction(action));
        if (button && !button->isEnabled())
            button->setDown(false);
    }
}

// Ctrl+P belongs to the first action in list order that holds it, enabled or not: Play while it
// holds it, else Pause. Qt treats two actions holding one shortcut as ambiguous and triggers
// neither, so Pause holds it exactly while Play does not.
void PreviewDialog::PassCtrlP() {
    ActionPause->setShortcut(ActionPlay->shortcut().isEmpty() ? CtrlP : QKeySequence());
}

void PreviewDialog::ShowMessage(const QString& message) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Brindle"), message, QMessageBox::Ok, this);
    box.setProperty("HelpContext", 35);
    box.exec();
}
