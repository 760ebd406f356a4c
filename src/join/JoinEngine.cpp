#include "join/JoinEngine.h"

#include "platform/Checked.h"
#include "platform/PosixFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <utility>

namespace {

constexpr uint32_t RiffHeaderBytes = 8; // "RIFF" and its size are not counted in RiffSize
constexpr uint32_t RiffSizeOffset = 4;
constexpr uint32_t DataSizeOffset = 40;
// The audio moves in runs, timed so that the kernel copies large runs on a fast disk while a
// cancel never waits long for the run in hand on a slow one. A join starts with a small run,
// since nothing is known yet of the disk's speed, and a run at most doubles the one before, so
// that a run served from memory (the bytes read with the header) cannot make the next one long
// on a slow disk. The ramp to the largest run takes 13 runs: nothing on a fast disk.
constexpr uint64_t FirstRunBytes = 4 << 10;
constexpr uint64_t MinRunBytes = 4 << 10;
constexpr uint64_t MaxRunBytes = 32 << 20;
constexpr double GrowthPerRun = 2;
constexpr std::chrono::milliseconds RunTarget{25};

// The next run's length, so that it takes about RunTarget at the speed of the last one.
uint64_t NextRunBytes(uint64_t lastBytes, std::chrono::steady_clock::duration took) {
    const double scale =
        std::chrono::duration<double>(RunTarget) /
        std::max(std::chrono::duration<double>(took), std::chrono::duration<double>(1e-6));
    const double next = static_cast<double>(lastBytes) * std::min(scale, GrowthPerRun);
    return static_cast<uint64_t>(
        std::clamp(next, static_cast<double>(MinRunBytes), static_cast<double>(MaxRunBytes)));
}

bool PutU32At(int fd, uint32_t value, off_t offset) {
    const std::array<uint8_t, 4> bytes{
        static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return ::pwrite(fd, bytes.data(), bytes.size(), offset) == static_cast<ssize_t>(bytes.size());
}

// Makes the header of a joined file that stopped early announce the audio it holds, dropping a
// trailing partial frame. Best effort: the join already failed, so nothing is raised here.
void RewriteHeaderSizes(const std::string& fileName, uint32_t frameBytes) {
    const TUniqueFd fd(::open(fileName.c_str(), O_RDWR | O_CLOEXEC));
    if (fd.Get() < 0)
        return;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < WaveHeaderSize ||
        st.st_size > UINT32_MAX)
        return;
    uint32_t audio = static_cast<uint32_t>(st.st_size) - WaveHeaderSize;
    audio -= audio % std::max<uint32_t>(frameBytes, 1);
    // Cut also when the length stays: that releases the room reserved beyond it.
    if (::ftruncate(fd.Get(), audio + WaveHeaderSize) != 0)
        return;
    if (PutU32At(fd.Get(), audio, DataSizeOffset))
        PutU32At(fd.Get(), audio + WaveHeaderSize - RiffHeaderBytes, RiffSizeOffset);
}

} // namespace

TJoinSource::TJoinSource(const std::string& fileName, bool allFormats) : AllFormats(allFormats) {
    File.OpenForRead(fileName);
    Checked = ReadWaveHeader(File, allFormats);
    DataStart = File.Position();
    Stamp = File.Stamp();
}

bool TJoinSource::Unchanged() {
    TFileStamp named;
    if (!StampOfPath(FileName(), named) || !named.SameFile(Stamp) ||
        File.Stamp().Size != Stamp.Size)
        return false;
    try {
        return ReadWaveHeader(File, AllFormats) == Checked && File.Position() == DataStart;
    } catch (const Exception&) {
        return false;
    }
}

bool TJoinSource::StoodStill() const {
    TFileStamp named;
    return StampOfPath(FileName(), named) && named == Stamp && File.Stamp() == Stamp;
}

TSourceTail TJoinSource::Tail() {
    TDataFileSource source(File);
    // A recovered recording was read to its end; a cut frame there is no audio.
    const uint64_t audio =
        Checked.Recovered ? source.Length() - Checked.DataOffset : Checked.DataBytes;
    return ReadSourceTail(source, Checked.DataOffset, audio,
                          Checked.Container != TWaveContainer::Riff);
}

TJoinEngine::~TJoinEngine() {
    AbandonOutFile();
}

