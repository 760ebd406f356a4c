#include "join/SaveRules.h"

#include "join/CueSheet.h"
#include "join/TrackMarkers.h"
#include "platform/Checked.h"
#include "platform/PosixFile.h"
#include "settings/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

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

// Whole frames, as the silence is written.
uint64_t GapBytes(int32_t gapLength, uint32_t bytesPerSec, uint32_t frameBytes) {
    return WholeFrameBytes(CheckedMul<uint64_t>(RangeChecked<uint64_t>(gapLength), bytesPerSec),
                           frameBytes);
}

uint64_t TrackBytes(const TTrackList& tracks, int index, uint32_t frameBytes) {
    return WholeFrameBytes(RangeChecked<uint64_t>(tracks.Entries[static_cast<size_t>(index)].Size),
                           frameBytes);
}

// The folder the output goes into, as an absolute path, for its drive.
std::string OutputDriveOf(const std::string& outputName) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(outputName, error);
    return MountPointOf(error ? outputName : absolute.string());
}

using TSources = std::vector<std::unique_ptr<TJoinSource>>;

// Every source opened and its header checked, each kept open for its copy. A source that can no
// longer be opened says so; one whose header is now refused, or whose data size or format
// differs from what the list was opened with, has changed since then: the header in the output
// would not match what is copied.
TSources OpenSources(const TTrackList& tracks, const TSaveJob& job) {
    TSources sources;
    int32_t channels = job.RefChannels;
    int32_t sampleRate = job.RefSampleRate;
    for (int i = 0; i < tracks.Count; ++i) {
        const std::string title = TitleOf(tracks, i);
        std::unique_ptr<TJoinSource> source;
        try {
            source = std::make_unique<TJoinSource>(title);
        } catch (const EWaveError&) {
            throw EWaveError(ChangedSourceMessage(title));
        } catch (const ERangeError&) {
            throw EWaveError(ChangedSourceMessage(title));
        }
        const TWaveHeader& h = source->Header();
        if (i == 0 && channels == 0 && sampleRate == 0) {
            channels = h.Channels;
            sampleRate = RangeChecked<int32_t>(h.SampleRate);
        }
        if (std::cmp_not_equal(h.DataSize, tracks.Entries[static_cast<size_t>(i)].Size) ||
            std::cmp_not_equal(h.Channels, channels) ||
            std::cmp_not_equal(h.SampleRate, sampleRate))
            throw EWaveError(ChangedSourceMessage(title));
        sources.push_back(std::move(source));
    }
    return sources;
}

// What a save writes besides the audio, worked out in full before anything is written.
struct TTrackOutputs {
    std::vector<uint8_t> Chunks; // the track markers after the data chunk
    std::string CueSheet;
};

TTrackOutputs PlanTrackOutputs(const TTrackList& tracks, const TSaveJob& job,
                               const TWaveHeader& format, uint64_t dataLength) {
    TTrackOutputs outputs;
    if (!job.TrackMarkers && job.CueSheetName.empty())
        return outputs;
    if (!job.CueSheetName.empty() &&
        (UserFileName(job.CueSheetName) == UserFileName(job.OutputName) ||
         SameFile(job.CueSheetName, job.OutputName)))
        throw EWaveError("The CUE sheet cannot be the joined file itself.");
    if (!job.CueSheetName.empty())
        CheckOutputNotASource(job.CueSheetName, tracks);
    const std::vector<TTrackSpan> layout =
        TrackLayout(tracks, GapBytes(job.GapLength, format.BytesPerSec, FrameBytesOf(format)),
                    RangeChecked<uint16_t>(FrameBytesOf(format)));
    if (job.TrackMarkers)
        outputs.Chunks = TrackMarkerChunks(layout, dataLength);
    if (!job.CueSheetName.empty())
        outputs.CueSheet = CueSheetText(job.OutputName, layout, format.SampleRate);
    return outputs;
}

} // namespace

std::string KeptSourceMessage(const TKeptSource& kept) {
    switch (kept.Reason) {
    case TKeptSource::TReason::HoldsLess:
        return kept.Name + " was not deleted: it holds less audio than its header declares.";
    case TKeptSource::TReason::Changed:
        return kept.Name + " was not deleted: it changed while it was being joined.";
    case TKeptSource::TReason::HoldsMore:
        break;
    }
    return kept.Name + " was not deleted: it holds more audio than its header declares.";
}

std::string KeptSourcesText(const TSaveReport& report) {
    std::string text;
    for (const TKeptSource& kept : report.KeptSources)
        text += (text.empty() ? "" : "\n") + KeptSourceMessage(kept);
    return text;
}

std::string ChangedSourceMessage(const std::string& name) {
    return name + " has changed since it was opened. Open it again.";
}

uint64_t OutputDataLength(const TTrackList& tracks, int32_t gapLength, uint32_t bytesPerSec,
                          uint32_t frameBytes) {
    uint64_t total = 0;
    for (int i = 0; i < tracks.Count; ++i)
        total = CheckedAdd(total, TrackBytes(tracks, i, frameBytes));
    if (tracks.Count > 1) {
        const uint64_t gaps = CheckedMul<uint64_t>(RangeChecked<uint64_t>(tracks.Count - 1),
                                                   GapBytes(gapLength, bytesPerSec, frameBytes));
        total = CheckedAdd(total, gaps);
    }
    return total;
}

