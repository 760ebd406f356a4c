#pragma once
// Writing the pieces of a split: each one under a hidden temporary name beside its own, with the
// source's fmt, bext (its time reference advanced to the piece's first sample), iXML and the
// markers that fall inside it, then synced and renamed once whole. The source is only read.

#include "join/JoinEngine.h"
#include "split/SplitPlan.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The recording being split, opened once (the reader of every format) and read through that one
// descriptor from its check to the last piece.
class SplitSource {
public:
    // The errors of JoinSource.
    explicit SplitSource(const std::string& fileName);

    JoinSource& Source() { return File; }
    const std::string& FileName() const { return File.FileName(); }
    const WaveFormat& Format() const { return File.Info().Format; }
    // Whole sample frames of audio: the declared ones the file holds.
    uint64_t Frames() const { return FrameCount; }
    const SourceMarkers& Markers() const { return Marks; }

    // The header a piece gets: the source's fmt, bext and iXML, the bext's time reference
    // advanced by the piece's first frame, a fact chunk for float audio, and a JUNK chunk that
    // puts the piece's audio at the place within a block of the piece's file system that it has
    // in the source (so that a file system that clones can share whole blocks; none where the
    // block size cannot be told).
    JoinedHead PieceHead(const SplitPiece& piece) const;
    // The source's cue points inside the piece with their labels, notes and regions, shifted to
    // the piece's start and cut at its end; empty when none falls inside.
    std::vector<uint8_t> PieceMarkers(const SplitPiece& piece) const;
    // Bytes of the piece's file.
    uint64_t PieceFileBytes(const SplitPiece& piece) const;

private:
    JoinSource File;
    JoinedHead Head;
    SourceMarkers Marks;
    uint32_t FrameBytes = 0;
    uint64_t FrameCount = 0;
};

// Raises WaveError "There is not enough free disk space to save the file." when the pieces do not
// fit on the disk of their folder (as disk tells its free space) with the join's reserve to spare.
void CheckPiecesFit(const SplitSource& source, const std::vector<SplitPiece>& pieces,
                    const DiskAccess& disk);

// Writes the pieces in order through engine (whose stop token cancels: JoinCancelled "Copying
// Cancelled"; its progress shows "Writing NAME..." for each), each under a temporary name,
// synced, renamed to its FileName and its folder synced; written(piece) is called once a piece is
// in place. A cancel or an error removes the piece being written and propagates; the pieces
// already written stay. The source must still be the file that was opened
// (ChangedSourceMessage otherwise).
void WritePieces(JoinEngine& engine, SplitSource& source, const std::vector<SplitPiece>& pieces,
                 const std::function<void(const SplitPiece&)>& written);
