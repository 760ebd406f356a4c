/*
 * Draws the progress of a multi-track join as one line on standard error. The constructor totals
 * every track and every gap in bytes. SetCaption is expected as each track starts and moves the
 * finished tracks and gaps into DoneBefore. SetPosition turns engine steps into bytes within the
 * current track. Draw turns that into a percentage and a time-left guess, has Line fit caption,
 * bar and status to the terminal, and writes only when the text changed; EndLine closes the line
 * so later output starts afresh.
 */
#include "TerminalProgress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Columns a UTF-8 text takes: one per character (continuation bytes take none).
int Columns(const std::string& text) {
    // A byte counts unless its top two bits are 10, the UTF-8 continuation pattern: "héllo" is six
    // bytes but five columns.
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The byte offset where the first `columns` characters end.
std::size_t CutAt(const std::string& text, int columns) {
    // Counts lead bytes and stops at the one that would begin character number `columns`
    // (0-based): for "héllo" and 2 it returns 3, just past "hé". A text of at most `columns`
    // characters gives its size.
    std::size_t at = 0;
    for (int taken = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && taken++ == columns)
            break;
    }
    return at;
}

// Keeps the start and the end of a text (a file's number and extension), "..." between.
std::string Elided(const std::string& text, int columns) {
    const int have = Columns(text);
    if (have <= columns)
        return text;
    // Too narrow for "..." and text: only the first characters are kept, and a negative width is
    // treated as 0.
    if (columns <= 3)
        return text.substr(0, CutAt(text, std::max(columns, 0)));
    // With 10 columns, tail = 3 and head = 4, so the 16-character "0123456789ab.wav" becomes
    // "0123...wav"; the tail starts at character have - tail.
    const int tail = (columns - 3) / 2;
    const int head = columns - 3 - tail;
    return text.substr(0, CutAt(text, head)) + "..." + text.substr(CutAt(text, have - tail));
}

// Asks the terminal behind standard error, where the line goes; falls back to a positive COLUMNS
// value, then to 80.
int TerminalColumns() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    const char* columns = std::getenv("COLUMNS");
    const int fromEnv = columns ? std::atoi(columns) : 0;
    return fromEnv > 0 ? fromEnv : 80;
}

// Minutes and seconds below an hour, hours above: 75 gives "1:15", 3725 gives "1:02:05".
std::string Clock(int64_t seconds) {
    char text[32];
    if (seconds >= 3600)
        std::snprintf(
            text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
            static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    return text;
}

} // namespace

TerminalProgress::TerminalProgress(bool show, std::vector<uint64_t> trackBytes, uint64_t gapBytes,
                                   uint64_t stepBytes)
    : Show(show), TrackBytes(std::move(trackBytes)), GapBytes(gapBytes), StepBytes(stepBytes) {
    // Every track after the first adds one gap: three tracks of 100 bytes with a 10-byte gap total
    // 320.
    for (std::size_t i = 0; i < TrackBytes.size(); ++i)
        TotalBytes += TrackBytes[i] + (i > 0 ? GapBytes : 0);
}

void TerminalProgress::SetCaption(const std::string& caption) {
    // The previous track, when there is one, and the gap before the new track move into
    // DoneBefore, and Track becomes the new track's 1-based number. In the 320-byte example the
    // third caption leaves DoneBefore at 100 + 10 + 100 + 10 = 220.
    if (Track > 0 && static_cast<std::size_t>(Track) <= TrackBytes.size())
        DoneBefore += TrackBytes[static_cast<std::size_t>(Track - 1)];
    if (Track > 0)
        DoneBefore += GapBytes;
    ++Track;
    Caption = caption;
    Position = 0;
}

// Steps become bytes through StepBytes and are capped at the track's size, so the maximum is not
// needed and a new range only restarts the track at zero.
void TerminalProgress::SetRange(int32_t /*maximum*/) {
    Position = 0;
    Draw();
}

void TerminalProgress::SetPosition(int32_t position) {
    Position = position;
    Draw();
}

