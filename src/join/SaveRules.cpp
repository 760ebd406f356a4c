#include "join/SaveRules.h"

#include "platform/Checked.h"
#include "settings/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace {

FreeSpaceHook& Hook() {
    static FreeSpaceHook hook;
    return hook;
}

// The title without leading and trailing blanks and control characters.
std::string Trimmed(const std::string& text) {
    const auto isBlank = [](char c) {
        return static_cast<unsigned char>(c) <= ' ';
    };
    const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

std::string TitleOf(const TTrackList& tracks, int index) {
    return tracks.Entries[static_cast<size_t>(CheckRange(index, 0, TTrackList::MaxTracks - 1))]
        .Title.Str();
}

// Whole words, as the silence is written.
uint64_t GapBytes(int32_t gapLength, uint32_t bytesPerSec) {
    return CheckedMul<uint64_t>(RangeChecked<uint64_t>(gapLength), bytesPerSec) & ~uint64_t{1};
}

// The folder the output goes into, as an absolute path, for its drive.
std::string OutputDriveOf(const std::string& outputName) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(outputName, error);
    return MountPointOf(error ? outputName : absolute.string());
}

TWaveHeader ReadHeaderOf(const std::string& fileName) {
    TWaveFile file;
    file.OpenForRead(fileName);
    ReadWaveHeader(file);
    file.Close();
    return file.Header;
}

} // namespace

uint64_t OutputDataLength(const TTrackList& tracks, int32_t gapLength, uint32_t bytesPerSec) {
    uint64_t total = 0;
    for (int i = 0; i < tracks.Count; ++i) {
        const int32_t size = tracks.Entries[static_cast<size_t>(i)].Size;
        total = CheckedAdd<uint64_t>(total, RangeChecked<uint64_t>(size) & ~uint64_t{1});
    }
    if (tracks.Count > 1) {
        const uint64_t gaps = CheckedMul<uint64_t>(RangeChecked<uint64_t>(tracks.Count - 1),
                                                   GapBytes(gapLength, bytesPerSec));
        total = CheckedAdd(total, gaps);
    }
    return total;
}

bool WithinSize(uint64_t dataLength, uint64_t limit) {
    return limit >= WaveHeaderSize && dataLength <= limit - WaveHeaderSize;
}

uint64_t DeletingSpaceNeeded(const TTrackList& tracks, int32_t gapLength, uint32_t bytesPerSec) {
    uint64_t largest = 0;
    for (int i = 0; i < tracks.Count; ++i)
        largest =
            std::max(largest, RangeChecked<uint64_t>(tracks.Entries[static_cast<size_t>(i)].Size));
    return CheckedAdd(largest, GapBytes(gapLength, bytesPerSec));
}

bool EnoughDiskSpace(uint64_t needed, int64_t freeSpace) {
    return RangeChecked<int64_t>(needed) < CheckedSub(freeSpace, FreeSpaceReserve);
}

void SetFreeSpaceHook(FreeSpaceHook hook) {
    Hook() = std::move(hook);
}

int64_t FreeSpaceOf(const std::string& drive) {
    if (Hook())
        return Hook()(drive);
    TPath path;
    path.Drive = drive;
    return path.FreeSpace();
}

void CheckOutputNotASource(const std::string& outputName, const TTrackList& tracks) {
    for (int i = 0; i < tracks.Count; ++i) {
        if (SameFile(outputName, TitleOf(tracks, i)))
            throw EWaveError("The output file cannot be one of the tracks being joined.");
    }
}

void DeleteSourceFile(TJoinEngine& engine, const TTrackList& tracks, int index, bool deleteFiles) {
    if (!deleteFiles)
        return;
    const std::string title = TitleOf(tracks, index);
    const std::string name = Trimmed(title);
    for (int later = index + 1; later < tracks.Count; ++later) {
        const std::string other = TitleOf(tracks, later);
        if (Trimmed(other) == name || SameFile(other, title))
            return; // it will be read again
    }
    // The source goes only once its audio is safely in the output.
    engine.SyncOutFile();
    // The file that was read, blanks and all: the trimmed name may be another file.
    ::unlink(title.c_str());
}

void SaveTracks(TJoinEngine& engine, const TTrackList& tracks, const TSaveJob& job) {
    CheckRange(tracks.Count, 1, TTrackList::MaxTracks);
    const std::string first = TitleOf(tracks, 0);
    const uint32_t bytesPerSec = ReadHeaderOf(first).BytesPerSec;

    // Every refusal comes before the output is created, so a refused save neither leaves a
    // header-only file nor truncates a file the user chose to overwrite.
    CheckOutputNotASource(job.OutputName, tracks);
    const uint64_t dataLength = OutputDataLength(tracks, job.GapLength, bytesPerSec);
    if (!WithinSize(dataLength, MaxJoinedFileSize))
        throw EWaveError("The total WAV file size cannot be larger than 2Gb.");
    const std::string outputDrive = OutputDriveOf(job.OutputName);
    const uint64_t needed = job.DeleteFiles && outputDrive == job.LastFileDrive
                                ? DeletingSpaceNeeded(tracks, job.GapLength, bytesPerSec)
                                : dataLength;
    if (!EnoughDiskSpace(needed, FreeSpaceOf(outputDrive)))
        throw EWaveError("There is not enough free disk space to save the file.");

    engine.CreateOutFile(job.OutputName);
    try {
        engine.WriteHeader(first, static_cast<uint32_t>(dataLength));
        for (int i = 0; i < tracks.Count; ++i) {
            if (i > 0 && job.GapLength != 0)
                engine.WriteSilence(job.GapLength);
            engine.AppendFile(TitleOf(tracks, i));
            DeleteSourceFile(engine, tracks, i, job.DeleteFiles);
        }
        engine.CloseFile();
    } catch (...) {
        engine.AbandonOutFile();
        throw;
    }
}
