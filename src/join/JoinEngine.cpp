#include "join/JoinEngine.h"

#include "platform/Checked.h"
#include "platform/PosixFile.h"
#include "platform/Translation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <limits>
#include <utility>
#include <vector>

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

bool PutBytesAt(int fd, const uint8_t* bytes, size_t n, off_t offset) {
    return ::pwrite(fd, bytes, n, offset) == static_cast<ssize_t>(n);
}

bool PutU32At(int fd, uint32_t value, off_t offset) {
    const std::array<uint8_t, 4> bytes{
        static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return PutBytesAt(fd, bytes.data(), bytes.size(), offset);
}

constexpr uint32_t Ds64BodyBytes = 28; // RIFF size, data size, sample count, table length
constexpr uint64_t ContainerHeadBytes = 12 + 8 + Ds64BodyBytes;

// The first bytes of a joined file that may pass 4 GiB, up to its fmt chunk, and the value of
// its data chunk's 32-bit size field: plain RIFF with a JUNK chunk while the whole file fits in
// 4 GiB - 1 bytes, else RF64 with the sizes in its ds64 chunk.
struct ContainerHead {
    std::vector<uint8_t> Bytes;
    uint32_t DataSizeField = 0;
};

ContainerHead ContainerHeadFor(uint64_t fileSize, uint64_t dataSize, uint32_t blockAlign) {
    ContainerHead head;
    std::vector<uint8_t>& out = head.Bytes;
    const uint64_t riffSize = CheckedSub<uint64_t>(fileSize, RiffHeaderBytes);
    if (fileSize <= UINT32_MAX) {
        AppendId(out, "RIFF");
        AppendU32(out, static_cast<uint32_t>(riffSize));
        AppendId(out, "WAVE");
        AppendChunk(out, "JUNK", std::vector<uint8_t>(Ds64BodyBytes, 0));
        head.DataSizeField = static_cast<uint32_t>(dataSize);
        return head;
    }
    AppendId(out, "RF64");
    AppendU32(out, UINT32_MAX);
    AppendId(out, "WAVE");
    std::vector<uint8_t> ds64;
    AppendU64(ds64, riffSize);
    AppendU64(ds64, dataSize);
    AppendU64(ds64, dataSize / std::max<uint32_t>(blockAlign, 1)); // sample frames
    AppendU32(ds64, 0); // no table of other chunks' sizes
    AppendChunk(out, "ds64", ds64);
    head.DataSizeField = UINT32_MAX;
    return head;
}

// How the output's header is laid out, for its repair after a join that stopped early.
struct OutLayout {
    uint32_t FrameBytes = 0;
    uint64_t AudioStart = WaveHeaderSize;
    bool MayBeRf64 =
        false; // the container head of ContainerHeadFor, the data size before the audio
    uint16_t BlockAlign = 0;
};

// Makes the header of a joined file that stopped early announce the audio it holds, dropping a
// trailing partial frame. Best effort: the join already failed, so nothing is raised here.
void RewriteHeaderSizes(const UniqueFd& fd, const OutLayout& layout) {
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        std::cmp_less(st.st_size, layout.AudioStart) ||
        (!layout.MayBeRf64 && st.st_size > UINT32_MAX))
        return;
    uint64_t audio = static_cast<uint64_t>(st.st_size) - layout.AudioStart;
    audio -= audio % std::max<uint32_t>(layout.FrameBytes, 1);
    const uint64_t fileSize = layout.AudioStart + audio;
    // Cut also when the length stays: that releases the room reserved beyond it.
    if (::ftruncate(fd.Get(), static_cast<off_t>(fileSize)) != 0)
        return;
    if (!layout.MayBeRf64) {
        if (PutU32At(fd.Get(), static_cast<uint32_t>(audio), DataSizeOffset))
            PutU32At(fd.Get(), static_cast<uint32_t>(fileSize - RiffHeaderBytes), RiffSizeOffset);
        return;
    }
    const ContainerHead head = ContainerHeadFor(fileSize, audio, layout.BlockAlign);
    if (PutU32At(fd.Get(), head.DataSizeField, static_cast<off_t>(layout.AudioStart - 4)))
        PutBytesAt(fd.Get(), head.Bytes.data(), head.Bytes.size(), 0);
}

} // namespace

