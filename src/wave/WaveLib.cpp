#include "wave/WaveLib.h"

#include "platform/Checked.h"

#include <algorithm>

namespace {

// Only ASCII a-z are folded, whatever the locale.
std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

void ReadId(TWaveFile& file, TChunkId& id) {
    file.ReadBytes(id.data(), static_cast<int>(id.size()));
}

void CheckChunkId(const TChunkId& id, const std::string& expected) {
    const std::string wanted = UpperAscii(expected);
    const std::string found = UpperAscii(IdToString(id));
    if (found != wanted)
        throw EWaveError("WAV Header error: " + wanted + " expected, " + found + " found.");
}

// Skips a chunk body of the given declared size and, when the size is odd, its pad byte. Sizes
// are signed 32-bit counts: 2^31 or more is "Range check error".
void SkipBody(TWaveFile& file, uint32_t declaredSize) {
    const int32_t size = RangeChecked<int32_t>(declaredSize);
    file.Skip(static_cast<uint32_t>(size) + (static_cast<uint32_t>(size) & 1u));
}

// Reads a chunk size, skips the body (and pad byte), then reads the next id into id.
void SkipChunk(TWaveFile& file, TChunkId& id) {
    SkipBody(file, file.ReadDWord());
    ReadId(file, id);
}

} // namespace

std::string IdToString(const TChunkId& id) {
    return std::string(id.begin(), id.end());
}

bool IsFactChunkId(const TChunkId& id) {
    const std::string text = IdToString(id);
    return UpperAscii(text.substr(0, text.find('\0'))) == "FACT";
}

bool IsDataChunkId(const TChunkId& id) {
    const std::string text = IdToString(id);
    return text.substr(0, text.find('\0')) == "data";
}

uint32_t FrameBytesOf(const TWaveHeader& header) {
    return header.Channels != 0 ? uint32_t{header.Channels} * 2 : 2;
}

uint64_t WholeFrameBytes(uint64_t dataSize, uint32_t frameBytes) {
    const uint64_t frame = frameBytes != 0 && frameBytes % 2 == 0 ? frameBytes : 2;
    return dataSize - dataSize % frame;
}

namespace {

constexpr uint64_t Id3v1Bytes = 128;

// A chunk head at pos: an id of four printable ASCII characters and a size that ends by `end`.
struct TChunkHead {
    TChunkId Id{};
    uint32_t Size = 0;
};
bool ChunkHeadAt(TWaveFile& file, uint64_t pos, uint64_t end, TChunkHead& head) {
    std::array<uint8_t, 8> bytes{};
    if (end - pos < bytes.size() || file.ReadAt(pos, bytes.data(), bytes.size()) != bytes.size())
        return false;
    for (int i = 0; i < 4; ++i) {
        if (bytes[i] < 0x20 || bytes[i] > 0x7E)
            return false;
        head.Id[i] = bytes[i];
    }
    head.Size = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | static_cast<uint32_t>(bytes[7]) << 24;
    return pos + bytes.size() + head.Size <= end;
}

bool OnlyZeros(TWaveFile& file, uint64_t pos, uint64_t end) {
    std::array<uint8_t, 65536> block{};
    while (pos < end) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(end - pos, block.size()));
        const size_t got = file.ReadAt(pos, block.data(), want);
        if (got != want)
            return false;
        for (size_t i = 0; i < got; ++i)
            if (block[i] != 0)
                return false;
        pos += got;
    }
    return true;
}

} // namespace

