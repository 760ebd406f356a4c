#include "join/SaveRules.h"

#include "join/CueSheet.h"
#include "join/OpenWave.h"
#include "join/TrackMarkers.h"
#include "platform/Checked.h"
#include "platform/FileUtils.h"
#include "platform/PosixFile.h"
#include "platform/SafeFile.h"
#include "platform/Translation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>

namespace {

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

std::string TitleOf(const TrackList& tracks, int index) {
    return tracks.At(index).Title;
}

// A file by its identity on disk.
struct FileKey {
    dev_t Device = 0;
    ino_t Inode = 0;
    bool operator==(const FileKey&) const = default;
};

struct FileKeyHash {
    size_t operator()(const FileKey& key) const {
        return std::hash<uint64_t>{}(static_cast<uint64_t>(key.Device) * 0x9E3779B97F4A7C15ull ^
                                     static_cast<uint64_t>(key.Inode));
    }
};

// Whole frames, as the silence is written.
uint64_t GapBytes(int32_t gapLength, uint32_t bytesPerSec, uint32_t frameBytes) {
    return WholeFrameBytes(CheckedMul<uint64_t>(RangeChecked<uint64_t>(gapLength), bytesPerSec),
                           frameBytes);
}

uint64_t TrackBytes(const TrackList& tracks, int index, uint32_t frameBytes) {
    return WholeFrameBytes(RangeChecked<uint64_t>(tracks.At(index).Size), frameBytes);
}

// The folder the output goes into (where its symlinks lead), as an absolute path, for its drive.
std::string OutputDriveOf(const std::string& outputName) {
    const std::string target = FollowLinks(outputName);
    std::error_code error;
    const auto absolute = std::filesystem::absolute(target, error);
    return MountPointOf(error ? target : absolute.string());
}

// A directory entry: its folder (by device and inode, so that any path to the folder is the
// same) and its name there. Unknown when the folder cannot be found.
struct Place {
    bool Known = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    std::string Name;