void TerminalProgress::EndLine(bool complete) {
    if (!Show)
        return;
    // Setting DoneBefore to the total makes the last draw read 100 % with 0 left, even when the
    // last steps were never reported.
    if (complete && Track > 0) {
        DoneBefore = TotalBytes;
        Position = 0;
        Draw();
    }
    // A newline follows only a drawn line, so a quiet run adds no empty line; clearing Drawn lets
    // a later Draw write again.
    if (!Drawn.empty())
        std::fputs("\n", stderr);
    std::fflush(stderr);
    Drawn.clear();
}

void TerminalProgress::Draw() {
    if (!Show)
        return;
    // Before the first caption Track is 0 and the first track is used; steps past the track's size
    // count as the whole track.
    const std::size_t index = static_cast<std::size_t>(std::max(Track, 1) - 1);
    const uint64_t inTrack = std::min<uint64_t>(uint64_t(std::max(Position, 0)) * StepBytes,
                                                index < TrackBytes.size() ? TrackBytes[index] : 0);
    const uint64_t done = std::min(DoneBefore + inTrack, TotalBytes);
    // An empty join reads 100 %; 160 of 320 bytes gives 50.
    const int percent = TotalBytes == 0 ? 100 : static_cast<int>(done * 100 / TotalBytes);
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Started).count();
    // Guessed only once a little is done, or the first guess is wild.
    int64_t left = -1;
    // The guess scales the elapsed time by the bytes left per byte done and rounds: 100 of 320
    // bytes after 10 s gives 10 × 220 / 100 = 22 s. A value of -1 leaves the time out of the
    // status.
    if (done == TotalBytes)
        left = 0;
    else if (done > 0 && elapsed >= 1)
        left = static_cast<int64_t>(
            elapsed * static_cast<double>(TotalBytes - done) / static_cast<double>(done) + 0.5);
    const std::string line =
        Line(Caption, Track, static_cast<int>(TrackBytes.size()), percent, left, TerminalColumns());
    // A long source makes thousands of steps: only a change is drawn.
    if (line == Drawn)
        return;
    Drawn = line;
    // Back to the start of the line, the new text, and the rest of the old one cleared.
    const std::string text = "\r" + line + "\033[K";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

std::string TerminalProgress::Line(const std::string& caption, int track, int tracks, int percent,
                                   int64_t secondsLeft, int columns) {
    std::string status = "track " + std::to_string(track) + "/" + std::to_string(tracks) + ", " +
                         std::to_string(percent) + " %";
    if (secondsLeft >= 0)
        status += ", " + Clock(secondsLeft) + " left";
    // At 80 columns with the 26-column status "track 2/8, 41 %, 0:12 left", room is 79 - 26 - 1 =
    // 52, the bar clamps to 30 and the caption gets 52 - 33 = 19 columns, filling exactly 79.
    const int width = columns - 1;
    const int statusColumns = Columns(status);
    // Caption, bar and status, each a blank apart; the bar shrinks before the caption does.
    constexpr int MinCaption = 12;
    constexpr int MaxBar = 30;
    constexpr int MinBar = 10;
    const int room = width - statusColumns - 1;
    // The bar gets the room left after a 12-column caption, its blank and two brackets, capped at
    // 30, and is dropped below 10. At 40 columns room is 12, so the bar goes and the caption keeps
    // all 12.
    int bar = std::clamp(room - MinCaption - 1 - 2, 0, MaxBar);
    if (bar < MinBar)
        bar = 0;
    std::string line;
    const int captionRoom = room - (bar > 0 ? bar + 2 + 1 : 0);
    // With under 4 columns left for the caption, the line is the status alone.
    if (captionRoom >= 4) {
        line = Elided(caption, captionRoom) + " ";
        if (bar > 0) {
            // 41 % of a 30-column bar fills 12 columns with '#'.
            const int filled = std::clamp(percent, 0, 100) * bar / 100;
            line += "[" + std::string(static_cast<std::size_t>(filled), '#') +
                    std::string(static_cast<std::size_t>(bar - filled), '-') + "] ";
        }
    }
    line += status;
    // A status wider than the terminal is cut at a character boundary.
    return line.substr(0, CutAt(line, std::max(width, 0)));
}
