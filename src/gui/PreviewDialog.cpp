#include "gui/PreviewDialog.h"

#include "gui/CommandIcon.h"
#include "gui/ErrorBox.h"
#include "gui/Help.h"
#include "gui/SettingsStore.h"
#include "gui/TrackTitle.h"
#include "gui/WidgetHints.h"
#include "platform/Checked.h"
#include "platform/Exception.h"
#include "platform/Translation.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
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

// How often the display follows the player: often enough that a second shown is never late by
// much.
constexpr int ProgressIntervalMs = 250;

} // namespace

PreviewDialog::PreviewDialog(const Preferences& preferences, SettingsStore& settings,
                             std::vector<PreviewTrack> tracks, int selected, QWidget* parent)
    : QDialog(parent), Prefs(preferences), Settings(settings), Tracks(std::move(tracks)) {
    setObjectName(QStringLiteral("PreviewDialog"));
    setWindowTitle(tr("Preview Tracks"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(this, HelpTopic::SaveTracks);
    // The font the positions and sizes below were laid out for, as in the main window.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);

    lblTrack = Named(new QLabel(tr("Track"), this), "lblTrack");

    // Long paths give way in the middle of the folder, so the file's own name shows.
    cboTrack = Named(new TrackTitleBox(this), "cboTrack");
    cboTrack->setEditable(false);
    SetHelpTopic(cboTrack, HelpTopic::PreviewTracks);
    SetHint(cboTrack, tr("|Select a track to listen to"));
    // After the hint: the box's tool tip is the full path of the track shown.
    for (const PreviewTrack& track : Tracks)
        cboTrack->addItem(QFile::decodeName(QByteArray::fromStdString(track.Path)));
    cboTrack->setCurrentIndex(selected >= 0 && selected < std::ssize(Tracks) ? selected : 0);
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
    SetHelpTopic(btnOK, HelpTopic::PreviewTracks);

    LayOut();
    // Space plays and pauses, as in a player, wherever it presses no button.
    for (QWidget* widget : std::initializer_list<QWidget*>{this, cboTrack, TrackBarPlay})
        widget->installEventFilter(this);

    PlayTime = std::make_unique<PlayingTime>(TrackBarPlay, lblTimePlayed, lblTimeRemaining);
    ProgressTimer = new QTimer(this);
    ProgressTimer->setObjectName(QStringLiteral("ProgressTimer"));
    ProgressTimer->setInterval(ProgressIntervalMs);

    connect(cboTrack, &QComboBox::activated, this,
            Guard([this] { TrackChosen(); }, HelpTopic::PreviewTracks));
    connect(TrackBarPlay, &QSlider::valueChanged, this,
            Guard([this] { TrackBarPlayChange(); }, HelpTopic::PreviewTracks));
    connect(ProgressTimer, &QTimer::timeout, this, Guard([this] { ShowPlayingProgress(); }));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ActionPlay, &QAction::triggered, this,
            Guard([this] { PlayTrack(); }, HelpTopic::PreviewTracks));
    connect(ActionStop, &QAction::triggered, this,
            Guard([this] { StopTrack(); }, HelpTopic::PreviewTracks));
    connect(ActionPause, &QAction::triggered, this,
            Guard([this] { PauseTrack(); }, HelpTopic::PreviewTracks));
    connect(ActionNext, &QAction::triggered, this,
            Guard([this] { NextTrack(); }, HelpTopic::PreviewTracks));
    connect(ActionPrevious, &QAction::triggered, this,
            Guard([this] { PreviousTrack(); }, HelpTopic::PreviewTracks));

    XpColors = new PaletteColorMap(this);
    XpColors->setObjectName(QStringLiteral("XpColors"));
    // New desktop colours: the tool bar is drawn again with whichever map it uses.
    connect(XpColors, &PaletteColorMap::Changed, this, Guard([this] { ApplyToolBarStyle(); }));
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

void PreviewDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Guarded([this] { OnShow(); });
}

void PreviewDialog::OnShow() {
    Settings.ReadFormPosition(this, "Prev");
    ApplyToolBarStyle();
    player = std::make_unique<TrackPlayer>(Prefs.PlaybackName, Prefs.Formats());
    player->OnRunOut = [this] {
        PlaybackRanOut();
    };
    player->OnFailure = [](const std::exception_ptr& failure) {
        Guarded([&] { std::rethrow_exception(failure); }, HelpTopic::PreviewTracks);
    };
    SelectTrack(cboTrack->currentIndex());
    // The enabled states follow the engine whenever the GUI is about to wait for input, as an
    // action list updates while its application is idle.
    QObject::disconnect(IdleHook);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        IdleHook = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                           Guard([this] { UpdateCommands(); }));
    UpdateCommands();
}

