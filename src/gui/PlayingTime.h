#pragma once
// PlayingTime: the preview's display of a track's time. Turns the track bar's position into a
// start and shows, on the bar and in the two time labels, how far a playback has come: the
// seconds played are the player's own count, never a clock of the display's.

#include <cstdint>

class QLabel;
class QSlider;

class PlayingTime {
public:
    // The bar and labels shown; not owned, they must outlive this.
    PlayingTime(QSlider* trackBar, QLabel* playedLabel, QLabel* remainingLabel);

    // Sets the track length and takes the start from the track bar.
    void SetTrackLength(int32_t seconds);
    // The start becomes the bar's position: the part of the track after it is left to play.
    void TakeStartFromBar();
    // Shows `elapsed` seconds played from the start: moves the bar to the position, marking the
    // change as the program's own, and writes the labels.
    void ShowProgress(int32_t elapsed);
    // Writes the time played (the position in the track) and the time left into the labels.
    void ShowTimes();
    // Nothing played: the bar goes to 0 and the whole track is left.
    void Rewind();

    // Seconds into the track where a playback starts.
    int32_t StartSeconds() const { return TrackLength - Remaining; }

    // The next change event of the track bar comes from ShowProgress, not from the user; the
    // dialog's change handler clears it and ignores that event.
    bool ProgramChange = false;

private:
    QSlider* TrackBar;
    QLabel* PlayedLabel;
    QLabel* RemainingLabel;
    int32_t TrackLength = 0; // seconds
    int32_t Remaining = 0;   // seconds left to play from the start
    int32_t Elapsed = 0;     // seconds played from the start
};