bool WithinSize(uint64_t dataLength, uint64_t limit) {
    return limit >= WaveHeaderSize && dataLength <= limit - WaveHeaderSize;
}

uint64_t DeletingSpaceNeeded(const TTrackList& tracks, int32_t gapLength, uint32_t bytesPerSec,
                             uint32_t frameBytes) {
    uint64_t largest = 0;
    for (int i = 0; i < tracks.Count; ++i)
        largest = std::max(largest, TrackBytes(tracks, i, frameBytes));
    return CheckedAdd(largest, GapBytes(gapLength, bytesPerSec, frameBytes));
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

void DeleteSourceFile(TJoinEngine& engine, const TTrackList& tracks, int index, TJoinSource& source,
                      bool deleteFiles, std::vector<TKeptSource>* kept) {
    if (!deleteFiles)
        return;
    const std::string title = TitleOf(tracks, index);
    const std::string name = Trimmed(title);
    for (int later = index + 1; later < tracks.Count; ++later) {
        const std::string other = TitleOf(tracks, later);
        if (Trimmed(other) == name || SameFile(other, title))
            return; // it will be read again
    }
    using TReason = TKeptSource::TReason;
    const auto keep = [&](TReason reason) {
        if (kept)
            kept->push_back({title, reason});
    };
    // What was joined is what stood there when it was checked; anything else is all there is
    // of what it holds now.
    if (!source.StoodStill())
        return keep(TReason::Changed);
    switch (source.Tail()) {
    case TSourceTail::HoldsLess:
        return keep(TReason::HoldsLess); // zeros were joined for what it lacks
    case TSourceTail::HoldsMore:
        return keep(TReason::HoldsMore); // audio past its declared data was not joined
    case TSourceTail::Whole:
        break;
    }
    // The source goes only once its audio is safely in the output.
    engine.SyncOutFile();
    // The sync may take long: the name must still name the very file that was joined.
    if (!source.StoodStill())
        return keep(TReason::Changed);
    // The file that was read, blanks and all: the trimmed name may be another file.
    ::unlink(title.c_str());
}

void SaveTracks(TJoinEngine& engine, const TTrackList& tracks, const TSaveJob& job,
                TSaveReport* report) {
    CheckRange(tracks.Count, 1, TTrackList::MaxTracks);
    TSources sources = OpenSources(tracks, job);
    const TWaveHeader format = sources.front()->Header();
    const uint32_t bytesPerSec = format.BytesPerSec;
    const uint32_t frameBytes = FrameBytesOf(format);

    // Every refusal comes before the output is created, so a refused save neither leaves a
    // header-only file nor truncates a file the user chose to overwrite.
    CheckOutputNotASource(job.OutputName, tracks);
    const uint64_t dataLength = OutputDataLength(tracks, job.GapLength, bytesPerSec, frameBytes);
    if (!WithinSize(dataLength, MaxJoinedFileSize))
        throw EWaveError("The total WAV file size cannot be larger than 2Gb.");
    const TTrackOutputs outputs = PlanTrackOutputs(tracks, job, format, dataLength);
    if (!WithinSize(CheckedAdd<uint64_t>(dataLength, outputs.Chunks.size()), MaxJoinedFileSize))
        throw EWaveError("The total WAV file size cannot be larger than 2Gb.");
    const std::string outputDrive = OutputDriveOf(job.OutputName);
    // Sources deleted as they are joined make room on the output's drive as the join goes.
    const bool makesRoom = job.DeleteFiles && outputDrive == job.LastFileDrive;
    const uint64_t needed = CheckedAdd<uint64_t>(
        makesRoom ? DeletingSpaceNeeded(tracks, job.GapLength, bytesPerSec, frameBytes)
                  : dataLength,
        outputs.Chunks.size());
    if (!EnoughDiskSpace(needed, FreeSpaceOf(outputDrive)))
        throw EWaveError("There is not enough free disk space to save the file.");

    engine.CreateOutFile(job.OutputName);
    try {
        engine.WriteHeader(format, static_cast<uint32_t>(dataLength),
                           static_cast<uint32_t>(outputs.Chunks.size()));
        // The whole output's room at once, unless only the deleted sources will make it.
        if (!makesRoom)
            engine.PreallocateOutFile(WaveHeaderSize + dataLength + outputs.Chunks.size());
        for (int i = 0; i < tracks.Count; ++i) {
            TJoinSource& source = *sources[static_cast<size_t>(i)];
            if (!source.Unchanged())
                throw EWaveError(ChangedSourceMessage(source.FileName()));
            if (i > 0 && job.GapLength != 0)
                engine.WriteSilence(job.GapLength);
            engine.AppendFile(source);
            DeleteSourceFile(engine, tracks, i, source, job.DeleteFiles,
                             report ? &report->KeptSources : nullptr);
            // Closed once done with, so that a deleted source gives its room back now.
            sources[static_cast<size_t>(i)].reset();
        }
        // Only a join that got this far carries markers.
        if (!outputs.Chunks.empty())
            engine.AppendChunks(outputs.Chunks);
        engine.CloseFile();
    } catch (...) {
        engine.AbandonOutFile();
        throw;
    }
    if (!job.CueSheetName.empty())
        WriteCueSheet(job.CueSheetName, outputs.CueSheet);
}
