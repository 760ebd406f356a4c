#pragma once
// Saving the track list as one joined WAV file: the size and free-space rules, the deleting of
// joined sources, and the whole save sequence. One place for the program's Save All and the
// command-line joiner.

#include "join/JoinEngine.h"
#include "join/TrackList.h"

#include <cstdint>
#include <functional>
#include <string>

// The largest joined file, header included.
constexpr uint64_t MaxJoinedFileSize = 2'147'483'647;
// Bytes always left free on the output's file system.
constexpr int64_t FreeSpaceReserve = 2'000'000;

struct TSaveJob {
    std::string OutputName; // the file the user chose
    int32_t GapLength = 0;  // seconds of silence before every track after the first
    bool DeleteFiles = false;
    // Mount point of the most recently opened WAV file: when the output is on it and sources
    // are deleted as they are joined, only the largest track and a gap must fit.
    std::string LastFileDrive;
};

// Audio bytes of the joined file: every track's data (a damaged odd size counted by its even
// part, as only whole words are copied) plus (Count - 1) gaps of gapLength x bytesPerSec.
uint64_t OutputDataLength(const TTrackList& tracks, int32_t gapLength, uint32_t bytesPerSec);
// 44 + dataLength <= limit.
bool WithinSize(uint64_t dataLength, uint64_t limit);
// The largest track plus one gap: the room needed when each source is deleted once joined.
uint64_t DeletingSpaceNeeded(const TTrackList& tracks, int32_t gapLength, uint32_t bytesPerSec);
// needed < freeSpace - 2,000,000; an unknown free space (-1) is never enough.
bool EnoughDiskSpace(uint64_t needed, int64_t freeSpace);

// Free bytes on the file system mounted at `drive`, -1 when it cannot be told. Tests replace
// it; an empty hook restores the real query.
using FreeSpaceHook = std::function<int64_t(const std::string& drive)>;
void SetFreeSpaceHook(FreeSpaceHook hook);
int64_t FreeSpaceOf(const std::string& drive);

// Raises EWaveError "The output file cannot be one of the tracks being joined." when
// outputName names the same file as a track (also through another path or a link).
void CheckOutputNotASource(const std::string& outputName, const TTrackList& tracks);

// With deleteFiles on, deletes track `index`'s file after the output has been made durable,
// unless a later track reads the same file again (its trimmed title, or the same file through
// another name). A failure to delete is ignored.
void DeleteSourceFile(TJoinEngine& engine, const TTrackList& tracks, int index, bool deleteFiles);

// The whole save: the checks (first track's header, output not a source, 2 GB, free space)
// before anything is created; then the output, its header, and for each track a gap (after
// the first) and its audio, deleting sources as asked; then the output is closed. A join that
// stops early leaves the output closed with its header matching the audio written.
void SaveTracks(TJoinEngine& engine, const TTrackList& tracks, const TSaveJob& job);
