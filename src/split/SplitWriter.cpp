/*
 * Opens the recording once, reads its header chunks, markers and frame size, and counts the frames
 * it really holds; each planned piece's header, marker chunks and file size are then derived from
 * that state. CheckPiecesFit sums PieceFileBytes over all pieces against the free space of the
 * first piece's folder. WritePieces streams each piece through the join engine in a fixed order:
 * create, header, preallocate, copy the audio range, marker chunks, sync, place under its name,
 * sync, close. PieceHead and PieceMarkers are rebuilt on each call, so the size check, the
 * preallocation and the write all compute the same bytes from the same inputs.
 */
#include "split/SplitWriter.h"

#include "join/SaveRules.h"
#include "join/TrackMarkers.h"
#include "platform/Checked.h"
#include "platform/FileUtils.h"
#include "platform/PosixFile.h"
#include "platform/Translation.h"

#include <algorithm>
#include <filesystem>

namespace {

// Byte offset of the 64-bit time reference within the bext body; PieceHead changes it only when
// all 8 bytes from here are present.
constexpr size_t BextTimeReferenceAt = 338; // after description, originator, date and time

// The value at `at` is the low half and the one at at+4 the high half, the same layout SetU64At
// writes.
uint64_t U64At(const std::vector<uint8_t>& bytes, size_t at) {
    return uint64_t{U32At(bytes, at)} | uint64_t{U32At(bytes, at + 4)} << 32;
}

// Little-endian: byte i takes bits 8i to 8i+7, so 0x0102 becomes 02 01 00 00 00 00 00 00; the
// caller must ensure at+8 fits.
void SetU64At(std::vector<uint8_t>& bytes, size_t at, uint64_t value) {
    for (size_t i = 0; i < 8; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

SplitSource::SplitSource(const std::string& fileName)
    : File(fileName, FormatPolicy::EveryFormat()) {
    DataFileSource bytes = File.Bytes();
    Head = ReadJoinedHead(bytes, File.Info());
    Marks = ReadSourceMarkers(bytes, File.Info());
    FrameBytes = FrameBytesOf(File.Header());
    // A file cut short of its declared audio is split as far as it goes: no piece gets silence
    // that the file does not hold.
    const uint64_t held =
        bytes.Length() > File.Info().DataOffset ? bytes.Length() - File.Info().DataOffset : 0;
    // Only the frames that are both declared and held count: DataOffset 44, file length 1,044,
    // 2,000 declared bytes and 4-byte frames give min(2,000, 1,000) / 4 = 250 frames; max(…, 1)
    // keeps a zero frame size from dividing by zero.
    FrameCount = std::min(File.DataBytes(), held) / std::max<uint32_t>(FrameBytes, 1);
}

JoinedHead SplitSource::PieceHead(const SplitPiece& piece) const {
    JoinedHead head = Head;
    // A time reference of 1,000,000 and a piece starting at frame 48,000 give 1,048,000; a bext
    // too short to hold the field is copied unchanged.
    if (head.Bext.size() >= BextTimeReferenceAt + 8)
        SetU64At(head.Bext, BextTimeReferenceAt,
                 U64At(head.Bext, BextTimeReferenceAt) + piece.FirstFrame);
    if (Format().Kind == SampleKind::Float) {
        head.Fact.clear();
        // The fact field is 32 bits, so a longer piece's frame count is clamped to UINT32_MAX.
        AppendU32(head.Fact, static_cast<uint32_t>(std::min<uint64_t>(piece.Frames(), UINT32_MAX)));
    }
    // The piece's audio lies within its blocks as it does in the source, so that its whole
    // blocks can be cloned.
    const uint64_t sourceOffset =
        CheckedAdd(File.Info().DataOffset, CheckedMul<uint64_t>(piece.FirstFrame, FrameBytes));
    // A bare file name has no parent folder, so the block size is asked of "." instead.
    const std::string folder = std::filesystem::path(piece.FileName).parent_path().string();
    head.PadBytes = AlignPadBytes(JoinEngine::JoinedHeadBytes(head), sourceOffset,
                                  FileSystemBlockBytes(folder.empty() ? "." : folder));
    return head;
}

std::vector<uint8_t> SplitSource::PieceMarkers(const SplitPiece& piece) const {
    SourceMarkers inside;
    for (const SourceCue& cue : Marks.Cues) {
        // Cues are kept when FirstFrame <= Frame < EndFrame; notes follow their cue by id, so a
        // note of a cue outside the piece is dropped.
        if (cue.Frame < piece.FirstFrame || cue.Frame >= piece.EndFrame)
            continue;
        inside.Cues.push_back({cue.Id, static_cast<uint32_t>(cue.Frame - piece.FirstFrame)});
        for (const SourceNote& note : Marks.Notes)
            if (note.CueId == cue.Id)
                inside.Notes.push_back(note);
    }
    // The piece is handed to the join's marker writer as a single span covering it, together with
    // its audio byte count.
    const TrackSpan whole{{}, 0, 0, piece.Frames()};
    return JoinedMarkerChunks({whole}, false, {inside},
                              CheckedMul<uint64_t>(piece.Frames(), FrameBytes));
}

uint64_t SplitSource::PieceFileBytes(const SplitPiece& piece) const {
    // Header, audio and markers summed with checked arithmetic; WritePieces preallocates exactly
    // this, and CheckPiecesFit adds it up.
    return CheckedAdd(CheckedAdd(JoinEngine::JoinedHeadBytes(PieceHead(piece)),
                                 CheckedMul<uint64_t>(piece.Frames(), FrameBytes)),
                      static_cast<uint64_t>(PieceMarkers(piece).size()));
}

void CheckPiecesFit(const SplitSource& source, const std::vector<SplitPiece>& pieces,
                    const DiskAccess& disk) {
    // Nothing to check, and front() below needs a piece.
    if (pieces.empty())
        return;
    uint64_t needed = 0;
    for (const SplitPiece& piece : pieces)
        needed = CheckedAdd(needed, source.PieceFileBytes(piece));
    const std::string folder =
        std::filesystem::path(pieces.front().FileName).parent_path().string();
    std::error_code error;
    const auto absolute = std::filesystem::absolute(folder.empty() ? "." : folder, error);
    if (!EnoughDiskSpace(needed, FreeSpaceOf(disk, MountPointOf(absolute.string()))))
        throw WaveError(Translated("There is not enough free disk space to save the file."));
}

void WritePieces(JoinEngine& engine, SplitSource& source, const std::vector<SplitPiece>& pieces,
                 const std::function<void(const SplitPiece&)>& written) {
    JoinSource& file = source.Source();
    // Checked before any file is written, so a changed source leaves no pieces.
    if (!file.Unchanged())
        throw WaveError(ChangedSourceMessage(UserFileName(file.FileName())));
    const uint32_t frameBytes = FrameBytesOf(file.Header());
    for (const SplitPiece& piece : pieces) {
        // Checked before each piece; once a piece has begun, only the engine's own calls can see a
        // stop.
        if (engine.StopRequested())
            throw JoinCancelled(Translated("Copying Cancelled"));
        const JoinedHead head = source.PieceHead(piece);
        const std::vector<uint8_t> markers = source.PieceMarkers(piece);
        const uint64_t audio = CheckedMul<uint64_t>(piece.Frames(), frameBytes);
        engine.SetCaption(FillIn(Translated("Writing %1..."),
                                 {std::filesystem::path(piece.FileName).filename().string()}));
        try {
            engine.CreateOutFile(piece.FileName);
            // The header carries the audio and marker sizes before any audio follows; the copy
            // then starts at FirstFrame × frameBytes within the source.
            engine.WriteHeader(file.Header(), head, audio, markers.size());
            engine.PreallocateOutFile(source.PieceFileBytes(piece));
            engine.AppendRange(file, CheckedMul<uint64_t>(piece.FirstFrame, frameBytes), audio);
            if (!markers.empty())
                engine.AppendChunks(markers);
            // Synced before being placed, so a piece's final name never shows a file that is only
            // partly written.
            engine.SyncOutFile();
            engine.PlaceOutFile();
            engine.SyncOutFile(); // the new name
            engine.CloseFile();
        } catch (...) {
            // A failure or cancel removes only the piece being written; pieces already placed stay
            // and the error propagates.
            engine.AbandonOutFile();
            throw;
        }
        // Called only after the piece is placed and closed.
        written(piece);
    }
}
