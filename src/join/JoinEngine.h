#pragma once
// TJoinEngine: writes the joined WAV file. One 44-byte header taken from the first source with
// the precomputed total, then each source's audio and the runs of silence between them, while a
// progress view shows which file is copied and lets the user cancel. The engine knows nothing of
// the track list: the caller passes names, the total and the gap.

#include "platform/SafeFile.h"
#include "wave/WaveLib.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the engine needs from whoever shows the join: the dialog of the program or the terminal
// of the command-line joiner.
class IJoinProgress {
public:
    virtual ~IJoinProgress() = default;
    // "Joining NAME..." for the source being copied.
    virtual void SetCaption(const std::string& caption) = 0;
    // A new source: the bar runs from 0 to maximum and stands at 0.
    virtual void SetRange(int32_t maximum) = 0;
    virtual void SetPosition(int32_t position) = 0;
    // Called at every progress step, on the thread that runs the join: lets a cancel request
    // reach the engine's Cancelled.
    virtual void ProcessMessages() = 0;
};

// "NAME is being written by another join. Try again once it has ended."
std::string OutputInUseMessage(const std::string& outputName);

class TJoinEngine {
public:
    // progress must outlive the engine.
    explicit TJoinEngine(IJoinProgress& progress) : Progress(progress) {}
    ~TJoinEngine();
    TJoinEngine(const TJoinEngine&) = delete;
    TJoinEngine& operator=(const TJoinEngine&) = delete;

    // Claims fileName against every other join (of this or another process) and creates the
    // output under a temporary name beside it (".NAME.brindle-XXXXXX"), so that a file already
    // there stays as it is until PlaceOutFile. A symlink at fileName is followed: the join goes
    // to the file it names. A device or FIFO is opened and written in place. EWaveError
    // OutputInUseMessage when another join holds the claim; the platform's create error when
    // the file cannot be made. On failure no output remains and the error propagates.
    void CreateOutFile(const std::string& fileName);
    // Gives the output its name, replacing the file there; the first SyncOutFile makes that
    // durable. Call once every check and the preallocation have passed. EFileError "Error
    // writing file" when the rename fails. CloseFile places an output not yet placed.
    void PlaceOutFile();
    // Writes the output header: the first source's format with DataSize = total and
    // RiffSize = total + 36 + chunkBytes ("Integer overflow" when the file would pass
    // 2^32 - 1 bytes). total must equal the audio bytes that the appends and silences will
    // write, chunkBytes the bytes AppendChunks will write after them.
    void WriteHeader(const std::string& firstFileName, uint32_t total, uint32_t chunkBytes = 0);
    // Copies the source's audio to the end of the output: its DataSize cut to whole frames of
    // the output (WholeFrameBytes), zeros past the end of a short file. Clears Cancelled first;
    // one progress step per BytesPerSec words of the output. A cancel request is honoured at a
    // step, or between two steps as soon as the copy notices it (the copy moves in runs of about
    // 25 ms, however slow the disk): ECancel "Copying Cancelled", with the output cut back to the
    // audio up to the last step made. The tail after the last step is copied without a cancel test.
    void AppendFile(const std::string& fileName);
    // After a complete AppendFile: whether that source held nothing after its data chunk but
    // well-formed chunks, so that all of its audio is now in the output. False when it holds
    // more (a recorder that stopped before fixing its header): deleting it would lose audio.
    bool LastSourceJoinedWhole() const { return LastSourceWhole; }
    // Appends seconds x BytesPerSec bytes of silence, cut to whole frames ("Range check error"
    // before anything is written when the product lies outside 0..2^32 - 1). No progress and
    // no cancel test.
    void WriteSilence(int32_t seconds);
    // Appends RIFF chunks after the audio (already announced to WriteHeader) and flushes them.
    // When they do not all reach the file, the output is cut back to the end of the audio
    // before the error is raised, so that the join's ending leaves a valid WAV file.
    void AppendChunks(const std::vector<uint8_t>& chunks);
    // Flushes, closes and releases the output, if there is one. The output is released also
    // when the final flush fails; that error is raised afterwards.
    void CloseFile();

    // Reserves room on the device for an output of `size` bytes (header included) without
    // changing its length, so that a full disk shows before any audio is written: EWaveError
    // "There is not enough free disk space to save the file." Where the file system cannot
    // reserve room, the join goes on without. Call after CreateOutFile.
    void PreallocateOutFile(uint64_t size);
    // Makes every byte written so far durable: flushes the buffer and syncs the file to disk,
    // and the first time also the output's folder, so that the new file's name survives a
    // power cut. EFileError "Error writing file" when any of it fails.
    void SyncOutFile();
    // Ends a join that stopped early (cancel or failure): closes the output without raising
    // and rewrites its header sizes to the audio that actually reached the file, cut to whole
    // sample frames, so that it stays a valid WAV file of what was copied. An output not yet
    // placed is removed instead, leaving the file of its name untouched. Never raises.
    void AbandonOutFile() noexcept;

    bool HasOutFile() const { return OutFile != nullptr; }
    // Valid after WriteHeader while the output exists.
    const TWaveHeader& OutHeader() const { return OutFile->Header; }

    // Cancel request: set by the user's cancel (from any thread), cleared at the start of every
    // AppendFile.
    std::atomic<bool> Cancelled = false;

private:
    void ReleaseOutFile() noexcept;
    void StepProgress();
    void SetJoiningCaption(const std::string& fileName);

    IJoinProgress& Progress;
    std::unique_ptr<TWaveFile> OutFile;
    std::string OutFileName;  // where the output goes: the path given, its symlinks followed
    std::string TempFileName; // the output's name until it is placed; empty once placed
    TNameClaim Claim;
    uint32_t FrameBytes = 0;
    int32_t Position = 0;
    bool LastSourceWhole = false;
    bool FolderSynced = false;
};
