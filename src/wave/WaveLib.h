#pragma once
// The WAV format: the canonical 44-byte header, the chunk walker, the one checked header reader
// and the writer.

#include "platform/Exception.h"
#include "platform/Translation.h"
#include "wave/ByteSource.h"
#include "wave/DataFile.h"
#include "wave/FormatPolicy.h"
#include "wave/WaveFormat.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The canonical 44-byte WAV header, fields in file order.
struct WaveHeader {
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

    bool operator==(const WaveHeader&) const = default;
};

constexpr uint32_t WaveHeaderSize = 44;

using ChunkId = std::array<uint8_t, 4>;

// The highest sample rate either reader takes: sixteen times 192 kHz. A header's rate sizes the
// gaps of a join, so a lying one must not make seconds of silence larger than any real format's.
constexpr uint32_t MaxWaveSampleRate = 3'072'000;

// Refusal texts shared by the WAV header readers.
inline constexpr const char* WaveTooLargeMessage =
    TranslatableText("WAV file must be smaller than 2Gb.");
inline constexpr const char* WaveNotPcmMessage =
    TranslatableText("WAV file must be Windows PCM format.");

// The four id bytes as four characters, zero bytes included.
std::string IdToString(const ChunkId& id);
// The audio chunk: the id is exactly "data" (letter case matters).
bool IsDataChunkId(const ChunkId& id);
// Four printable ASCII characters, as every registered chunk id is.
bool IsPrintableChunkId(const ChunkId& id);

// One chunk of a RIFF file: its id, its declared body size and where its 8-byte header starts.
struct ChunkHeader {
    ChunkId Id{};
    uint32_t Size = 0;
    uint64_t Offset = 0;

    uint64_t BodyOffset() const { return Offset + 8; }
    // Where the chunk after it starts: past the body and, for an odd size, its pad byte.
    uint64_t NextOffset() const { return BodyOffset() + Size + (Size & 1u); }
};

// Walks the chunks stored one after the other in the byte range [begin, end) of a source (the
// whole file after the RIFF header, the audio's tail, a LIST chunk's body), from begin, by
// their declared sizes. The ids are not judged; a size that runs past the range is.
class ChunkWalker {
public:
    enum class WalkState {
        Running,   // more chunks may follow
        End,       // the range is used up: the last chunk ended at or past its end
        HeaderCut, // the last chunk returned has fewer than 8 bytes of header in the range
        BodyCut,   // the last chunk returned declares a body that runs past the range
    };

    // end is taken as at most the source's length.
    ChunkWalker(ByteSource& source, uint64_t begin, uint64_t end);

    // The next chunk; nothing once the walk has stopped. A chunk that does not fit into the
    // range is still returned (the header bytes past the end read as zero), and ends the walk.
    std::optional<ChunkHeader> Next();
    WalkState Stop() const { return stop_; }

private:
    ByteSource& source_;
    uint64_t next_;
    uint64_t end_;
    WalkState stop_ = WalkState::Running;
};

// Why the WAV reader refused a file, in the order the checks run.
enum class WaveRefusal {
    None,
    NotRiff,       // the first id is not RIFF in any letter case (every format: nor RF64, BW64)
    TooLarge,      // the declared RIFF size is 2^31 or more (not judged for every format)
    NotWave,       // the form type is not WAVE in any letter case
    NoDs64,        // an RF64 or BW64 file whose first chunk is not a whole ds64 chunk of 28 bytes
    NoFmt,         // the first chunk (every format: every chunk before data) is not "fmt "
    NotPcm,        // the format tag is not 1 (every format: 1, 3, or 0xFFFE of PCM or float)
    NotSixteenBit, // the samples are not 16-bit
    BadBits,       // every format: not 8, 16, 24 or 32-bit integers nor 32 or 64-bit floats
    BadChannels,   // no channels, or more than the policy's MaxChannels
    BadRate,       // a sample rate of 0 or above MaxWaveSampleRate
    BadBlockAlign, // BlockAlign is not channels x the bytes of one sample
    BadByteRate,   // BytesPerSec is not the sample rate x BlockAlign
    NoData,        // no chunk named exactly "data" before the end or an id beginning with 0
};

// The files a RIFF-style WAV file may come in: RF64 and BW64 give 64-bit sizes in a ds64 chunk.
enum class WaveContainer { Riff, Rf64, Bw64 };

