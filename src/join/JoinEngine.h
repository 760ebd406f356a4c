#pragma once
// JoinEngine: writes the joined WAV file. One 44-byte header taken from the first source with
// the precomputed total, then each source's audio and the runs of silence between them, while a
// progress view shows which file is copied and lets the user cancel. The engine knows nothing of
// the track list: the caller passes names, the total and the gap.

#include "join/CarriedChunks.h"
#include "platform/DiskAccess.h"
#include "platform/SafeFile.h"
#include "wave/WaveLib.h"

#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <utility>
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
};

// One source of a join, read through one open descriptor from its header check to the end of
// its copy, so that what is checked, copied and judged for deletion is one file.
class JoinSource {
public:
    // Opens the file and reads its header under `policy` (the errors of OpenForRead and
    // ReadWaveHeader), and notes how the file stood then.
    explicit JoinSource(const std::string& fileName, FormatPolicy policy = FormatPolicy::Plain());

    const std::string& FileName() const { return File.FileName(); }
    // The header as it was checked.
    const WaveHeader& Header() const { return Checked.Header; }
    // Everything the reader found when the header was checked.
    const WaveInfo& Info() const { return Checked; }
    // The audio bytes to join: the checked data size, or a recovered recording's whole audio.
    uint64_t DataBytes() const { return Checked.DataBytes; }
    // Whether the source is still the file that was checked: the name names it, and its size
    // and header are the checked ones. Reading the header again may fail: that is a change too.
    bool Unchanged();
    // Which file it is and how it stood when its header was checked.
    const FileStamp& CheckedStamp() const { return Stamp; }
    // Whether the source stood still since its check: the name still names the file read, with
    // the size and modification time it had then.
    bool StoodStill() const;
    // Everything after the audio joined (ReadSourceTail), read through the same descriptor.
    SourceTail Tail();
    // The file's bytes through the same descriptor, for reading its chunks; the copy's
    // position does not move.
    DataFileSource Bytes() { return DataFileSource(File); }

private:
    friend class JoinEngine;
    WaveFile File;
    WaveInfo Checked;
    FormatPolicy Policy;
    FileStamp Stamp;
    uint32_t DataStart = 0;
};

// "NAME is being written by another join. Try again once it has ended."
std::string OutputInUseMessage(const std::string& outputName);
// "NAME was moved, replaced or deleted while it was being joined: no further source was
// deleted."
std::string OutputGoneMessage(const std::string& outputName);

class JoinEngine {
public:
    // progress must outlive the engine. disk: the free-space query and the kernel copy the
    // join and its checks use (the real ones unless a test gives its own).
    explicit JoinEngine(IJoinProgress& progress, DiskAccess disk = {})
        : Progress(progress), Access(std::move(disk)) {}
    ~JoinEngine();
    JoinEngine(const JoinEngine&) = delete;
    JoinEngine& operator=(const JoinEngine&) = delete;

    // Claims fileName against every other join (of this or another process) and creates the
    // output under a temporary name beside it (".NAME.brindle-XXXXXX"), so that a file already
    // there stays as it is until PlaceOutFile. A symlink at fileName is followed: the join goes
    // to the file it names. A device or FIFO is opened for writing (a FIFO waits for its
    // reader) and written in place, a pipe or FIFO in order (OutIsStream). WaveError
    // OutputInUseMessage when another join holds the claim; the platform's create error when
    // the file cannot be made. On failure no output remains and the error propagates.
    void CreateOutFile(const std::string& fileName);
    // The output is `fd` (standard output), written strictly in order: no temporary name, no
    // claim, nothing placed, reserved or repaired. fileName names it in errors.
    void CreateOutStream(int fd, const std::string& fileName);
    // Whether the output is written in order and can never be cut back or repaired: a pipe, a
    // FIFO, a terminal or standard output. A stopped join then leaves what was written.
    bool OutIsStream() const { return OutFile && OutFile->Sequential(); }
    // Whether this join's output has reached its name (or went straight to a device or
    // stream): until then a stopped join has left the file of that name as it was. Still
    // answers once the output is closed; a new join (SetStopToken) starts at false.
    bool OutWritten() const { return Written; }
    // The join's cancel request (Cancel, Esc, closing the dialog, a signal). Give every join a
    // fresh token; without one the join cannot be stopped.
    void SetStopToken(std::stop_token token) {
        Stop = std::move(token);
        Written = false;
    }
    // Shows a caption of the caller's on the progress view (a split: "Writing NAME...").
    void SetCaption(const std::string& caption) { Progress.SetCaption(caption); }
    bool StopRequested() const { return Stop.stop_requested(); }
    // The file-system calls this engine makes.
    const DiskAccess& Disk() const { return Access; }
    // Raises JoinCancelled "Copying Cancelled" when the join was asked to stop: for the checks
    // before the copy, so that they end as soon as the copy would.
    void CheckStop() const {
        if (StopRequested())
            RaiseCancel();
    }