std::string OutputInUseMessage(const std::string& outputName) {
    return UserFileName(outputName) +
           " is being written by another join. Try again once it has ended.";
}

void TJoinEngine::CreateOutFile(const std::string& fileName) {
    auto file = std::make_unique<TWaveFile>();
    const std::string target = FollowLinks(fileName);
    std::string tempName;
    if (IsSpecialFile(fileName)) {
        // Nothing to replace and nothing to claim: a device takes the bytes as they come.
        file->CreateForWrite(fileName);
    } else {
        if (std::filesystem::is_directory(target))
            RaiseFileCreateError(UserFileName(fileName), EISDIR);
        if (const int error = Claim.Acquire(target); error == EWOULDBLOCK)
            throw EWaveError(OutputInUseMessage(fileName));
        else if (error != 0)
            RaiseFileCreateError(UserFileName(fileName), error);
        int error = 0;
        TUniqueFd fd = CreateFileBeside(target, 0666, tempName, error);
        if (!fd.Valid()) {
            Claim.Release();
            RaiseFileCreateError(UserFileName(fileName), error);
        }
        file->AdoptForWrite(std::move(fd), fileName);
    }
    OutFile = std::move(file);
    OutFileName = target;
    TempFileName = tempName;
    FrameBytes = 0;
    RunBytes = FirstRunBytes;
    FolderSynced = false;
}

void TJoinEngine::PlaceOutFile() {
    if (TempFileName.empty())
        return;
    if (::rename(TempFileName.c_str(), OutFileName.c_str()) != 0) {
        EFileError error("Error writing file");
        error.SetFile(OutFile->FileName(), SystemErrorText(errno));
        throw error;
    }
    TempFileName.clear();
    FolderSynced = false; // the new name is durable once the folder is synced
}

void TJoinEngine::PreallocateOutFile(uint64_t size) {
    OutFile->Preallocate(size);
}

void TJoinEngine::WriteHeader(const TWaveHeader& format, uint32_t total, uint32_t chunkBytes) {
    OutFile->Header = format;
    OutFile->Header.DataSize = total;
    // The whole file, header included, must stay addressable in 32 bits.
    CheckedAdd<uint32_t>(CheckedAdd<uint32_t>(total, chunkBytes), WaveHeaderSize);
    OutFile->Header.RiffSize = total + chunkBytes + (WaveHeaderSize - RiffHeaderBytes);
    WriteWaveHeader(*OutFile);
    FrameBytes = FrameBytesOf(OutFile->Header);
}

void TJoinEngine::WriteHeader(const std::string& firstFileName, uint32_t total,
                              uint32_t chunkBytes) {
    const TJoinSource first(firstFileName);
    WriteHeader(first.Header(), total, chunkBytes);
}

void TJoinEngine::AppendFile(const std::string& fileName) {
    TJoinSource source(fileName);
    AppendFile(source);
}

void TJoinEngine::AppendFile(TJoinSource& source) {
    if (StopRequested())
        RaiseCancel();
    TWaveFile& inFile = source.File;
    const TWaveHeader& header = source.Header();
    // Positioned there by its header check already, its first audio bytes buffered with the
    // header; the kernel copy then starts on a page boundary.
    if (inFile.Position() != source.DataStart)
        inFile.Seek(source.DataStart);
    SetJoiningCaption(source.FileName());
    Position = 0;
    Progress.SetRange(AboutFile(source.FileName(), [&] {
        return RangeChecked<int32_t>(CheckedDiv<uint64_t>(source.DataBytes(), header.BytesPerSec) /
                                     2);
    }));

    // One progress step after every BytesPerSec words, as a word-by-word copy would make them.
    // The words move in runs that may pass several steps, since the kernel copies one large run
    // much faster than many small ones; a cancel cuts the output back to the last step made,
    // so the file is the same as if nothing had run ahead.
    const auto words = RangeChecked<uint32_t>(WholeFrameBytes(source.DataBytes(), FrameBytes) / 2);
    const uint64_t wordsPerStep = OutFile->Header.BytesPerSec;
    const uint32_t outStart = OutFile->Position();
    const auto cutBackTo = [&](uint64_t stepped) {
        OutFile->Truncate(outStart + static_cast<uint32_t>(stepped * 2));
    };
    uint64_t stepped = 0; // words covered by the steps made
    for (uint32_t copied = 0; copied < words;) {
        const auto run = static_cast<uint32_t>(
            std::min<uint64_t>(words - copied, std::max<uint64_t>(RunBytes / 2, 1)));
        const auto began = std::chrono::steady_clock::now();
        OutFile->CopyFrom(inFile, run * 2);
        RunBytes = NextRunBytes(uint64_t{run} * 2, std::chrono::steady_clock::now() - began);
        copied += run;
        for (; wordsPerStep != 0 && stepped + wordsPerStep <= copied; stepped += wordsPerStep) {
            try {
                StepProgress();
            } catch (const ECancel&) {
                cutBackTo(stepped + wordsPerStep);
                throw;
            }
        }
        if (StopRequested() && copied < words) {
            cutBackTo(stepped);
            RaiseCancel();
        }
    }
}