// What the WAV reader found. Offsets and the audio length are 64-bit and kept apart from the
// 32-bit header record, so that containers and formats that place or size them differently
// (a ds64 chunk, chunks before fmt) fill the same result.
struct WaveInfo {
    WaveRefusal Refusal = WaveRefusal::None;
    // A file the plain policy refused that the reader of every format takes; Format is what
    // that reader found.
    bool AllFormatsWouldAccept = false;
    // The id found where RIFF, WAVE, ds64, fmt or data was expected (past the end: four zero
    // bytes).
    ChunkId FoundId{};
    // The canonical header's fields as read; after a refusal, those read before it.
    WaveHeader Header;
    WaveFormat Format;
    WaveContainer Container = WaveContainer::Riff;
    uint64_t FmtOffset = 0;  // the fmt chunk's header
    uint32_t FmtBytes = 0;   // the fmt chunk's body as declared
    uint64_t DataOffset = 0; // the first audio byte (may lie past the end of a cut file)
    // The audio length: the data chunk's declared size (ds64's in RF64 and BW64), or that of
    // the audio read to the end of the file when Recovered.
    uint64_t DataBytes = 0;
    // Every format: the data chunk, not held whole by its RIFF chunk, declares less than follows
    // it (a recorder stopped before it fixed its header); DataBytes holds the whole frames up to
    // the end of the file, or to the tags there (LIST, id3 , ID3v2, ID3v1, a tag cut by the end).
    bool Recovered = false;
    // The data chunk declares more audio than the file holds (a placeholder size left by a
    // program writing to a pipe, a recorder killed, a copy still coming in): DataBytes holds the
    // whole frames up to the end of the file, or up to what follows them there (as Recovered).
    bool CutShort = false;

    bool Accepted() const { return Refusal == WaveRefusal::None; }
    bool operator==(const WaveInfo&) const = default;
};

// The WAV reader behind every header the program reads (open, Save All, brindle-join, preview):
// reads and checks the header at the start of source. A refused file is returned as such; only
// a chunk size of 2^31 or more raises ("Range check error"), and a failed read raises the
// source's error. Channel counts and rates are not judged: that is the callers' part.
// The plain policy takes only 16-bit PCM in a RIFF file with fmt as its first chunk; that of
// every format RIFF, RF64 and BW64; chunks of any kind and order before data, fmt among them;
// PCM and IEEE float, plain or extensible; 8, 16, 24, 32-bit integers and 32, 64-bit floats;
// 1 to 32 channels; and an unfinished recording's audio up to the end of the file (Recovered).
WaveInfo ReadWave(ByteSource& source, FormatPolicy policy = FormatPolicy::Plain());

// The message ReadWaveHeader raises for a refused file ("WAV Header error: RIFF expected, RIFX
// found."). The refusals that name their file ("NAME has a wrong byte rate in its header.") name
// it as shortName (when empty: "WAV file").
std::string WaveRefusalMessage(const WaveInfo& info, const std::string& shortName = {});
// Whether WaveRefusalMessage names the file itself.
bool RefusalNamesFile(WaveRefusal refusal);

// A DataFile that also holds one parsed header.
class WaveFile : public DataFile {
public:
    WaveHeader Header;
};

// Bytes of one sample frame. For 16-bit samples channels x 2, whatever the BlockAlign says (a
// header whose BlockAlign disagrees would otherwise shift later tracks by part of a frame; no
// channels counts 16-bit words); for the other sample sizes, which only the reader of every
// format takes and which it checks against the channels, the BlockAlign.
uint32_t FrameBytesOf(const WaveHeader& header);

// The audio bytes a source with this data size contributes to a join: whole sample frames of
// frameBytes bytes (2 for 0), so that whatever follows starts on a frame.
uint64_t WholeFrameBytes(uint64_t dataSize, uint32_t frameBytes);

// What a file holds besides the audio its header declares.
enum class SourceTail {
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
// position does not move. A read error raises as the reads of DataFile do.
SourceTail ReadSourceTail(WaveFile& file, uint32_t dataStart);

// The same over any byte source, for the audio declared to lie at [dataStart, dataStart +
// dataBytes). declared64: the sizes are 64-bit (RF64, BW64), so a file past 4 GiB may be whole.
SourceTail ReadSourceTail(ByteSource& source, uint64_t dataStart, uint64_t dataBytes,
                          bool declared64);

// An WaveError for a refused file: WaveRefusalMessage, marked when the reader of every format
// would take the file (so that callers can say what the file is and how to join it).
class WaveRefusalError : public WaveError {
public:
    WaveRefusalError(const std::string& message, bool allFormatsWouldAccept,
                     const WaveFormat& format = {})
        : WaveError(message), AllFormatsWouldAccept(allFormatsWouldAccept), Format(format) {}
    bool AllFormatsWouldAccept;
    WaveFormat Format; // with AllFormatsWouldAccept: the file's format
};

// ReadWave on a file opened for reading: fills Header and positions the file at the first audio
// byte (at its end when the file is cut short before it), and returns what was read. Raises
// WaveRefusalError with WaveRefusalMessage on a refused file (and "Range check error" for a chunk
// size of 2^31 or more, or audio starting at 2^31 or later), naming the file as its FileName;
// the file stays open.
WaveInfo ReadWaveHeader(WaveFile& file, FormatPolicy policy = FormatPolicy::Plain());

// Writes the 44-byte canonical header from file.Header at the current position of a file created
// for writing, and sets Header.FmtSize to 16. The caller sets DataSize and RiffSize first.
void WriteWaveHeader(WaveFile& file);
