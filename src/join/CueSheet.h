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