    // Gives the output its name, replacing the file there; the first SyncOutFile makes that
    // durable. Call once every check and the preallocation have passed. FileError "Error
    // writing file" when the rename fails. AppendFile places the output once it holds audio a
    // cancel keeps (a progress step made, or a source's audio whole), SecureOutFile and
    // CloseFile one not yet placed; a join stopped before leaves the file of its name as it was.
    void PlaceOutFile();
    // Writes the output header: the first source's format with DataSize = total and
    // RiffSize = total + 36 + chunkBytes ("Integer overflow" when the file would pass
    // 2^32 - 1 bytes). total must equal the audio bytes that the appends and silences will
    // write, chunkBytes the bytes AppendChunks will write after them.
    void WriteHeader(const WaveHeader& format, uint32_t total, uint32_t chunkBytes = 0);
    // The same with the format read from the named file.
    void WriteHeader(const std::string& firstFileName, uint32_t total, uint32_t chunkBytes = 0);
    // Writes the header of a join of every uncompressed format: "RIFF" "WAVE", a "JUNK" chunk
    // of 28 bytes reserved for a ds64, the fmt chunk with head.Fmt as it stands, "bext" and
    // "iXML" with head's bodies when it has them, a "JUNK" chunk of head.PadBytes bytes in all
    // when it asks for one (the audio then lies within its blocks as the first source's does),
    // then "data" announcing `total` audio bytes,
    // with chunkBytes bytes of AppendChunks after them. A file that would pass 4 GiB - 1 bytes
    // is RF64 instead: "RF64", the JUNK made "ds64" with the 64-bit RIFF and data sizes and the
    // sample count, and 0xFFFFFFFF in the 32-bit size fields. format gives the audio's byte rate
    // and frame to the appends and silences; its 8-bit samples make silence of 0x80 bytes.
    void WriteHeader(const WaveHeader& format, const JoinedHead& head, uint64_t total,
                     uint64_t chunkBytes);
    // The bytes that header takes: where the audio starts.
    static uint64_t JoinedHeadBytes(const JoinedHead& head);
    // Copies the source's audio to the end of the output: its checked DataSize cut to whole
    // frames of the output's format (WholeFrameBytes), zeros past the end of a short file. One
    // progress step per BytesPerSec words of the output. A cancel request standing before the
    // copy raises JoinCancelled "Copying Cancelled" with nothing copied; one made during the copy
    // is honoured at a step, or between two steps as soon as the copy notices it (the copy moves in
    // runs of about 25 ms sized from the speed measured so far in this join, however slow the
    // disk), with the output cut back to the audio up to the last step made. A request after the
    // last run lets the source finish.
    void AppendFile(JoinSource& source);
    // The same for a source opened here.
    void AppendFile(const std::string& fileName);
    // Copies `bytes` bytes of the source's audio from byte `from` of it (both whole frames, as
    // the caller reckons them) to the end of the output, with the progress steps, runs and
    // cancel of AppendFile; the caption is the caller's to set (SetCaption).
    void AppendRange(JoinSource& source, uint64_t from, uint64_t bytes);
    // Appends seconds x BytesPerSec bytes of silence, cut to whole frames ("Range check error"
    // before anything is written when the product lies outside 0..2^32 - 1). No progress; a
    // cancel request cuts the output back to where the silence began and raises JoinCancelled.
    void WriteSilence(int32_t seconds);
    // Appends RIFF chunks after the audio (already announced to WriteHeader) and flushes them.
    // When they do not all reach the file, the output is cut back to the end of the audio
    // before the error is raised, so that the join's ending leaves a valid WAV file.
    void AppendChunks(const std::vector<uint8_t>& chunks);
    // Flushes, closes and releases the output, if there is one. The output is released also
    // when the final flush fails; that error is raised afterwards.
    void CloseFile();

