#pragma once
// The WAV format: the canonical 44-byte header, its checked reader and its writer.

#include "wave/DataFile.h"

#include <array>
#include <cstdint>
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
// A fact chunk: the id taken as text up to its first zero byte is "FACT" in any letter case.
bool IsFactChunkId(const TChunkId& id);
// The audio chunk: the id is exactly "data" (letter case matters).
bool IsDataChunkId(const TChunkId& id);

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

// Rewinds, reads and checks the header of a file opened for reading and fills Header; on return
// the file is positioned at the first audio byte. Raises EWaveError on a refused file (and
// "Range check error" for a chunk size of 2^31 or more), naming the file as its FileName; the
// file stays open.
void ReadWaveHeader(TWaveFile& file);

// Writes the 44-byte canonical header from file.Header at the current position of a file created
// for writing, and sets Header.FmtSize to 16. The caller sets DataSize and RiffSize first.
void WriteWaveHeader(TWaveFile& file);
