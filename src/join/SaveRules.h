#pragma once
// Saving the track list as one joined WAV file: the size and free-space rules, the deleting of
// joined sources, and the whole save sequence. One place for the program's Save All and the
// command-line joiner.

#include "join/JoinEngine.h"
#include "join/TrackList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The most tracks a CUE sheet can number.
constexpr int MaxCueSheetTracks = 99;
// Bytes always left free on the output's file system.
constexpr int64_t FreeSpaceReserve = 2'000'000;

struct SaveJob {
    std::string OutputName; // the file the user chose
    int32_t GapLength = 0;  // seconds of silence before every track after the first
    bool DeleteFiles = false;
    // Marks each track in the joined file (a cue point and a labelled region per track).
    bool TrackMarkers = false;
    // Where the CUE sheet of the joined file goes; empty: none is written.
    std::string CueSheetName;
    // What is joined and how: the sources read, the most tracks, the size limit, the header.
    FormatPolicy Formats = FormatPolicy::Plain();
    // The joined file goes to standard output (OutputName names it, for the checks and the
    // messages): written in order as it is made, as to a pipe.
    bool ToStandardOutput = false;
};

// "The sources cannot be deleted when the joined file goes to a pipe or a device."
extern const char* const StreamDeleteMessage;

// A source kept although deleting was asked for, and why.
struct KeptSource {
    enum class Cause {
        HoldsMore,   // it holds more audio than its header declares
        HoldsLess,   // it holds less audio than its header declares
        Changed,     // it changed while it was being joined
        Undeletable, // deleting it failed (SystemReason says why)
    };
    std::string Name;
    Cause Reason = Cause::HoldsMore;
    std::string SystemReason{};

    bool operator==(const KeptSource&) const = default;
};

// What a save leaves for the user to hear about once it has ended.
struct SaveReport {
    // Sources kept although deleting was asked for, in the order they were joined.
    std::vector<KeptSource> KeptSources;
    // Sources joined whose files hold more audio than their headers declare (only the declared
    // audio was joined), in the order they were joined, whether deleting was asked for or not.
    std::vector<std::string> HoldsMore;
    // Sources joined whose files are shorter than their headers say (only the audio they hold
    // was joined), in the order they were joined.
    std::vector<std::string> CutShort;
    // Sources whose own markers were more than MaxCarriedMarkers: only the first were carried.
    std::vector<std::string> MarkersCapped;

    // Whether the save failed in part: a source that was to be deleted could not be.
    bool HasFailures() const;
};

// "NAME was not deleted: it holds more audio than its header declares.", "... it holds less
// audio than its header declares." or "... it changed while it was being joined."
std::string KeptSourceMessage(const KeptSource& kept);
// "NAME holds more audio than its header declares: only the declared audio was joined."
std::string HoldsMoreMessage(const std::string& name);
// "NAME is shorter than its header says: the audio it holds was joined."
std::string CutShortMessage(const std::string& name);
// What the user hears of a save once it has ended: a KeptSourceMessage per kept source, then a
// HoldsMoreMessage per source holding more audio that was not kept for it already, then a
// CutShortMessage per source shorter than its header and a line per source whose markers were
// capped.
std::vector<std::string> ReportLines(const SaveReport& report);
// The ReportLines, one per line, for the one message after the join.
std::string KeptSourcesText(const SaveReport& report);
// "NAME has changed since it was opened. Open it again."
std::string ChangedSourceMessage(const std::string& name);

// Audio bytes of the joined file: every track's data cut to whole frames of frameBytes bytes
// (WholeFrameBytes, as the join engine copies them) plus (Count - 1) gaps of gapLength x
// bytesPerSec, also cut to whole frames.
uint64_t OutputDataLength(const TrackList& tracks, int32_t gapLength, uint32_t bytesPerSec,
                          uint32_t frameBytes = 2);
// 44 + dataLength <= limit.
bool WithinSize(uint64_t dataLength, uint64_t limit);
// The room needed when sources are deleted once joined, counted as OutputDataLength counts:
// the largest track whose deleting gives room back (freesRoom[i]; every track when freesRoom
// is empty) plus one gap, and every other track with a gap of its own.
uint64_t DeletingSpaceNeeded(const TrackList& tracks, int32_t gapLength, uint32_t bytesPerSec,
                             uint32_t frameBytes = 2, const std::vector<bool>& freesRoom = {});