    // Reserves room on the device for an output of `size` bytes (header included) without
    // changing its length, so that a full disk shows before any audio is written: WaveError
    // "There is not enough free disk space to save the file." Where the file system cannot
    // reserve room, the join goes on without. Call after CreateOutFile.
    void PreallocateOutFile(uint64_t size);
    // Makes every byte written so far durable: flushes the buffer and syncs the file to disk,
    // and the first time once it is placed also the output's folder, so that the new file's
    // name survives a power cut. FileError "Error writing file" when any of it fails.
    void SyncOutFile();
    // Before a source is deleted: the output and its folder synced (every time, as a rename
    // meanwhile would make the last sync void), then the output's name checked to still name
    // the file this join writes (device and inode of the open descriptor). WaveError
    // OutputGoneMessage when it does not, FileError when a sync fails.
    void SecureOutFile();
    // Ends a join that stopped early (cancel or failure): closes the output without raising
    // and rewrites its header sizes to the audio that actually reached the file, cut to whole
    // sample frames, so that it stays a valid WAV file of what was copied; a header that can
    // become RF64 is made RIFF with its JUNK again, or RF64 with the real sizes, by the same
    // 4 GiB rule as WriteHeader. The repair goes through the output's own descriptor, so it
    // mends the file the join wrote wherever it was moved, and never a file put in its place.
    // An output not yet placed is removed instead (only while its temporary name still names
    // it), leaving the file of its name untouched. Never raises.
    void AbandonOutFile() noexcept;

    bool HasOutFile() const { return OutFile != nullptr; }
    // Valid after WriteHeader while the output exists.
    const WaveHeader& OutHeader() const { return OutFile->Header; }

private:
    void AdoptOutFile(std::unique_ptr<WaveFile> file, const std::string& target,
                      const std::string& tempName);
    // Drops what was written from `position` on, unless the output is a stream.
    void CutBackTo(uint64_t position);
    // Flushes what it can and closes the output object, handing its descriptor over.
    UniqueFd ReleaseOutFile() noexcept;
    // Copies bytes from inFile's position to the output in runs, stepping the progress.
    void CopyAudio(WaveFile& inFile, uint64_t bytes);
    void StepProgress();
    [[noreturn]] static void RaiseCancel();
    void SetJoiningCaption(const std::string& fileName);

    IJoinProgress& Progress;
    DiskAccess Access;
    std::unique_ptr<WaveFile> OutFile;
    std::stop_token Stop;
    std::string OutFileName;  // where the output goes: the path given, its symlinks followed
    std::string TempFileName; // the output's name until it is placed; empty once placed
    NameClaim Claim;
    uint32_t FrameBytes = 0;
    // Where the audio starts, and whether the header may become RF64 (then the data size field
    // stands right before the audio).
    uint64_t AudioStart = WaveHeaderSize;
    bool MayBeRf64 = false;
    uint16_t BlockAlign = 0;
    uint8_t SilenceByte = 0;
    int32_t Position = 0;
    // The length of the next copy run, from the speed measured so far in this join.
    uint64_t RunBytes = 0;
    bool FolderSynced = false;
    bool Written = false; // see OutWritten
};
