#pragma once
// PlayingTime: the preview's play-time bookkeeping. Ties a stopwatch to the dialog's track bar,
// its two time labels and its one-second timer: turns the bar's position into a start offset and
// keeps bar and labels in step with playback.

#include "support/ElapsedTime.h"

#include <cstdint>

class QLabel;
class QSlider;
class QTimer;

class PlayingTime {
public:
    // Sets the track length and takes the start offset from the track bar.
    void SetTrackLength(int32_t seconds);
    // Sets Remaining to the part of the track after the bar's position, in whole seconds.
    void TakeStartFromBar();
    // Moves the track bar to the played fraction, marking the change as the program's own.
    void ShowProgress();
    // Writes the remaining and the played time into the labels.
    void ShowTimes();
    // Stops and zeroes the clock and the timer; the track bar goes to 0.
    void Rewind();
    // Timer on, clock running.
    void StartTiming();
    // Pauses or resumes timer and clock together; a resumed clock keeps its total.
    void ToggleTiming();

    int32_t TrackLength = 0; // seconds
    int32_t Remaining = 0;   // seconds left to play from the start position
    // The next change event of the track bar comes from ShowProgress, not from the user; the
    // dialog's change handler clears it and ignores that event.
    bool ProgramChange = false;
    ElapsedTime Clock; // playing time of this playback, pauses left out

    // Not owned; the owner fills them right after construction.
    QSlider* TrackBar = nullptr;
    QLabel* RemainingLabel = nullptr;
    QLabel* PlayedLabel = nullptr;
    QTimer* Timer = nullptr;

private:
    int32_t PlayedSeconds();
};
