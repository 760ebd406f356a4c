#pragma once
// What a joined file carries of its sources besides their audio when every uncompressed WAV
// format is joined: the first source's fmt, bext and iXML chunks as they stand, and each
// source's own cue points with their labels, notes and regions. Read through the one WAV
// reader (ReadWave and ChunkWalker) over the source's bytes.

#include "wave/ByteSource.h"
#include "wave/WaveLib.h"

#include <cstdint>
#include <vector>

// The bodies of the first source's chunks that describe the joined file; empty when it has
// none (a fmt body is never empty for a file the reader accepts).
struct JoinedHead {
    std::vector<uint8_t> Fmt;
    std::vector<uint8_t> Bext;
    std::vector<uint8_t> Ixml;
    // A fact chunk's body, written after fmt when not empty (a split piece of float audio).
    std::vector<uint8_t> Fact;
    // Bytes of a JUNK chunk (its 8-byte header included) right before the data chunk: 0 for
    // none, else even and at least 8. It puts the audio where the caller wants it within a
    // block of the file system.
    uint32_t PadBytes = 0;
};

// The size of a "JUNK" chunk (at least its 8-byte header) that, added to a header whose audio
// would start at headBytes, makes the audio start at audioOffset modulo blockBytes, where the
// source's audio starts within a block: then every whole block of the source's audio lies at a
// block multiple of the output too and can be cloned. 0 when the audio starts there already, or
// cannot (no block size, or an odd offset, which no chunk can pad to).
uint32_t AlignPadBytes(uint64_t headBytes, uint64_t audioOffset, uint32_t blockBytes);

// A cue point of a source: its id and its sample offset within the source's audio.
struct SourceCue {
    uint32_t Id = 0;
    uint32_t Frame = 0;
};

// A "labl", "note" or "ltxt" entry of a source's LIST "adtl" chunk: the cue id it belongs to and
// the rest of its body as it stands (for ltxt its sample length comes first).
struct SourceNote {
    ChunkId Id{};
    uint32_t CueId = 0;
    std::vector<uint8_t> Rest;
};

struct SourceMarkers {
    std::vector<SourceCue> Cues;
    std::vector<SourceNote> Notes;
    // The source held more than MaxCarriedMarkers distinct cue points; the rest were dropped.
    bool Capped = false;
};

// The most cue points carried of one source, so that what a join holds and writes of its
// sources' markers stays in proportion to them, whatever their chunks declare.
constexpr uint32_t MaxCarriedMarkers = 1000;

// Chunks larger than this are not carried: no recorder writes such metadata, and a lying size
// must not make the join hold a file's worth of bytes in memory.
constexpr uint32_t MaxCarriedChunkBytes = 16 << 20;

// The fmt body (its declared size, as it stands) and the first bext and iXML chunks found
// before the audio, or else after it. info is what the reader found in the source (its fmt and data
// places).
JoinedHead ReadJoinedHead(ByteSource& source, const WaveInfo& info);

// The source's first "cue " chunk and the labl, note and ltxt entries of its LIST "adtl"
// chunks, before or after the audio. A cue id met again is the same point (its first place
// counts); at most MaxCarriedMarkers points are kept, in file order. Of the entries, the first
// of each kind per kept cue id is kept; the others, and those of no kept point, are dropped.
SourceMarkers ReadSourceMarkers(ByteSource& source, const WaveInfo& info);

// The body of the fact chunk a file of this format carries: its length in sample frames (at most
// 2^32 - 1), for every format but plain PCM (float, extensible); empty for plain PCM.
std::vector<uint8_t> FactBody(const WaveFormat& format, uint64_t frames);

// Little-endian pieces of the chunks a join writes, appended to out.
void AppendId(std::vector<uint8_t>& out, const char (&id)[5]);
void AppendU16(std::vector<uint8_t>& out, uint16_t value);
void AppendU32(std::vector<uint8_t>& out, uint32_t value);
void AppendU64(std::vector<uint8_t>& out, uint64_t value);
// A whole chunk: its id, its size, its body and a zero pad byte when the size is odd.
void AppendChunk(std::vector<uint8_t>& out, const char (&id)[5], const std::vector<uint8_t>& body);
// The little-endian 32-bit value at bytes[at..at+3].
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at);
