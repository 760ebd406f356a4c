#pragma once
// The WAV format: the canonical 44-byte header, the chunk walker, the one checked header reader
// and the writer.

#include "wave/ByteSource.h"
#include "wave/DataFile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The canonical 44-byte WAV header, fields in file order.
struct TWaveHeader {
    std::array<uint8_t, 4> RiffId{};
    uint32_t RiffSize = 0;
    std::array<uint8_t, 4> WaveId{};
    std::array<uint8_t, 4> FmtId{};
    uint32_t FmtSize = 0;
    uint16_t FormatTag = 0;
    uint16_t Channels = 0;
    uint32_t SampleRate = 0;
    uint32_t BytesPerSec = 0;
    uint16_t BlockAlign = 0;
    uint16_t BitsPerSample = 0;
    std::array<uint8_t, 4> DataId{};
    uint32_t DataSize = 0;

    bool operator==(const TWaveHeader&) const = default;
};

constexpr uint32_t WaveHeaderSize = 44;

using TChunkId = std::array<uint8_t, 4>;

// Refusal texts shared by the WAV header readers.
inline constexpr const char* WaveTooLargeMessage = "WAV file must be smaller than 2Gb.";
inline constexpr const char* WaveNotPcmMessage = "WAV file must be Windows PCM format.";

// The four id bytes as four characters, zero bytes included.
std::string IdToString(const TChunkId& id);
// The audio chunk: the id is exactly "data" (letter case matters).
bool IsDataChunkId(const TChunkId& id);
// Four printable ASCII characters, as every registered chunk id is.
bool IsPrintableChunkId(const TChunkId& id);

// One chunk of a RIFF file: its id, its declared body size and where its 8-byte header starts.
struct TChunk {
    TChunkId Id{};
    uint32_t Size = 0;
    uint64_t Offset = 0;

    uint64_t BodyOffset() const { return Offset + 8; }
    // Where the chunk after it starts: past the body and, for an odd size, its pad byte.
    uint64_t NextOffset() const { return BodyOffset() + Size + (Size & 1u); }
};

// Walks the chunks stored one after the other in the byte range [begin, end) of a source (the
// whole file after the RIFF header, the audio's tail, a LIST chunk's body), from begin, by
// their declared sizes. The ids are not judged; a size that runs past the range is.
class TChunkWalker {
public:
    enum class TStop {
        Running,   // more chunks may follow
        End,       // the range is used up: the last chunk ended at or past its end
        HeaderCut, // the last chunk returned has fewer than 8 bytes of header in the range
        BodyCut,   // the last chunk returned declares a body that runs past the range
    };

    // end is taken as at most the source's length.
    TChunkWalker(TByteSource& source, uint64_t begin, uint64_t end);

    // The next chunk; nothing once the walk has stopped. A chunk that does not fit into the
    // range is still returned (the header bytes past the end read as zero), and ends the walk.
    std::optional<TChunk> Next();
    TStop Stop() const { return stop_; }

private:
    TByteSource& source_;
    uint64_t next_;
    uint64_t end_;
    TStop stop_ = TStop::Running;
};

// Why the WAV reader refused a file, in the order the checks run.
enum class TWaveRefusal {
    None,
    NotRiff,       // the first id is not RIFF in any letter case
    TooLarge,      // the declared RIFF size is 2^31 or more
    NotWave,       // the form type is not WAVE in any letter case
    NoFmt,         // the first chunk is not "fmt " in any letter case
    NotPcm,        // the format tag is not 1
    NotSixteenBit, // the samples are not 16-bit
    NoData,        // no chunk named exactly "data" before the end or an id beginning with 0
};

// What the WAV reader found. Offsets and the audio length are 64-bit and kept apart from the
// 32-bit header record, so that containers and formats that place or size them differently
// (a ds64 chunk, chunks before fmt) fill the same result.
struct TWaveInfo {
    TWaveRefusal Refusal = TWaveRefusal::None;
    // The id found where RIFF, WAVE, fmt or data was expected (past the end: four zero bytes).
    TChunkId FoundId{};
    // The canonical header's fields as read; after a refusal, those read before it.
    TWaveHeader Header;
    uint64_t FmtOffset = 0;  // the fmt chunk's header
    uint64_t DataOffset = 0; // the first audio byte (may lie past the end of a cut file)
    uint64_t DataBytes = 0;  // the audio length the data chunk declares

    bool Accepted() const { return Refusal == TWaveRefusal::None; }
};

// The WAV reader behind every header the program reads (open, Save All, brindle-join, preview):
// reads and checks the header at the start of source. A refused file is returned as such; only
// a chunk size of 2^31 or more raises ("Range check error"), and a failed read raises the
// source's error. Channel counts and rates are not judged: that is the callers' part.
TWaveInfo ReadWave(TByteSource& source);

// The message ReadWaveHeader raises for a refused file ("WAV Header error: RIFF expected, RIFX
// found.").
std::string WaveRefusalMessage(const TWaveInfo& info);

// A TDataFile that also holds one parsed header.
class TWaveFile : public TDataFile {
public:
    TWaveHeader Header;
};

// Bytes of one sample frame of this 16-bit PCM format: channels x 2, whatever its BlockAlign
// says (a header whose BlockAlign disagrees would otherwise shift later tracks by part of a
// frame). A header of no channels counts 16-bit words.
uint32_t FrameBytesOf(const TWaveHeader& header);

// The audio bytes a source with this data size contributes to a join: whole sample frames of
// frameBytes bytes, so that whatever follows starts on a frame. A frame that cannot be one of
// 16-bit samples (0 or odd) counts whole 16-bit words.
uint64_t WholeFrameBytes(uint64_t dataSize, uint32_t frameBytes);

// What a file holds besides the audio its header declares.
enum class TSourceTail {
    // Nothing that could be audio: well-formed chunks other than a data chunk (a missing pad
    // byte after an odd size is forgiven), then possibly zero bytes and an ID3v1 tag (the last
    // 128 bytes, starting "TAG").
    Whole,
    // Bytes that may be audio: a second data chunk ("data", "DATA"), or bytes that are no
    // chunk (typically audio a recorder wrote past the size it declared).
    HoldsMore,
    // The file ends before its declared audio does.
    HoldsLess,
};

// Reads the whole file after its data chunk to tell whether anything there could be audio.
// Call after ReadWaveHeader with dataStart = the offset of the first audio byte; the file's
// position does not move. A read error raises as the reads of TDataFile do.
TSourceTail ReadSourceTail(TWaveFile& file, uint32_t dataStart);

// ReadWave on a file opened for reading: fills Header and positions the file at the first audio
// byte (at its end when the file is cut short before it). Raises EWaveError with
// WaveRefusalMessage on a refused file (and "Range check error" for a chunk size of 2^31 or
// more, or audio starting at 2^31 or later), naming the file as its FileName; the file stays
// open.
void ReadWaveHeader(TWaveFile& file);

// Writes the 44-byte canonical header from file.Header at the current position of a file created
// for writing, and sets Header.FmtSize to 16. The caller sets DataSize and RiffSize first.
void WriteWaveHeader(TWaveFile& file);
