#include "gui/PlayingTime.h"

#include "platform/Checked.h"
#include "support/TimeUtils.h"

#include <QLabel>
#include <QSlider>
#include <QString>
#include <QTimer>

#include <algorithm>

void PlayingTime::SetTrackLength(int32_t seconds) {
    TrackLength = seconds;
    TakeStartFromBar();
}

void PlayingTime::TakeStartFromBar() {
    const int32_t maximum = TrackBar->maximum();
    const int32_t ahead = CheckedSub(maximum, TrackBar->value());
    Remaining = CheckedDiv(CheckedMul(ahead, TrackLength), maximum);
}

int32_t PlayingTime::PlayedSeconds() {
    return CheckedSub(CheckedAdd(Clock.Seconds(), TrackLength), Remaining);
}

void PlayingTime::ShowProgress() {
    int32_t value = 0;
    if (TrackLength != 0)
        value = CheckedDiv(CheckedMul(PlayedSeconds(), TrackBar->maximum()), TrackLength);
    // Compared after clamping: the bar raises no change event for a value it clamps to where it
    // already is, and ProgramChange would then swallow the next real change (the one Rewind
    // makes when playback runs out past the end).
    value = std::clamp(value, TrackBar->minimum(), TrackBar->maximum());
    if (value != TrackBar->value()) {
        ProgramChange = true;
        TrackBar->setValue(value);
    }
}

void PlayingTime::ShowTimes() {
    const int32_t left = std::max(0, CheckedSub(Remaining, Clock.Seconds()));
    RemainingLabel->setText(QString::fromStdString(FormatSeconds(left)));
    PlayedLabel->setText(QString::fromStdString(FormatSeconds(PlayedSeconds())));
}

void PlayingTime::Rewind() {
    Clock.Reset();
    TrackBar->setValue(0);
    Timer->stop();
    Clock.Stop();
}

void PlayingTime::StartTiming() {
    Timer->start();
    Clock.Start();
}

void PlayingTime::ToggleTiming() {
    if (Timer->isActive()) {
        Timer->stop();
        Clock.Stop();
    } else {
        Timer->start();
        Clock.Start();
    }
}