void TJoinEngine::WriteSilence(int32_t seconds) {
    const int64_t bytes = CheckRange(CheckedMul<int64_t>(seconds, OutFile->Header.BytesPerSec), 0,
                                     int64_t{UINT32_MAX});
    // Whole frames, so that the next source starts on one.
    auto left = static_cast<uint32_t>(WholeFrameBytes(static_cast<uint64_t>(bytes), FrameBytes));
    const uint32_t start = OutFile->Position();
    static constexpr std::array<uint8_t, 8192> Zeros{};
    while (left > 0) {
        if (StopRequested()) {
            OutFile->Truncate(start);
            RaiseCancel();
        }
        const uint32_t n = std::min<uint32_t>(left, Zeros.size());
        OutFile->WriteBlock(Zeros.data(), n);
        left -= n;
    }
}

void TJoinEngine::AppendChunks(const std::vector<uint8_t>& chunks) {
    OutFile->Flush(); // the audio first: a failure there is the audio's own
    const uint32_t audioEnd = OutFile->Position();
    try {
        OutFile->WriteBlock(chunks.data(), RangeChecked<uint32_t>(chunks.size()));
        OutFile->Flush();
    } catch (...) {
        // What reached the file of the chunks goes again (a flush here would only fail once
        // more), so that the join's ending finds nothing but audio after the header.
        const std::unique_ptr<TWaveFile> file = std::move(OutFile);
        try {
            file->Close();
        } catch (...) {
            // The write's own error is the one to report.
        }
        if (::truncate(OutFileName.c_str(), audioEnd) != 0) {
            // Best effort, as the ending's own repair.
        }
        throw;
    }
}

void TJoinEngine::CloseFile() {
    if (!OutFile)
        return;
    // Written whole before it takes the name; a failure leaves it to AbandonOutFile.
    OutFile->Flush();
    PlaceOutFile();
    // Released whatever the final flush says; its failure still reaches the caller, and the
    // name stays for AbandonOutFile.
    const std::unique_ptr<TWaveFile> file = std::move(OutFile);
    file->Close();
    OutFileName.clear();
    Claim.Release();
}

void TJoinEngine::ReleaseOutFile() noexcept {
    try {
        if (OutFile)
            std::unique_ptr<TWaveFile>(std::move(OutFile))->Close();
    } catch (...) {
        // The join has already failed; its own error is the one to report.
    }
}

void TJoinEngine::SyncOutFile() {
    OutFile->Sync();
    if (!FolderSynced) {
        SyncFolderOf(OutFileName);
        FolderSynced = true;
    }
}

void TJoinEngine::AbandonOutFile() noexcept {
    // Named from its creation until it has been closed cleanly.
    const std::string name = std::exchange(OutFileName, {});
    const std::string temp = std::exchange(TempFileName, {});
    ReleaseOutFile();
    if (!temp.empty())
        ::unlink(temp.c_str()); // never placed: the file of its name stays as it was
    else if (!name.empty())
        RewriteHeaderSizes(name, FrameBytes);
    Claim.Release();
}

void TJoinEngine::StepProgress() {
    Progress.SetPosition(++Position);
    if (StopRequested())
        RaiseCancel();
}

void TJoinEngine::RaiseCancel() {
    throw ECancel("Copying Cancelled");
}

void TJoinEngine::SetJoiningCaption(const std::string& fileName) {
    const auto slash = fileName.find_last_of('/');
    const std::string shortName =
        slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    Progress.SetCaption("Joining " + shortName + "...");
}