    bool operator==(const Place& other) const {
        return Known && other.Known && Device == other.Device && Inode == other.Inode &&
               Name == other.Name;
    }
};

Place PlaceOf(const std::string& path) {
    const std::filesystem::path full(UserFileName(path));
    Place place;
    struct stat folder {};
    if (::stat(full.parent_path().c_str(), &folder) != 0)
        return place;
    place = {true, folder.st_dev, folder.st_ino, full.filename().string()};
    return place;
}

// The device of the file system the output is written to: its folder's, symlinks followed.
bool OutputDevice(const std::string& outputName, dev_t& device) {
    const std::filesystem::path target(UserFileName(FollowLinks(outputName)));
    struct stat folder {};
    if (::stat(target.parent_path().c_str(), &folder) != 0)
        return false;
    device = folder.st_dev;
    return true;
}

// Whether deleting track `index` once it is joined gives room back on the output's device:
// it is deleted there (its last use), lies on that device and has no other name (a file with
// more links keeps its blocks).
std::vector<bool> TracksFreeingRoom(const TrackList& tracks, const std::string& outputName,
                                    const std::vector<bool>& readAgain, const JoinEngine& engine) {
    std::vector<bool> frees(static_cast<size_t>(tracks.Count()), false);
    dev_t device = 0;
    if (!OutputDevice(outputName, device))
        return frees;
    for (int i = 0; i < tracks.Count(); ++i) {
        engine.CheckStop();
        struct stat st {};
        frees[static_cast<size_t>(i)] = !readAgain[static_cast<size_t>(i)] &&
                                        ::stat(TitleOf(tracks, i).c_str(), &st) == 0 &&
                                        st.st_dev == device && st.st_nlink == 1;
    }
    return frees;
}

using Sources = std::vector<std::unique_ptr<JoinSource>>;

// Every source opened and its header checked, each kept open for its copy. A source that can no
// longer be opened says so; one whose header is now refused, or whose data size or format
// differs from what the list was opened with, has changed since then: the header in the output
// would not match what is copied.
Sources OpenSources(const TrackList& tracks, const SaveJob& job, const JoinEngine& engine) {
    Sources sources;
    // The list's format is its first track's; a list made without one takes its first source's.
    WaveFormat listed = tracks.Format();
    for (int i = 0; i < tracks.Count(); ++i) {
        engine.CheckStop();
        const std::string title = TitleOf(tracks, i);
        std::unique_ptr<JoinSource> source;
        try {
            source = std::make_unique<JoinSource>(title, job.Formats);
        } catch (const WaveError&) {
            throw WaveError(ChangedSourceMessage(title));
        } catch (const OutOfRangeError&) {
            throw WaveError(ChangedSourceMessage(title));
        }
        // Plain PCM compares as it always did, channels and rate.
        const WaveFormat& format = source->Info().Format;
        if (i == 0 && listed == WaveFormat{})
            listed = format;
        if (std::cmp_not_equal(source->DataBytes(), tracks.At(i).Size) ||
            format.Channels != listed.Channels || format.SampleRate != listed.SampleRate ||
            (job.Formats.MatchesWholeFormat() &&
             (format.Kind != listed.Kind || format.Bits != listed.Bits)))
            throw WaveError(ChangedSourceMessage(title));
        sources.push_back(std::move(source));
    }
    return sources;
}

// What a save writes besides the audio, worked out in full before anything is written.
struct TrackOutputs {
    // With every format joined: what the header carries of the first source.
    JoinedHead Head;
    uint64_t HeadBytes = WaveHeaderSize;
    std::vector<uint8_t> Chunks; // the markers after the data chunk
    std::string CueSheet;
    // The sources whose own markers were capped.
    std::vector<std::string> MarkersCapped;
};

TrackOutputs PlanTrackOutputs(const TrackList& tracks, const SaveJob& job, const WaveHeader& format,
                              uint64_t dataLength, Sources& sources, const JoinEngine& engine) {
    TrackOutputs outputs;
    const bool carried = job.Formats.Header() == JoinedHeader::Carried;
    if (carried) {
        DataFileSource first = sources.front()->Bytes();
        outputs.Head = ReadJoinedHead(first, sources.front()->Info());
        outputs.Head.Fact =
            FactBody(sources.front()->Info().Format, dataLength / FrameBytesOf(format));
        // The first source's audio at its place within a block, so that it can be cloned. A pipe
        // gets the same header, so that it carries the very bytes a file would.
        outputs.Head.PadBytes = AlignPadBytes(JoinEngine::JoinedHeadBytes(outputs.Head),
                                              sources.front()->Info().DataOffset,
                                              FileSystemBlockBytes(OutputDriveOf(job.OutputName)));
        outputs.HeadBytes = JoinEngine::JoinedHeadBytes(outputs.Head);
    }
    if (!job.TrackMarkers && job.CueSheetName.empty() && !carried)
        return outputs;
    if (!job.CueSheetName.empty()) {
        if (tracks.Count() > MaxCueSheetTracks)
            throw WaveError(Translated("A CUE sheet holds at most 99 tracks."));
        CheckCueSheetPlace(job.CueSheetName, job.OutputName, tracks);
        CheckCueSheetCanName(job.OutputName);
    }
    const std::vector<TrackSpan> layout =
        TrackLayout(tracks, GapBytes(job.GapLength, format.BytesPerSec, FrameBytesOf(format)),
                    RangeChecked<uint16_t>(FrameBytesOf(format)));
    if (carried) {
        std::vector<SourceMarkers> markers;
        for (const std::unique_ptr<JoinSource>& source : sources) {
            engine.CheckStop();
            DataFileSource bytes = source->Bytes();
            markers.push_back(ReadSourceMarkers(bytes, source->Info()));
            if (markers.back().Capped)
                outputs.MarkersCapped.push_back(source->FileName());
        }
        outputs.Chunks = JoinedMarkerChunks(layout, job.TrackMarkers, markers, dataLength);
    } else if (job.TrackMarkers) {
        outputs.Chunks = TrackMarkerChunks(layout, dataLength);
    }
    if (!job.CueSheetName.empty())
        outputs.CueSheet = CueSheetText(job.OutputName, layout, format.SampleRate);
    return outputs;
}

} // namespace

const char* const StreamDeleteMessage =
    "The sources cannot be deleted when the joined file goes to a pipe or a device.";

