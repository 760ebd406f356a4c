#include "playback/DlgPreview.h"

#include "app/BrindleDataModule.h"
#include "app/Main.h"
#include "app/Vars.h"
#include "platform/Checked.h"
#include "platform/ErrorBox.h"
#include "platform/Hint.h"
#include "settings/Ini.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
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

#include <algorithm>
#include <exception>

TDlgPreviewWave* DlgPreviewWave = nullptr;

namespace {

const QKeySequence CtrlP(Qt::CTRL | Qt::Key_P);

// The tool bar's pictures by their image-list index (23 x 22 pixels).
QIcon ImageButtons(int index) {
    QStyle* style = QApplication::style();
    switch (index) {
    case 0:
        return style->standardIcon(QStyle::SP_MediaPlay);
    case 2:
        return style->standardIcon(QStyle::SP_MediaPause);
    case 3:
        return style->standardIcon(QStyle::SP_MediaStop);
    case 6:
        return style->standardIcon(QStyle::SP_MediaSkipForward);
    case 7:
        return style->standardIcon(QStyle::SP_MediaSkipBackward);
    default:
        return QIcon();
    }
}

QAction* MakeAction(QWidget* owner, const char* name, const char* caption, const char* hint,
                    int image, const QKeySequence& shortcut) {
    auto* action = new QAction(QString::fromUtf8(caption), owner);
    action->setObjectName(QString::fromLatin1(name));
    SetHint(action, hint);
    action->setIcon(ImageButtons(image));
    action->setShortcut(shortcut);
    return action;
}

QLabel* TimeLabel(QWidget* parent, const char* name, int top, const char* hint) {
    auto* label = Named(new QLabel(QStringLiteral("00h 00m 00s"), parent), name);
    // 60 pixels wide at 72, unless the desktop's font needs more for the text: then wider
    // towards the left, up to the group box's inner edge on the right.
    const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2;
    const int width = std::min(std::max(60, needed), 72);
    label->setGeometry(std::min(72, 140 - width), top, width, 13);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetHint(label, hint);
    return label;
}

} // namespace