JoinSource::JoinSource(const std::string& fileName, FormatPolicy policy) : Policy(policy) {
    File.OpenForRead(fileName);
    Checked = ReadWaveHeader(File, policy);
    DataStart = File.Position();
    Stamp = File.Stamp();
}

bool JoinSource::Unchanged() {
    FileStamp named;
    if (!StampOfPath(FileName(), named) || !named.SameFile(Stamp) ||
        File.Stamp().Size != Stamp.Size)
        return false;
    try {
        return ReadWaveHeader(File, Policy) == Checked && File.Position() == DataStart;
    } catch (const Exception&) {
        return false;
    }
}

bool JoinSource::StoodStill() const {
    FileStamp named;
    return StampOfPath(FileName(), named) && named == Stamp && File.Stamp() == Stamp;
}

SourceTail JoinSource::Tail() {
    DataFileSource source(File);
    // A recovered recording was read to its end; a cut frame there is no audio.
    const uint64_t audio =
        Checked.Recovered ? source.Length() - Checked.DataOffset : Checked.DataBytes;
    return ReadSourceTail(source, Checked.DataOffset, audio,
                          Checked.Container != WaveContainer::Riff);
}

JoinEngine::~JoinEngine() {
    AbandonOutFile();
}

std::string OutputGoneMessage(const std::string& outputName) {
    return FillIn(Translated("%1 was moved, replaced or deleted while it was being joined: no "
                             "further source was deleted."),
                  {UserFileName(outputName)});
}

std::string OutputInUseMessage(const std::string& outputName) {
    return FillIn(Translated("%1 is being written by another join. Try again once it has ended."),
                  {UserFileName(outputName)});
}

