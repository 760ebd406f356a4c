#pragma once
// The CUE sheet of a joined file: a text that names the joined WAV file and says where each
// track starts, for CD burning and players.

#include "join/TrackMarkers.h"
#include "platform/SafeFile.h"

#include <cstdint>
#include <string>
#include <vector>

// "mm:ss:ff" for a sample frame: CD frames of 1/75 second, rounded down; the minutes have at
// least two digits and no upper limit. "Division by zero" for a sample rate of 0.
std::string CueTime(uint64_t frame, uint32_t sampleRate);

// The sheet, LF line ends, UTF-8: FILE "NAME" WAVE with the WAV file's name without its folder,
// then per track TRACK nn AUDIO, its TITLE (its label), INDEX 00 at the start of the silence
// before it when there is one, and INDEX 01 at its first frame. In the quoted texts a double
// quote becomes a single one and a control character a blank, so a name cannot break a line.
std::string CueSheetText(const std::string& wavFileName, const std::vector<TrackSpan>& spans,
                         uint32_t sampleRate);

// The CUE sheet's name beside a joined file: the same name with the extension ".cue" in place
// of its own (added when it has none, or when its own is ".cue").
std::string CueSheetBeside(const std::string& wavFileName);

// Raises WaveError "The CUE sheet cannot name NAME: a name in it cannot hold a double quote or
// a line break." when the joined file's name (without its folder) holds a double quote or a
// control character, which the sheet's FILE line could not give exactly.
void CheckCueSheetCanName(const std::string& wavFileName);

// A CUE sheet written in two steps: Prepare writes it in full beside its place, before the join
// commits to anything, so that a sheet that cannot be written is told first; Commit gives it
// its name once the joined file is whole. A file or a symlink of that name is replaced, never
// written through; a device or FIFO is written at Commit. Errors: "Cannot create file "NAME".
// REASON" when it cannot be created, "Cannot write file "NAME". REASON" when the text does not
// all reach it. Dropped uncommitted, the prepared sheet goes.
class CueSheetFile {
public:
    void Prepare(const std::string& fileName, const std::string& text);
    void Commit();

private:
    std::string FileName;
    FileReplacement Replacement;
};

// Prepare and Commit in one.
void WriteCueSheet(const std::string& fileName, const std::string& text);

// One track of a CUE sheet as read: its number, its TITLE and its indexes in CD frames (1/75 s).
struct CueSheetTrack {
    int Number = 0;
    std::string Title;
    bool HasPregap = false;
    uint64_t Pregap = 0; // INDEX 00, when HasPregap
    uint64_t Start = 0;  // INDEX 01
    int Line = 0;        // the TRACK line
};

// What a CUE sheet says: the files it names (FILE lines, in order) and its tracks in order.
struct CueSheetContents {
    std::vector<std::string> Files;
    std::vector<CueSheetTrack> Tracks;
};

// Reads a CUE sheet (UTF-8 with or without a byte order mark, LF or CR LF line ends): FILE,
// TRACK, TITLE and INDEX lines; REM, PERFORMER, FLAGS and the other commands are passed over.
// A malformed sheet raises WaveError "SHEET, line N: WHAT", sheetName being how the user knows
// the sheet: a line that cannot be read, a time that is no mm:ss:ff, a track without INDEX 01,
// tracks or indexes out of order, no track at all.
CueSheetContents ReadCueSheet(const std::string& text, const std::string& sheetName);

// Reads the CUE sheet file fileName (at most 1 MiB) with ReadCueSheet, naming it as the user
// knows it. "Cannot open file ..." or the read error when it cannot be read.
CueSheetContents ReadCueSheetFile(const std::string& fileName);