TDlgPreviewWave::TDlgPreviewWave(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DlgPreviewWave"));
    setWindowTitle(QStringLiteral("Preview Tracks"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(306, 272);
    setProperty("HelpContext", 32);
    // The font the positions and sizes below were laid out for, as in the main window.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);

    lblTrack = Named(new QLabel(QStringLiteral("Track"), this), "lblTrack");
    lblTrack->setGeometry(10, 20, 28, 13);

    cboTrack = Named(new QComboBox(this), "cboTrack");
    cboTrack->setEditable(false);
    cboTrack->setGeometry(48, 16, 241, 21);
    cboTrack->setProperty("HelpContext", 35);
    SetHint(cboTrack, "|Select a track to listen to");
    lblTrack->setBuddy(cboTrack);

    ActionPlay = MakeAction(this, "ActionPlay", "Play", "Play|Play the current track", 0, CtrlP);
    ActionStop = MakeAction(this, "ActionStop", "Stop", "Stop|Stop playing", 3,
                            QKeySequence(Qt::CTRL | Qt::Key_S));
    // Holds Ctrl+P only while Play does not (PassCtrlP).
    ActionPause = MakeAction(this, "ActionPause", "Pause", "Pause|Pause playing", 2, {});
    ActionNext = MakeAction(this, "ActionNext", "Next", "Next|Next track", 6,
                            QKeySequence(Qt::CTRL | Qt::Key_F));
    ActionPrevious = MakeAction(this, "ActionPrevious", "Previous", "Previous|Previous track", 7,
                                QKeySequence(Qt::CTRL | Qt::Key_B));

    ActionToolBar = Named(new QToolBar(this), "ActionToolBar");
    ActionToolBar->setGeometry(71, 56, 165, 32);
    ActionToolBar->setMovable(false);
    ActionToolBar->setFloatable(false);
    ActionToolBar->setIconSize(QSize(23, 22));
    ActionToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ActionToolBar->layout()->setSpacing(0);
    for (QAction* action : {ActionPlay, ActionStop, ActionPause, ActionNext, ActionPrevious})
        ActionToolBar->addAction(action);

    TrackBarPlay = Named(new QSlider(Qt::Horizontal, this), "TrackBarPlay");
    TrackBarPlay->setGeometry(79, 104, 150, 20);
    TrackBarPlay->setRange(0, 500);
    TrackBarPlay->setPageStep(10);
    TrackBarPlay->setTickPosition(QSlider::NoTicks);
    SetHint(TrackBarPlay, "Set Start|Set the start time of the playback");

    grpTime = Named(new QGroupBox(QStringLiteral("Time "), this), "grpTime");
    grpTime->setGeometry(81, 142, 145, 69);
    lblPlayed = Named(new QLabel(QStringLiteral("Played"), grpTime), "lblPlayed");
    lblPlayed->move(8, 22);
    lblRemaining = Named(new QLabel(QStringLiteral("Remaining"), grpTime), "lblRemaining");
    lblRemaining->move(8, 44);
    lblTimePlayed = TimeLabel(grpTime, "lblTimePlayed", 22, "|Time played so far");
    lblTimeRemaining = TimeLabel(grpTime, "lblTimeRemaining", 44, "|Time left to play");

    btnOK = Named(new QPushButton(QStringLiteral("OK"), this), "btnOK");
    btnOK->setGeometry(116, 231, 75, 25);
    btnOK->setDefault(true);
    btnOK->setProperty("HelpContext", 35);

    PlayTimer = new QTimer(this);
    PlayTimer->setObjectName(QStringLiteral("PlayTimer"));
    PlayTimer->setInterval(1000);

    connect(cboTrack, &QComboBox::activated, this, Guard([this] { cboTrackClick(); }));
    connect(TrackBarPlay, &QSlider::valueChanged, this, Guard([this] { TrackBarPlayChange(); }));
    connect(PlayTimer, &QTimer::timeout, this, Guard([this] { PlayTimerTimer(); }));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ActionPlay, &QAction::triggered, this, Guard([this] { ActionPlayExecute(); }));
    connect(ActionStop, &QAction::triggered, this, Guard([this] { ActionStopExecute(); }));
    connect(ActionPause, &QAction::triggered, this, Guard([this] { ActionPauseExecute(); }));
    connect(ActionNext, &QAction::triggered, this, Guard([this] { ActionNextExecute(); }));
    connect(ActionPrevious, &QAction::triggered, this, Guard([this] { ActionPreviousExecute(); }));

    Guarded([this] { FormCreate(); });
}

TDlgPreviewWave::~TDlgPreviewWave() {
    QObject::disconnect(IdleHook);
    if (DlgPreviewWave == this)
        DlgPreviewWave = nullptr;
}

void TDlgPreviewWave::FormCreate() {
    PlayTime.PlayedLabel = lblTimePlayed;
    PlayTime.RemainingLabel = lblTimeRemaining;
    PlayTime.TrackBar = TrackBarPlay;
    PlayTime.Timer = PlayTimer;
    ColorMap = new TXPColorMapEx(this);
    // New desktop colours: the tool bar is drawn again with whichever map it uses.
    connect(ColorMap, &TXPColorMapEx::Changed, this, Guard([this] { ApplyToolBarStyle(); }));
}

void TDlgPreviewWave::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TDlgPreviewWave::FormShow() {
    ReadFormPosition(this, "Prev");
    ApplyToolBarStyle();
    Player = std::make_unique<TWaveOut>();
    Player->SetDevice(KorrData->PlaybackDevice);
    Player->OnRunOut = [this] {
        PlaybackRanOut();
    };
    // A plain copy of all slots and the count; its cursor stays at 0.
    const TTrackList& source = frmMenu->Tracks();
    Tracks = std::make_unique<TTrackList>();
    Tracks->Entries = source.Entries;
    Tracks->Count = source.Count;
    SelectTrack(cboTrack->currentIndex());
    // The enabled states follow the engine whenever the GUI is about to wait for input, as an
    // action list updates while its application is idle.
    QObject::disconnect(IdleHook);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        IdleHook = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                           Guard([this] { ActionListUpdate(); }));
    ActionListUpdate();
    // The modal loop that follows paints the dialog; pending events are not pumped here, where
    // a close let in would free the engine while the showing still sets it up.
}

void TDlgPreviewWave::done(int result) {
    Guarded([this] { FormClose(); });
    QDialog::done(result);
}

void TDlgPreviewWave::FormClose() {
    if (!Player)
        return; // never shown
    QObject::disconnect(IdleHook);
    // A stop that fails is reported, and the engine is freed all the same: its destruction
    // forces the device shut and closes the track file.
    Guarded([this] { StopPlaying(); });
    PlayTimer->stop();
    Player.reset();
    Tracks.reset();
    WriteFormPosition(this, "Prev");
}

bool TDlgPreviewWave::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Before Qt looks the key up, so that Ctrl+P reaches the action the state gives it to.
        Guarded([this] { ActionListUpdate(); });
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

void TDlgPreviewWave::ApplyToolBarStyle() {
    const TColorMap& map = XPStyles ? static_cast<const TColorMap&>(*ColorMap) : StandardColorMap;
    ApplyColorMap(ActionToolBar, map, XPStyles);
}