void JoinEngine::CreateOutFile(const std::string& fileName) {
    auto file = std::make_unique<WaveFile>();
    const std::string target = FollowLinks(fileName);
    std::string tempName;
    if (IsSpecialFile(fileName)) {
        // Nothing to replace and nothing to claim: a device takes the bytes as they come. Write
        // only, so that a FIFO's reader going away ends the join instead of stalling it.
        UniqueFd fd(::open(fileName.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
        if (!fd.Valid())
            RaiseFileCreateError(UserFileName(fileName), errno);
        file->AdoptForWrite(std::move(fd), fileName);
    } else {
        if (std::filesystem::is_directory(target))
            RaiseFileCreateError(UserFileName(fileName), EISDIR);
        if (const int error = Claim.Acquire(target); error == EWOULDBLOCK)
            throw WaveError(OutputInUseMessage(fileName));
        else if (error != 0)
            RaiseFileCreateError(UserFileName(fileName), error);
        int error = 0;
        UniqueFd fd = CreateFileBeside(target, 0666, tempName, error);
        if (!fd.Valid()) {
            Claim.Release();
            RaiseFileCreateError(UserFileName(fileName), error);
        }
        file->AdoptForWrite(std::move(fd), fileName);
    }
    AdoptOutFile(std::move(file), target, tempName);
}

void JoinEngine::CreateOutStream(int fd, const std::string& fileName) {
    UniqueFd own(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!own.Valid())
        RaiseFileCreateError(fileName, errno);
    auto file = std::make_unique<WaveFile>();
    file->AdoptForWrite(std::move(own), fileName, true);
    AdoptOutFile(std::move(file), {}, {});
}

void JoinEngine::AdoptOutFile(std::unique_ptr<WaveFile> file, const std::string& target,
                              const std::string& tempName) {
    OutFile = std::move(file);
    OutFile->UseCopyRange(Access.CopyRange);
    // A stream has no name to repair or cut back through.
    OutFileName = OutFile->Sequential() ? std::string() : target;
    TempFileName = tempName;
    Written = tempName.empty();
    FrameBytes = 0;
    AudioStart = WaveHeaderSize;
    MayBeRf64 = false;
    BlockAlign = 0;
    SilenceByte = 0;
    RunBytes = FirstRunBytes;
    FolderSynced = false;
}

void JoinEngine::PlaceOutFile() {
    if (TempFileName.empty())
        return;
    if (::rename(TempFileName.c_str(), OutFileName.c_str()) != 0) {
        FileError error(Translated("Error writing file"));
        error.SetFile(OutFile->FileName(), SystemErrorText(errno));
        throw error;
    }
    TempFileName.clear();
    Written = true;
    FolderSynced = false; // the new name is durable once the folder is synced
}

void JoinEngine::PreallocateOutFile(uint64_t size) {
    OutFile->Preallocate(size);
}

void JoinEngine::WriteHeader(const WaveHeader& format, uint32_t total, uint32_t chunkBytes) {
    OutFile->Header = format;
    OutFile->Header.DataSize = total;
    // The whole file, header included, must stay addressable in 32 bits.
    CheckedAdd<uint32_t>(CheckedAdd<uint32_t>(total, chunkBytes), WaveHeaderSize);
    OutFile->Header.RiffSize = total + chunkBytes + (WaveHeaderSize - RiffHeaderBytes);
    WriteWaveHeader(*OutFile);
    FrameBytes = FrameBytesOf(OutFile->Header);
}

uint64_t JoinEngine::JoinedHeadBytes(const JoinedHead& head) {
    const auto chunkBytes = [](const std::vector<uint8_t>& body, bool always) -> uint64_t {
        return body.empty() && !always ? 0 : 8 + body.size() + body.size() % 2;
    };
    return ContainerHeadBytes + chunkBytes(head.Fmt, true) + chunkBytes(head.Fact, false) +
           chunkBytes(head.Bext, false) + chunkBytes(head.Ixml, false) + head.PadBytes + 8;
}

void JoinEngine::WriteHeader(const WaveHeader& format, const JoinedHead& head, uint64_t total,
                             uint64_t chunkBytes) {
    const uint64_t headBytes = JoinedHeadBytes(head);
    const uint64_t fileSize = CheckedAdd(CheckedAdd(headBytes, total), chunkBytes);
    const ContainerHead container = ContainerHeadFor(fileSize, total, format.BlockAlign);
    std::vector<uint8_t> bytes = container.Bytes;
    AppendChunk(bytes, "fmt ", head.Fmt);
    if (!head.Fact.empty())
        AppendChunk(bytes, "fact", head.Fact);
    if (!head.Bext.empty())
        AppendChunk(bytes, "bext", head.Bext);
    if (!head.Ixml.empty())
        AppendChunk(bytes, "iXML", head.Ixml);
    if (head.PadBytes >= 8)
        AppendChunk(bytes, "JUNK", std::vector<uint8_t>(head.PadBytes - 8, 0));
    AppendId(bytes, "data");
    AppendU32(bytes, container.DataSizeField);
    OutFile->SetPositionLimit(static_cast<uint64_t>(std::numeric_limits<off_t>::max()));
    OutFile->WriteBlock(bytes.data(), RangeChecked<uint32_t>(bytes.size()));

    OutFile->Header = format;
    OutFile->Header.RiffSize = static_cast<uint32_t>(std::min<uint64_t>(fileSize - 8, UINT32_MAX));
    OutFile->Header.DataSize = container.DataSizeField;
    OutFile->Header.FmtSize = RangeChecked<uint32_t>(head.Fmt.size());
    FrameBytes = FrameBytesOf(OutFile->Header);
    AudioStart = headBytes;
    MayBeRf64 = true;
    BlockAlign = format.BlockAlign;
    SilenceByte = format.BitsPerSample == 8 ? 0x80 : 0; // unsigned 8-bit samples rest at 128
}

void JoinEngine::WriteHeader(const std::string& firstFileName, uint32_t total,
                             uint32_t chunkBytes) {
    const JoinSource first(firstFileName);
    WriteHeader(first.Header(), total, chunkBytes);
}

void JoinEngine::AppendFile(const std::string& fileName) {
    JoinSource source(fileName);
    AppendFile(source);
}

void JoinEngine::AppendFile(JoinSource& source) {
    if (StopRequested())
        RaiseCancel();
    WaveFile& inFile = source.File;
    const WaveHeader& header = source.Header();
    // Positioned there by its header check already, its first audio bytes buffered.
    if (inFile.Position() != source.DataStart)
        inFile.Seek(source.DataStart);
    SetJoiningCaption(source.FileName());
    Position = 0;
    Progress.SetRange(AboutFile(source.FileName(), [&] {
        return RangeChecked<int32_t>(CheckedDiv<uint64_t>(source.DataBytes(), header.BytesPerSec) /
                                     2);
    }));

    CopyAudio(inFile, WholeFrameBytes(source.DataBytes(), FrameBytes));
}

void JoinEngine::AppendRange(JoinSource& source, uint64_t from, uint64_t bytes) {
    if (StopRequested())
        RaiseCancel();
    WaveFile& inFile = source.File;
    const uint64_t start = CheckedAdd<uint64_t>(source.DataStart, from);
    if (inFile.Position() != start)
        inFile.SeekFar(start);
    Position = 0;
    Progress.SetRange(AboutFile(source.FileName(), [&] {
        return RangeChecked<int32_t>(CheckedDiv<uint64_t>(bytes, source.Header().BytesPerSec) / 2);
    }));
    CopyAudio(inFile, bytes);
}

void JoinEngine::CopyAudio(WaveFile& inFile, uint64_t bytes) {
    // One progress step after every BytesPerSec words (2 x BytesPerSec bytes), as a word-by-word
    // copy would make them. The bytes move in runs that may pass several steps, since the kernel
    // copies one large run much faster than many small ones; a cancel cuts the output back to
    // the last step made, so the file is the same as if nothing had run ahead. The copy counts
    // bytes, so that a frame of an odd size (8-bit mono, 24-bit) is copied whole.
    const uint64_t bytesPerStep = uint64_t{OutFile->Header.BytesPerSec} * 2;
    const uint64_t outStart = OutFile->Position();
    const auto cutBackTo = [&](uint64_t stepped) {
        CutBackTo(outStart + stepped);
    };
    uint64_t stepped = 0; // bytes covered by the steps made
    for (uint64_t copied = 0; copied < bytes;) {
        auto run = static_cast<uint32_t>(std::min<uint64_t>(
            {bytes - copied, std::max<uint64_t>(RunBytes, 2), uint64_t{UINT32_MAX} - 1}));
        // A run ends on an alignment multiple of the output, so that the kernel copies of the
        // runs after it start on one (a long run) and a clone takes every whole block (any run);
        // shortened by less than half, it still measures the speed for the next.
        const uint32_t align = run >= 2 * DataFile::CopyAlignBytes ? DataFile::CopyAlignBytes
                                                                   : DataFile::BlockAlignBytes;
        if (run >= 2 * align && copied + run < bytes)
            run -= static_cast<uint32_t>((OutFile->Position() + run) % align);
        const auto began = std::chrono::steady_clock::now();
        OutFile->CopyFrom(inFile, run);
        RunBytes = NextRunBytes(run, std::chrono::steady_clock::now() - began);
        copied += run;
        for (; bytesPerStep != 0 && stepped + bytesPerStep <= copied; stepped += bytesPerStep) {
            try {
                StepProgress();
            } catch (const JoinCancelled&) {
                cutBackTo(stepped + bytesPerStep);
                throw;
            }
            // From here a cancel keeps audio: the output may replace the file of its name.
            PlaceOutFile();
        }
        if (StopRequested() && copied < bytes) {
            cutBackTo(stepped);
            RaiseCancel();
        }
    }
    if (bytes > 0)
        PlaceOutFile();
}

void JoinEngine::WriteSilence(int32_t seconds) {
    const int64_t bytes = CheckRange(CheckedMul<int64_t>(seconds, OutFile->Header.BytesPerSec), 0,
                                     int64_t{UINT32_MAX});
    // Whole frames, so that the next source starts on one.
    auto left = static_cast<uint32_t>(WholeFrameBytes(static_cast<uint64_t>(bytes), FrameBytes));
    const uint64_t start = OutFile->Position();
    std::array<uint8_t, 8192> silence{};
    silence.fill(SilenceByte);
    while (left > 0) {
        if (StopRequested()) {
            CutBackTo(start);
            RaiseCancel();
        }
        const uint32_t n = std::min<uint32_t>(left, silence.size());
        OutFile->WriteBlock(silence.data(), n);
        left -= n;
    }
}

void JoinEngine::AppendChunks(const std::vector<uint8_t>& chunks) {
    OutFile->Flush(); // the audio first: a failure there is the audio's own
    const uint64_t audioEnd = OutFile->Position();
    try {
        OutFile->WriteBlock(chunks.data(), RangeChecked<uint32_t>(chunks.size()));
        OutFile->Flush();
    } catch (...) {
        // What reached the file of the chunks goes again, and so do the bytes still pending (a
        // flush would only fail once more), so that the join's ending finds nothing but audio
        // after the header. The file stays open for that ending's repair.
        UniqueFd fd = OutFile->TakeDescriptor();
        if (::ftruncate(fd.Get(), static_cast<off_t>(audioEnd)) != 0) {
            // Best effort, as the ending's own repair.
        }
        OutFile->AdoptForWrite(std::move(fd), OutFile->FileName());
        throw;
    }
}

void JoinEngine::CutBackTo(uint64_t position) {
    if (!OutFile->Sequential())
        OutFile->Truncate(position);
}

void JoinEngine::CloseFile() {
    if (!OutFile)
        return;
    // Written whole before it takes the name; a failure leaves it to AbandonOutFile.
    OutFile->Flush();
    PlaceOutFile();
    // Everything is written, so the header is right: a failing close (a delayed write error)
    // still reaches the caller, with nothing left to repair.
    const std::unique_ptr<WaveFile> file = std::move(OutFile);
    OutFileName.clear();
    Claim.Release();
    file->Close();
}

UniqueFd JoinEngine::ReleaseOutFile() noexcept {
    if (!OutFile)
        return {};
    try {
        OutFile->Flush();
    } catch (...) {
        // The join has already failed; its own error is the one to report. What did not reach
        // the file is dropped.
    }
    UniqueFd fd = OutFile->TakeDescriptor();
    OutFile.reset();
    return fd;
}

void JoinEngine::SyncOutFile() {
    OutFile->Sync();
    // A hidden name need not survive a power cut: only the one it is placed under.
    if (!FolderSynced && TempFileName.empty()) {
        SyncFolderOf(OutFileName);
        FolderSynced = true;
    }
}

void JoinEngine::SecureOutFile() {
    PlaceOutFile();
    OutFile->Sync();
    const int folderFailure = TrySyncFolderOf(OutFileName);
    // Checked after the folder's sync, which a rename meanwhile would make void; a folder that
    // is gone fails to sync because the output went with it.
    FileStamp named;
    if (!StampOfPath(OutFileName, named) || !named.SameFile(OutFile->Stamp()))
        throw WaveError(OutputGoneMessage(OutFile->FileName()));
    if (folderFailure != 0)
        SyncFolderOf(OutFileName); // raises the failure as it stands
    FolderSynced = true;
}

void JoinEngine::AbandonOutFile() noexcept {
    const std::string temp = std::exchange(TempFileName, {});
    OutFileName.clear();
    const UniqueFd fd = ReleaseOutFile();
    if (fd.Valid()) {
        struct stat own {};
        struct stat named {};
        if (temp.empty())
            RewriteHeaderSizes(fd, {FrameBytes, AudioStart, MayBeRf64, BlockAlign});
        else if (::fstat(fd.Get(), &own) == 0 && ::stat(temp.c_str(), &named) == 0 &&
                 own.st_dev == named.st_dev && own.st_ino == named.st_ino)
            ::unlink(temp.c_str()); // never placed: the file of its name stays as it was
    }
    Claim.Release();
}

void JoinEngine::StepProgress() {
    Progress.SetPosition(++Position);
    if (StopRequested())
        RaiseCancel();
}

void JoinEngine::RaiseCancel() {
    throw JoinCancelled(Translated("Copying Cancelled"));
}

void JoinEngine::SetJoiningCaption(const std::string& fileName) {
    Progress.SetCaption(FillIn(Translated("Joining %1..."), {ShortFileName(fileName)}));
}