// needed < freeSpace - 2,000,000; an unknown free space (-1) is never enough.
bool EnoughDiskSpace(uint64_t needed, int64_t freeSpace);

// Free bytes on the file system mounted at `drive`, -1 when it cannot be told: disk's query,
// else the file system's.
int64_t FreeSpaceOf(const DiskAccess& disk, const std::string& drive);

// Raises WaveError "The output file cannot be one of the tracks being joined." when
// outputName names the same file as a track (also through another path or a link).
void CheckOutputNotASource(const std::string& outputName, const TrackList& tracks);

// Raises WaveError when the CUE sheet cueName would be the joined file outputName, by any path
// (a symlink either way, a symlinked folder, a bind mount, a hard link), also while the joined
// file does not exist yet: "The CUE sheet cannot be the joined file itself."; or one of the
// tracks: "The output file cannot be one of the tracks being joined.".
void CheckCueSheetPlace(const std::string& cueName, const std::string& outputName,
                        const TrackList& tracks);

// For each track: whether a later track reads the same file again (its trimmed title, or the
// same file by device and inode through another name). sources[i] is track i's open source.
// Linear in the tracks: one hash lookup per track.
std::vector<bool> ReadAgainLater(const TrackList& tracks,
                                 const std::vector<std::unique_ptr<JoinSource>>& sources);

// With deleteFiles on, deletes track `index`'s file (`source`, just appended whole) after the
// output (and its folder) has been made durable and found still to be the file the join writes
// (JoinEngine::SecureOutFile, which raises when it is not), unless readAgainLater. It is kept,
// and added to `kept` with the reason, when the audio joined is not what its header declares (a
// recovered recording, a file cut short, or one that holds less or more: ReadSourceTail) or it
// has not stood still since its check (another file under its name by the time it would go, or
// another size or modification time), or when deleting it fails (Undeletable).
void DeleteSourceFile(JoinEngine& engine, const TrackList& tracks, int index, JoinSource& source,
                      bool deleteFiles, bool readAgainLater,
                      std::vector<KeptSource>* kept = nullptr);

// The whole save, as a sequence of steps:
//  1. every source's header read again: a source whose data size or format is not what the
//     list holds is refused with ChangedSourceMessage, naming it;
//  2. the checks (output not a source, 2 GB unless every format is joined, free space on the
//     output's file system, where only sources on that file system make room when deleted;
//     track markers and the CUE sheet counted, placed and planned: a sheet of more than 99
//     tracks is refused, "A CUE sheet holds at most 99 tracks.") before anything is created;
//     A joined file that goes to standard output, a pipe, a FIFO or a device is written in
//     order as it is made: no free-space check, no reserved room, no temporary name, and
//     deleting the sources is refused (StreamDeleteMessage), as their audio would be nowhere;
//  3. the output claimed and created under a temporary name beside its own (another join onto
//     it refused), the CUE sheet written beside its place, the output's header written and its
//     room reserved (a full disk refused), except when deleted sources are to make that room;
//     until here a failure leaves a file at the output's name as it was;
//  4. the output given its name, replacing the file there;
//  5. for each track: a source whose name, size or header is no longer the checked one is
//     refused with ChangedSourceMessage; then a gap (after the first) and its audio, deleting
//     sources as asked;
//  6. the track markers when asked, and the output closed;
//  7. the CUE sheet given its name when asked, once the output has been closed intact.
// The output's header is the job's policy's: the Carried one that JoinEngine writes for a join of
// every format (the first source's fmt, bext and iXML; RF64 past 4 GiB), with the sources' own
// cue points after the audio with the track markers (JoinedMarkerChunks); or the canonical
// 44-byte header and the track markers alone, as ever.
// Every source is read through the descriptor opened for its check in step 1. A join that stops
// after step 4 leaves the output closed with its header matching the audio written, and no
// markers and no CUE sheet. Sources kept although deleting was asked for are added to
// report->KeptSources as they are met, so they are known also when the join fails later.
void SaveTracks(JoinEngine& engine, const TrackList& tracks, const SaveJob& job,
                SaveReport* report = nullptr);
