#pragma once
// Where a recording is split: its pieces (first and end frame, title, file name), made from the
// file's own markers, a CUE sheet, set times or a fixed length, and named by a template. Only
// plans: nothing here reads or writes a file but the checks of CheckPiecePlaces.

#include "join/CarriedChunks.h"
#include "join/CueSheet.h"
#include "platform/Exception.h"
#include "wave/WaveFormat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One piece of the split, in sample frames of the source's audio.
struct SplitPiece {
    uint64_t FirstFrame = 0;
    uint64_t EndFrame = 0; // one past its last frame
    std::string Title;     // the marker's label or the sheet's TITLE; may be empty
    std::string FileName;  // where it is written (NamePieces)

    uint64_t Frames() const { return EndFrame - FirstFrame; }
    bool operator==(const SplitPiece&) const = default;
};

// A time as a split takes it, in sample frames at sampleRate (rounded to the nearest frame):
// "=N" (N sample frames), "90s" or "2.5s" (seconds), or "[[h:]m:]s[.fff]" ("1:00:00",
// "30:00", "1:02:03.250"; the first part may pass 59, the later ones not). Nothing when the
// text is none of these.
std::optional<uint64_t> ParseSplitTime(std::string_view text, uint32_t sampleRate);
// "h:mm:ss.fff" of a frame, the milliseconds rounded down.
std::string SplitTimeText(uint64_t frame, uint32_t sampleRate);

// The pieces at the file's own cue points: every point starts a piece (points at one frame
// count once, the first of them names it), and a point's labelled region ("ltxt") ends its
// piece where it ends before the next point; else a piece runs to the next point. The audio
// before the first point goes with the first piece. WaveError naming the marker when a point
// lies past the end of the audio, and "NAME has no markers to split at." when there is none.
std::vector<SplitPiece> PiecesAtMarkers(const SourceMarkers& markers, uint64_t frames,
                                        const std::string& sourceName);

// The pieces that start at each of `points` (frames, strictly rising, each inside the audio)
// and run to the next or the end; the first piece starts at frame 0. WaveError naming the time
// when a point is not inside the audio or not after the one before.
std::vector<SplitPiece> PiecesAtFrames(const std::vector<uint64_t>& points, uint64_t frames,
                                       uint32_t sampleRate);
// Pieces of `length` frames each, the last one what is left.
std::vector<SplitPiece> PiecesEvery(uint64_t length, uint64_t frames);

// The pieces of a CUE sheet: each track starts at its INDEX 01 and runs to the next one's, so
// that an INDEX 00 pregap goes with the piece before; the audio before the first track goes
// with it. A sheet counts in CD frames of 1/75 s: a track starts at the first sample frame of
// its CD frame, unless one of the file's own cue points lies within that CD frame's length of
// it, whose exact frame it then takes (MarkerStarts counts those). WaveError when the sheet
// names another file than sourceName ("SHEET names "OTHER", not NAME.") or a track starts past
// the end of the audio (naming its line).
struct CueSheetSplit {
    std::vector<SplitPiece> Pieces;
    int MarkerStarts = 0;
};
CueSheetSplit PiecesAtCueSheet(const CueSheetContents& sheet, const std::string& sheetName,
                               const std::string& sourceName, uint32_t sampleRate, uint64_t frames,
                               const SourceMarkers& markers);

// A CD frame in sample frames of 44.1 kHz audio.
constexpr uint64_t CdFrameSamples = 588;
// Raises WaveError "NAME is not CD audio (44,100 Hz, 16-bit, stereo)." for any other format.
void CheckCdAudio(const WaveFormat& format, const std::string& sourceName);
// Moves every split to the nearest CD frame (the file's start and end stay); WaveError when two
// splits meet on one.
void SnapToCdFrames(std::vector<SplitPiece>& pieces, uint64_t frames);

// "%n - %t.wav" when every piece has a title, else "%f-%n.wav".
std::string DefaultNameTemplate(const std::vector<SplitPiece>& pieces);
// A piece's file name: %n its number from 1, zero-padded to the digits of count; %t its title
// with '/' and control characters made '_' and a leading '.' too (no hidden files); %f the
// source's name without its folder and ".wav"; %% a percent sign. WaveError "The name template
// ..." for another % or a template that gives a path ('/').
std::string PieceName(const std::string& nameTemplate, size_t number, size_t count,
                      const std::string& title, const std::string& sourceName);
// Gives every piece its FileName in folder by PieceName.
void NamePieces(std::vector<SplitPiece>& pieces, const std::string& nameTemplate,
                const std::string& folder, const std::string& sourceName);

// A piece's name is taken by an existing file (a replace was not asked for).
class PieceExistsError : public WaveError {
public:
    using WaveError::WaveError;
};

// Checks the named pieces before anything is written: the folder exists ("Cannot create
// file ..."), the names differ ("Two pieces would be named NAME."), none is the source, by any
// path ("A piece cannot be the file being split: NAME."), and none names an existing file unless
// replace (PieceExistsError "NAME exists already.").
void CheckPiecePlaces(const std::vector<SplitPiece>& pieces, const std::string& sourceName,
                      bool replace);
