#include "gui/PlayingTime.h"

#include "platform/Checked.h"
#include "support/TimeUtils.h"

#include <QLabel>
#include <QSlider>
#include <QString>

#include <algorithm>

PlayingTime::PlayingTime(QSlider* trackBar, QLabel* playedLabel, QLabel* remainingLabel)
    : TrackBar(trackBar), PlayedLabel(playedLabel), RemainingLabel(remainingLabel) {}

void PlayingTime::SetTrackLength(int32_t seconds) {
    TrackLength = seconds;
    TakeStartFromBar();
}

void PlayingTime::TakeStartFromBar() {
    const int32_t maximum = TrackBar->maximum();
    const int32_t ahead = CheckedSub(maximum, TrackBar->value());
    Remaining = CheckedDiv(CheckedMul(ahead, TrackLength), maximum);
    Elapsed = 0;
}

void PlayingTime::ShowProgress(int32_t elapsed) {
    Elapsed = std::max(0, elapsed);
    int32_t value = 0;
    if (TrackLength != 0)
        value = CheckedDiv(CheckedMul(CheckedAdd(StartSeconds(), Elapsed), TrackBar->maximum()),
                           TrackLength);
    // Compared after clamping: the bar raises no change event for a value it clamps to where it
    // already is, and ProgramChange would then swallow the next real change.
    value = std::clamp(value, TrackBar->minimum(), TrackBar->maximum());
    if (value != TrackBar->value()) {
        ProgramChange = true;
        TrackBar->setValue(value);
    }
    ShowTimes();
}

void PlayingTime::ShowTimes() {
    const int32_t left = std::max(0, CheckedSub(Remaining, Elapsed));
    RemainingLabel->setText(QString::fromStdString(FormatSeconds(left)));
    PlayedLabel->setText(
        QString::fromStdString(FormatSeconds(CheckedAdd(StartSeconds(), Elapsed))));
}

void PlayingTime::Rewind() {
    Elapsed = 0;
    // The bar's change event takes the start from it again (the whole track).
    TrackBar->setValue(0);
    TakeStartFromBar();
}