TSourceTail ReadSourceTail(TWaveFile& file, uint32_t dataStart) {
    // A damaged file could hold millions of tiny "chunks"; past this many it is kept as one
    // that holds something else.
    constexpr int MaxChunks = 4096;
    const uint32_t dataSize = file.Header.DataSize;
    const uint64_t dataEnd = uint64_t{dataStart} + dataSize;
    uint64_t end = file.FileLength();
    if (end < dataEnd)
        return TSourceTail::HoldsLess;
    // No RIFF header can declare it all: its sizes wrapped, whatever the bytes past them are.
    if (end > UINT32_MAX)
        return TSourceTail::HoldsMore;
    if (end - dataEnd >= Id3v1Bytes) {
        std::array<uint8_t, 3> tag{};
        if (file.ReadAt(end - Id3v1Bytes, tag.data(), tag.size()) == tag.size() &&
            tag == std::array<uint8_t, 3>{'T', 'A', 'G'})
            end -= Id3v1Bytes;
    }
    uint64_t pos = dataEnd + (dataSize & 1u);
    bool padMayBeMissing = (dataSize & 1u) != 0;
    for (int chunks = 0; pos < end; ++chunks) {
        TChunkHead head;
        bool found = chunks < MaxChunks && ChunkHeadAt(file, pos, end, head);
        // The pad byte of an odd size may be missing: the next chunk then starts a byte early.
        if (!found && padMayBeMissing && chunks < MaxChunks &&
            ChunkHeadAt(file, pos - 1, end, head)) {
            found = true;
            --pos;
        }
        if (!found)
            return OnlyZeros(file, pos, end) ? TSourceTail::Whole : TSourceTail::HoldsMore;
        if (UpperAscii(IdToString(head.Id)) == "DATA")
            return TSourceTail::HoldsMore;
        pos += 8 + uint64_t{head.Size} + (head.Size & 1u);
        padMayBeMissing = (head.Size & 1u) != 0;
    }
    return TSourceTail::Whole;
}

namespace {

void ReadHeaderFields(TWaveFile& file) {
    TWaveHeader& h = file.Header;
    file.SeekToStart();

    ReadId(file, h.RiffId);
    CheckChunkId(h.RiffId, "RIFF");
    h.RiffSize = file.ReadDWord();
    if (h.RiffSize > static_cast<uint32_t>(INT32_MAX))
        throw EWaveError(WaveTooLargeMessage);
    ReadId(file, h.WaveId);
    CheckChunkId(h.WaveId, "WAVE");

    ReadId(file, h.FmtId);
    CheckChunkId(h.FmtId, "fmt ");
    h.FmtSize = file.ReadDWord();
    h.FormatTag = file.ReadWord();
    if (h.FormatTag != 1)
        throw EWaveError(WaveNotPcmMessage);
    h.Channels = file.ReadWord();
    h.SampleRate = file.ReadDWord();
    h.BytesPerSec = file.ReadDWord();
    h.BlockAlign = file.ReadWord();
    h.BitsPerSample = file.ReadWord();
    if (h.BitsPerSample != 16)
        throw EWaveError("Wave file is " + std::to_string(h.BitsPerSample) +
                         "-bit format. It should be 16-bit format.");
    // The 16 bytes above are read even when FmtSize declares fewer.
    // The extra format bytes and the pad byte of an odd FmtSize (odd exactly when FmtSize - 16 is).
    if (RangeChecked<int32_t>(h.FmtSize) > 16)
        SkipBody(file, h.FmtSize - 16);

    ReadId(file, h.DataId);
    if (IsFactChunkId(h.DataId))
        SkipChunk(file, h.DataId);
    // Past the end of the file every id reads as four zero bytes, which ends the scan.
    while (!IsDataChunkId(h.DataId) && h.DataId[0] != 0)
        SkipChunk(file, h.DataId);
    CheckChunkId(h.DataId, "data");
    h.DataSize = file.ReadDWord();
}

} // namespace

void ReadWaveHeader(TWaveFile& file) {
    // The refusals name no file; the error says which one it was.
    AboutFile(file.FileName(), [&] { ReadHeaderFields(file); });
}

void WriteWaveHeader(TWaveFile& file) {
    TWaveHeader& h = file.Header;
    h.FmtSize = 16;
    file.WriteString("RIFF");
    file.WriteDWord(h.RiffSize);
    file.WriteString("WAVE");
    file.WriteString("fmt ");
    file.WriteDWord(h.FmtSize);
    file.WriteWord(h.FormatTag);
    file.WriteWord(h.Channels);
    file.WriteDWord(h.SampleRate);
    file.WriteDWord(h.BytesPerSec);
    file.WriteWord(h.BlockAlign);
    file.WriteWord(h.BitsPerSample);
    file.WriteString("data");
    file.WriteDWord(h.DataSize);
}