std::string KeptSourceMessage(const KeptSource& kept) {
    switch (kept.Reason) {
    case KeptSource::Cause::HoldsLess:
        return FillIn(
            Translated("%1 was not deleted: it holds less audio than its header declares."),
            {kept.Name});
    case KeptSource::Cause::Changed:
        return FillIn(Translated("%1 was not deleted: it changed while it was being joined."),
                      {kept.Name});
    case KeptSource::Cause::Undeletable:
        return FillIn(Translated("%1 could not be deleted: %2."), {kept.Name, kept.SystemReason});
    case KeptSource::Cause::HoldsMore:
        break;
    }
    return FillIn(Translated("%1 was not deleted: it holds more audio than its header declares."),
                  {kept.Name});
}

std::string HoldsMoreMessage(const std::string& name) {
    return FillIn(
        Translated("%1 holds more audio than its header declares: only the declared audio "
                   "was joined."),
        {name});
}

std::string CutShortMessage(const std::string& name) {
    return FillIn(Translated("%1 is shorter than its header says: the audio it holds was joined."),
                  {name});
}

bool SaveReport::HasFailures() const {
    return std::any_of(KeptSources.begin(), KeptSources.end(), [](const KeptSource& kept) {
        return kept.Reason == KeptSource::Cause::Undeletable;
    });
}

std::vector<std::string> ReportLines(const SaveReport& report) {
    std::vector<std::string> lines;
    for (const KeptSource& kept : report.KeptSources)
        lines.push_back(KeptSourceMessage(kept));
    for (const std::string& name : report.HoldsMore) {
        // A source kept for it says so already.
        const KeptSource kept{name, KeptSource::Cause::HoldsMore, {}};
        if (std::find(report.KeptSources.begin(), report.KeptSources.end(), kept) ==
            report.KeptSources.end())
            lines.push_back(HoldsMoreMessage(name));
    }
    for (const std::string& name : report.CutShort)
        lines.push_back(CutShortMessage(name));
    for (const std::string& name : report.MarkersCapped)
        lines.push_back(name + " has more than " + std::to_string(MaxCarriedMarkers) +
                        " markers: only the first " + std::to_string(MaxCarriedMarkers) +
                        " were carried.");
    return lines;
}

