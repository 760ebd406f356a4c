#pragma once
// The progress of a command-line join on a terminal: one line on standard error, redrawn in
// place, as wide as the terminal allows.

#include "join/JoinEngine.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class TerminalProgress : public IJoinProgress {
public:
    // trackBytes: each track's audio in join order; gapBytes: the silence before every track
    // after the first; stepBytes: the audio one progress step stands for. Draws only when
    // `show` (standard error is a terminal and the user did not ask for quiet).
    TerminalProgress(bool show, std::vector<uint64_t> trackBytes, uint64_t gapBytes,
                     uint64_t stepBytes);

    void SetCaption(const std::string& caption) override;
    void SetRange(int32_t maximum) override;
    void SetPosition(int32_t position) override;

    // Ends the line, showing the whole join done when `complete`, so that what follows starts
    // on a line of its own.
    void EndLine(bool complete);

    // The line for a terminal of `columns` columns: "CAPTION [###---] track 2/8, 41 %, 0:12
    // left", never wider than columns - 1 (a full line would wrap on some terminals); a long
    // caption loses its middle to "...", then the bar goes. secondsLeft < 0: not known yet.
    static std::string Line(const std::string& caption, int track, int tracks, int percent,
                            int64_t secondsLeft, int columns);

private:
    void Draw();

    bool Show;
    std::vector<uint64_t> TrackBytes;
    uint64_t GapBytes;
    uint64_t StepBytes;
    uint64_t TotalBytes = 0;
    uint64_t DoneBefore = 0; // bytes of the tracks and gaps before the current track
    int Track = 0;           // 1-based; 0 before the first
    int32_t Position = 0;
    std::string Caption;
    std::string Drawn;
    std::chrono::steady_clock::time_point Started = std::chrono::steady_clock::now();
};
