#pragma once
// Track markers of a joined file: where each track lies in the joined audio, and the RIFF
// chunks that tell audio editors so. After the data chunk come a "cue " chunk with one cue
// point per track (where it starts) and a LIST chunk of type "adtl" with each track's label
// ("labl") and region ("ltxt" of purpose "rgn ", its length).

#include "join/CarriedChunks.h"
#include "join/TrackList.h"

#include <cstdint>
#include <string>
#include <vector>

// One track within the joined audio, in sample frames from its start.
struct TrackSpan {
    std::string Label;   // TrackLabel of the track's title
    uint64_t GapFrame;   // first frame of the silence before the track; FirstFrame when none
    uint64_t FirstFrame; // first frame of the track's own audio
    uint64_t Frames;     // the track's length: its data size div the block align
};

// The track's file name without its folder and without a final ".wav" (in any letter case),
// as valid UTF-8: a byte that does not belong to a UTF-8 sequence becomes U+FFFD.
std::string TrackLabel(const std::string& title);

// Where each track of the list lies in the joined audio: every track contributes its whole
// frames (Size div blockAlign) and every track after the first follows gapBytes of silence.
// A block align of 0 counts bytes. Sums are checked.
std::vector<TrackSpan> TrackLayout(const TrackList& tracks, uint64_t gapBytes, uint16_t blockAlign);

// The bytes that follow a data chunk of dataSize bytes: its pad byte when dataSize is odd,
// then the "cue " chunk and the "adtl" LIST chunk. Cue point and label ids are the track
// numbers from 1. "Range check error" when a frame does not fit in 32 bits.
std::vector<uint8_t> TrackMarkerChunks(const std::vector<TrackSpan>& spans, uint64_t dataSize);

// The markers of a joined file: a cue point, label and region per track when trackMarkers is on
// (ids 1..N, as TrackMarkerChunks), then each source's own cue points (sources[i] belongs to
// track i) at their place in the joined audio, shifted by the track's first frame, with their
// labels, notes and regions, numbered on from there so that no ids collide. A source's point
// past its track's end is left out with its entries, and so is any point past frame 2^32 - 1
// (cue offsets are 32-bit; a track's region length stops at 2^32 - 1 frames); a source's region
// is cut at its track's end. A source's cue id given twice is carried once, and at most
// MaxCarriedMarkers points of a source are. Empty when no point is left to write.
std::vector<uint8_t> JoinedMarkerChunks(const std::vector<TrackSpan>& spans, bool trackMarkers,
                                        const std::vector<SourceMarkers>& sources,
                                        uint64_t dataSize);
