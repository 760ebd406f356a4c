// Fuzzes what a join carries of a source besides its audio: the first source's fmt, bext and
// iXML chunks, its cue points with their labels, notes and regions, and the marker chunks built
// from them. Whatever the chunks declare, what is held and written stays in proportion to the
// input: no lying size or count may make it larger.

#include "join/CarriedChunks.h"
#include "join/TrackList.h"
#include "join/TrackMarkers.h"
#include "wave/ByteSource.h"
#include "wave/WaveLib.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Bytes of output allowed per byte of input, and a fixed allowance for the chunks' own headers
// and the one track's marker.
constexpr size_t BytesPerInputByte = 4;
constexpr size_t Allowance = 4096;

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "carried chunks: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemorySource source(data, size);
    WaveInfo info;
    try {
        info = ReadWave(source, FormatPolicy::EveryFormat());
    } catch (const Exception&) {
        return 0;
    }
    if (!info.Accepted())
        return 0;
    const size_t limit = size * BytesPerInputByte + Allowance;
    try {
        const JoinedHead head = ReadJoinedHead(source, info);
        Check(head.Fmt.size() + head.Bext.size() + head.Ixml.size() <= limit, "head too large");
    } catch (const Exception&) {
        // A fmt chunk that cannot be carried is refused with an error.
    }
    const SourceMarkers markers = ReadSourceMarkers(source, info);
    Check(markers.Cues.size() <= MaxCarriedMarkers, "more cue points than the cap");
    size_t held = markers.Cues.size() * sizeof(SourceCue);
    for (const SourceNote& note : markers.Notes)
        held += note.Rest.size() + 8;
    Check(held <= limit, "markers held out of proportion");

    TrackList tracks(TrackList::MaxCapacity);
    const uint16_t frame = info.Format.BlockAlign != 0 ? info.Format.BlockAlign : 1;
    try {
        tracks.AddTrack("fuzz.wav", static_cast<int64_t>(info.DataBytes), info.Format.BytesPerSec,
                        info.Format);
    } catch (const Exception&) {
        return 0;
    }
    try {
        const std::vector<TrackSpan> spans = TrackLayout(tracks, 0, frame);
        const std::vector<uint8_t> chunks =
            JoinedMarkerChunks(spans, true, {markers}, info.DataBytes);
        Check(chunks.size() <= limit, "marker chunks out of proportion");
    } catch (const Exception&) {
        // Frames past 32 bits are refused with an error.
    }
    return 0;
}