void PreviewDialog::done(int result) {
    Guarded([this] { OnClose(); });
    QDialog::done(result);
}

void PreviewDialog::OnClose() {
    if (!player)
        return; // never shown
    QObject::disconnect(IdleHook);
    StopPlaying();
    player.reset();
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
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && player &&
            !qobject_cast<QAbstractButton*>(QApplication::focusWidget())) {
            Guarded([this] { PauseTrack(); }, HelpTopic::PreviewTracks);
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
    current = index >= 0 && index < std::ssize(Tracks) ? index : 0;
    PlayTime->SetTrackLength(Tracks.empty() ? 0 : Tracks[static_cast<size_t>(current)].Length / 10);
    PlayTime->ShowTimes();
}

void PreviewDialog::StopPlaying() {
    ProgressTimer->stop();
    if (!player || !player->IsPlaying())
        return;
    player->Stop();
    PlayTime->Rewind();
    // Rewinding a bar that was already at 0 raises no change event, which would leave the
    // labels showing the stopped playback's times.
    PlayTime->ShowTimes();
}

void PreviewDialog::TrackChosen() {
    SelectTrack(cboTrack->currentIndex());
    UpdateCommands();
}

void PreviewDialog::PlayTrack() {
    if (Tracks.empty())
        return;
    player->Open(Tracks[static_cast<size_t>(current)].Path);
    try {
        ActionPlay->setShortcut(QKeySequence());
        PassCtrlP();
        // A start in whole seconds.
        player->Play(CheckedMul(PlayTime->StartSeconds(), int32_t{1000}));
        ProgressTimer->start();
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
    if (!player->IsPlaying()) {
        PlayTrack();
        return;
    }
    player->TogglePause();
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
    const bool playing = player->IsPlaying() && !player->IsPaused();
    cboTrack->setCurrentIndex(index);
    SelectTrack(cboTrack->currentIndex());
    if (playing)
        PlayTrack();
    UpdateCommands();
}

void PreviewDialog::TrackBarPlayChange() {
    if (PlayTime->ProgramChange) {
        PlayTime->ProgramChange = false;
        return;
    }
    StopPlaying();
    PlayTime->TakeStartFromBar();
    PlayTime->ShowTimes();
    UpdateCommands();
}

void PreviewDialog::ShowPlayingProgress() {
    if (player && player->IsPlaying())
        PlayTime->ShowProgress(static_cast<int32_t>(player->PlayedMs() / 1000));
}

void PreviewDialog::PlaybackRanOut() {
    // The player has closed the output: a device left open (and perhaps paused by a Pause that
    // came after the last sample) would make the next Play silent.
    ProgressTimer->stop();
    PlayTime->Rewind();
    PlayTime->ShowTimes();
    UpdateCommands();
}

void PreviewDialog::UpdateCommands() {
    if (!player)
        return;
    const bool playing = player->IsPlaying();
    ActionPlay->setEnabled(!playing);
    if (ActionPlay->isEnabled() && ActionPlay->shortcut().isEmpty()) {
        ActionPlay->setShortcut(CtrlP);
        PassCtrlP();
    }
    ActionPrevious->setEnabled(current > 0);
    ActionNext->setEnabled(current < std::ssize(Tracks) - 1);
    ActionPause->setChecked(player->IsPaused());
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
    SetHelpTopic(&box, HelpTopic::PreviewTracks);
    box.exec();
}