void TDlgPreviewWave::SelectTrack(int index) {
    StopPlaying();
    TrackBarPlay->setValue(0);
    Tracks->SetCurrent(index);
    PlayTime.SetTrackLength(Tracks->CurrentLength() / 10);
    PlayTime.ShowTimes();
}

void TDlgPreviewWave::StopPlaying() {
    if (!Player || !Player->Playing)
        return;
    // The engine's wait for its blocks lets no timer tick or command in (TWaveOut::StopOutput).
    Player->CloseDevice();
    PlayTime.Rewind();
    // Rewinding a bar that was already at 0 raises no change event, which would leave the
    // labels showing the stopped playback's times.
    PlayTime.ShowTimes();
}

void TDlgPreviewWave::cboTrackClick() {
    SelectTrack(cboTrack->currentIndex());
    ActionListUpdate();
}

void TDlgPreviewWave::ActionPlayExecute() {
    if (Player->FileOpen)
        Player->CloseWaveFile();
    Player->OpenWaveFile(Tracks->CurrentTitle());
    try {
        // A start in whole seconds; an end far beyond the track (tenths times 1000), so that the
        // engine's end test never stops a preview, not even one that reuses a device whose byte
        // count runs on from the playback before.
        Player->SetStartTime(
            CheckedMul(CheckedSub(PlayTime.TrackLength, PlayTime.Remaining), int32_t{1000}));
        Player->SetEndTime(CheckedMul(Tracks->CurrentLength(), int32_t{1000}));
        PlayTime.StartTiming();
        ActionPlay->setShortcut(QKeySequence());
        PassCtrlP();
        Player->Play();
    } catch (const std::exception& e) {
        ShowMessage(QString::fromStdString(e.what()));
    }
    ActionListUpdate();
}

void TDlgPreviewWave::ActionStopExecute() {
    StopPlaying();
    ActionListUpdate();
}

void TDlgPreviewWave::ActionPauseExecute() {
    if (!Player->Playing) {
        ActionPlayExecute();
        return;
    }
    Player->TogglePause();
    PlayTime.ToggleTiming();
    ActionListUpdate();
}

void TDlgPreviewWave::ActionNextExecute() {
    cboTrack->setCurrentIndex(std::min(cboTrack->currentIndex() + 1, cboTrack->count() - 1));
    SelectTrack(cboTrack->currentIndex());
    ActionListUpdate();
}

void TDlgPreviewWave::ActionPreviousExecute() {
    cboTrack->setCurrentIndex(std::max(cboTrack->currentIndex() - 1, 0));
    SelectTrack(cboTrack->currentIndex());
    ActionListUpdate();
}

void TDlgPreviewWave::TrackBarPlayChange() {
    if (PlayTime.ProgramChange) {
        PlayTime.ProgramChange = false;
        return;
    }
    StopPlaying();
    PlayTime.TakeStartFromBar();
    PlayTime.ShowTimes();
    ActionListUpdate();
}

void TDlgPreviewWave::PlayTimerTimer() {
    if (!Player)
        return;
    if (Player->Playing) {
        PlayTime.ShowProgress();
        PlayTime.ShowTimes();
        ActionListUpdate();
    } else {
        PlaybackRanOut();
    }
}

void TDlgPreviewWave::PlaybackRanOut() {
    // Closed at once: a device left open (and perhaps paused by a Pause that came after the
    // last sample) would make the next Play silent, and the clock would count on.
    Player->CloseDevice();
    PlayTime.Rewind();
    PlayTime.ShowTimes();
    ActionListUpdate();
}

void TDlgPreviewWave::ActionListUpdate() {
    if (!Player || !Tracks)
        return;
    ActionPlay->setEnabled(!Player->Playing);
    if (ActionPlay->isEnabled() && ActionPlay->shortcut().isEmpty()) {
        ActionPlay->setShortcut(CtrlP);
        PassCtrlP();
    }
    ActionPrevious->setEnabled(Tracks->Current > 0);
    ActionNext->setEnabled(Tracks->Current < Tracks->Count - 1);
    for (QAction* action : ActionToolBar->actions()) {
        auto* button = qobject_cast<QToolButton*>(ActionToolBar->widgetForAction(action));
        if (button && !button->isEnabled())
            button->setDown(false);
    }
}

// Ctrl+P belongs to the first action in list order that holds it, enabled or not: Play while it
// holds it, else Pause. Qt treats two actions holding one shortcut as ambiguous and triggers
// neither, so Pause holds it exactly while Play does not.
void TDlgPreviewWave::PassCtrlP() {
    ActionPause->setShortcut(ActionPlay->shortcut().isEmpty() ? CtrlP : QKeySequence());
}

void TDlgPreviewWave::ShowMessage(const QString& message) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Brindle"), message, QMessageBox::Ok, this);
    box.exec();
}