std::string KeptSourcesText(const SaveReport& report) {
    std::string text;
    for (const std::string& line : ReportLines(report))
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

std::string ChangedSourceMessage(const std::string& name) {
    return FillIn(Translated("%1 has changed since it was opened. Open it again."), {name});
}

uint64_t OutputDataLength(const TrackList& tracks, int32_t gapLength, uint32_t bytesPerSec,
                          uint32_t frameBytes) {
    uint64_t total = 0;
    for (int i = 0; i < tracks.Count(); ++i)
        total = CheckedAdd(total, TrackBytes(tracks, i, frameBytes));
    if (tracks.Count() > 1) {
        const uint64_t gaps = CheckedMul<uint64_t>(RangeChecked<uint64_t>(tracks.Count() - 1),
                                                   GapBytes(gapLength, bytesPerSec, frameBytes));
        total = CheckedAdd(total, gaps);
    }
    return total;
}

bool WithinSize(uint64_t dataLength, uint64_t limit) {
    return limit >= WaveHeaderSize && dataLength <= limit - WaveHeaderSize;
}

uint64_t DeletingSpaceNeeded(const TrackList& tracks, int32_t gapLength, uint32_t bytesPerSec,
                             uint32_t frameBytes, const std::vector<bool>& freesRoom) {
    const uint64_t gap = GapBytes(gapLength, bytesPerSec, frameBytes);
    uint64_t largest = 0;
    uint64_t kept = 0;
    for (int i = 0; i < tracks.Count(); ++i) {
        const uint64_t bytes = TrackBytes(tracks, i, frameBytes);
        if (freesRoom.empty() || freesRoom.at(static_cast<size_t>(i)))
            largest = std::max(largest, bytes);
        else
            kept = CheckedAdd(kept, CheckedAdd(bytes, gap));
    }
    return CheckedAdd(kept, CheckedAdd(largest, gap));
}

bool EnoughDiskSpace(uint64_t needed, int64_t freeSpace) {
    return RangeChecked<int64_t>(needed) < CheckedSub(freeSpace, FreeSpaceReserve);
}

int64_t FreeSpaceOf(const DiskAccess& disk, const std::string& drive) {
    if (disk.FreeSpace)
        return disk.FreeSpace(drive);
    FilePath path;
    path.Drive = drive;
    return path.FreeSpace();
}

void CheckOutputNotASource(const std::string& outputName, const TrackList& tracks) {
    for (int i = 0; i < tracks.Count(); ++i) {
        if (SameFile(outputName, TitleOf(tracks, i)))
            throw WaveError(
                Translated("The output file cannot be one of the tracks being joined."));
    }
}

void CheckCueSheetPlace(const std::string& cueName, const std::string& outputName,
                        const TrackList& tracks) {
    // The sheet replaces what is at its own path; the joined file goes where the output's
    // symlinks lead. Either way round the two must not meet.
    const Place output = PlaceOf(FollowLinks(outputName));
    if (UserFileName(cueName) == UserFileName(outputName) || PlaceOf(cueName) == output ||
        PlaceOf(FollowLinks(cueName)) == output || SameFile(cueName, outputName))
        throw WaveError(Translated("The CUE sheet cannot be the joined file itself."));
    CheckOutputNotASource(cueName, tracks);
}

std::vector<bool> ReadAgainLater(const TrackList& tracks, const Sources& sources) {
    std::vector<bool> again(static_cast<size_t>(tracks.Count()), false);
    std::unordered_set<std::string> names;
    std::unordered_set<FileKey, FileKeyHash> files;
    for (int i = tracks.Count() - 1; i >= 0; --i) {
        const FileStamp& stamp = sources.at(static_cast<size_t>(i))->CheckedStamp();
        const bool nameSeen = !names.insert(Trimmed(TitleOf(tracks, i))).second;
        const bool fileSeen = !files.insert({stamp.Device, stamp.Inode}).second;
        again[static_cast<size_t>(i)] = nameSeen || fileSeen;
    }
    return again;
}

void DeleteSourceFile(JoinEngine& engine, const TrackList& tracks, int index, JoinSource& source,
                      bool deleteFiles, bool readAgainLater, std::vector<KeptSource>* kept) {
    if (!deleteFiles || readAgainLater)
        return;
    const std::string title = TitleOf(tracks, index);
    using Cause = KeptSource::Cause;
    const auto keep = [&](Cause reason, const std::string& why = {}) {
        if (kept)
            kept->push_back({title, reason, why});
    };
    // What was joined is what stood there when it was checked; anything else is all there is
    // of what it holds now.
    if (!source.StoodStill())
        return keep(Cause::Changed);
    // Audio read by another length than the header declares may be judged wrongly.
    if (source.Info().CutShort)
        return keep(Cause::HoldsLess);
    if (source.Info().Recovered)
        return keep(Cause::HoldsMore);
    switch (source.Tail()) {
    case SourceTail::HoldsLess:
        return keep(Cause::HoldsLess); // zeros were joined for what it lacks
    case SourceTail::HoldsMore:
        return keep(Cause::HoldsMore); // audio past its declared data was not joined
    case SourceTail::Whole:
        break;
    }
    // The source goes only once its audio is safely in the output, and that output is still
    // the file the user will find.
    engine.SecureOutFile();
    // The sync may take long: the name must still name the very file that was joined.
    if (!source.StoodStill())
        return keep(Cause::Changed);
    // The file that was read, blanks and all: the trimmed name may be another file.
    if (::unlink(title.c_str()) != 0)
        keep(Cause::Undeletable, SystemErrorText(errno));
}

void SaveTracks(JoinEngine& engine, const TrackList& tracks, const SaveJob& job,
                SaveReport* report) {
    CheckRange(tracks.Count(), 1, TrackList::MaxCapacity);
    // A list filled while every format was joined, saved once that is off again.
    if (tracks.Count() > job.Formats.MaxTracks())
        throw TrackListFullError(job.Formats.MaxTracks());
    Sources sources = OpenSources(tracks, job, engine);
    const WaveHeader format = sources.front()->Header();
    const uint32_t bytesPerSec = format.BytesPerSec;
    const uint32_t frameBytes = FrameBytesOf(format);

    // Every refusal comes before the output is created, so a refused save neither leaves a
    // header-only file nor truncates a file the user chose to overwrite.
    CheckOutputNotASource(job.OutputName, tracks);
    const uint64_t dataLength = OutputDataLength(tracks, job.GapLength, bytesPerSec, frameBytes);
    // With every format joined a file past 4 GiB becomes RF64: no limit but the disk's.
    const std::optional<uint64_t> sizeLimit = job.Formats.MaxJoinedBytes();
    if (sizeLimit && !WithinSize(dataLength, *sizeLimit))
        throw WaveError(Translated("The total WAV file size cannot be larger than 2Gb."));
    const TrackOutputs outputs = PlanTrackOutputs(tracks, job, format, dataLength, sources, engine);
    if (sizeLimit &&
        !WithinSize(CheckedAdd<uint64_t>(dataLength, outputs.Chunks.size()), *sizeLimit))
        throw WaveError(Translated("The total WAV file size cannot be larger than 2Gb."));
    // The whole file: its header (the carried one as written; the 44 bytes of the canonical one
    // are not counted), the audio and the chunks after it.
    const bool carried = job.Formats.Header() == JoinedHeader::Carried;
    const uint64_t besidesAudio =
        CheckedAdd<uint64_t>(carried ? outputs.HeadBytes : 0, outputs.Chunks.size());
    // Nothing on a disk to check, reserve or replace: the bytes go out as they are made.
    struct stat output {};
    const bool stream = job.ToStandardOutput ||
                        (IsSpecialFile(job.OutputName) &&
                         ::stat(job.OutputName.c_str(), &output) == 0 && !S_ISREG(output.st_mode));
    if (stream && job.DeleteFiles)
        throw WaveError(StreamDeleteMessage);
    // Sources deleted as they are joined make room as the join goes, but only those on the
    // output's own file system.
    const std::vector<bool> readAgain = ReadAgainLater(tracks, sources);
    const std::vector<bool> freesRoom =
        job.DeleteFiles ? TracksFreeingRoom(tracks, job.OutputName, readAgain, engine)
                        : std::vector<bool>();
    const bool makesRoom = std::find(freesRoom.begin(), freesRoom.end(), true) != freesRoom.end();
    const uint64_t needed = CheckedAdd<uint64_t>(
        makesRoom ? DeletingSpaceNeeded(tracks, job.GapLength, bytesPerSec, frameBytes, freesRoom)
                  : dataLength,
        besidesAudio);
    if (!stream &&
        !EnoughDiskSpace(needed, FreeSpaceOf(engine.Disk(), OutputDriveOf(job.OutputName))))
        throw WaveError(Translated("There is not enough free disk space to save the file."));

    engine.CheckStop();
    if (job.ToStandardOutput)
        engine.CreateOutStream(STDOUT_FILENO, job.OutputName);
    else
        engine.CreateOutFile(job.OutputName);
    CueSheetFile cueSheet;
    try {
        if (!job.CueSheetName.empty())
            cueSheet.Prepare(job.CueSheetName, outputs.CueSheet);
        if (carried)
            engine.WriteHeader(format, outputs.Head, dataLength, outputs.Chunks.size());
        else
            engine.WriteHeader(format, static_cast<uint32_t>(dataLength),
                               static_cast<uint32_t>(outputs.Chunks.size()));
        // The whole output's room at once, unless only the deleted sources will make it.
        if (!makesRoom && !stream)
            engine.PreallocateOutFile(CheckedAdd(CheckedAdd(outputs.HeadBytes, dataLength),
                                                 uint64_t{outputs.Chunks.size()}));
        // The output takes its name once it holds audio that a cancel keeps (AppendFile).
        for (int i = 0; i < tracks.Count(); ++i) {
            JoinSource& source = *sources[static_cast<size_t>(i)];
            engine.CheckStop();
            if (!source.Unchanged())
                throw WaveError(ChangedSourceMessage(source.FileName()));
            if (i > 0 && job.GapLength != 0)
                engine.WriteSilence(job.GapLength);
            engine.AppendFile(source);
            if (report && source.Info().CutShort)
                report->CutShort.push_back(source.FileName());
            else if (report && source.Tail() == SourceTail::HoldsMore)
                report->HoldsMore.push_back(source.FileName());
            DeleteSourceFile(engine, tracks, i, source, job.DeleteFiles,
                             readAgain[static_cast<size_t>(i)],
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
    if (report)
        report->MarkersCapped = outputs.MarkersCapped;
    if (!job.CueSheetName.empty()) {
        try {
            cueSheet.Commit();
        } catch (Exception& e) {
            e.SetHint(FillIn(Translated("The joined file %1 is complete."),
                             {UserFileName(job.OutputName)}));
            throw;
        }
    }
}
