#include "wave/WaveLib.h"

#include "platform/Checked.h"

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

uint64_t WholeFrameBytes(uint64_t dataSize, uint16_t blockAlign) {
    const uint64_t frame = blockAlign != 0 && blockAlign % 2 == 0 ? blockAlign : 2;
    return dataSize - dataSize % frame;
}

bool OnlyChunksAfterData(TWaveFile& file, uint32_t dataStart) {
    // A damaged file could hold millions of tiny "chunks"; past this many it is kept as one
    // that holds something else.
    constexpr int MaxChunks = 4096;
    const uint64_t length = file.FileLength();
    const uint32_t dataSize = file.Header.DataSize;
    uint64_t pos = uint64_t{dataStart} + dataSize + (dataSize & 1u);
    for (int chunks = 0; pos < length; ++chunks) {
        std::array<uint8_t, 8> head{};
        if (chunks == MaxChunks || length - pos < head.size() ||
            file.ReadAt(pos, head.data(), head.size()) != head.size())
            return false;
        for (int i = 0; i < 4; ++i)
            if (head[i] < 0x20 || head[i] > 0x7E)
                return false;
        const uint32_t size =
            head[4] | head[5] << 8 | head[6] << 16 | static_cast<uint32_t>(head[7]) << 24;
        const uint64_t end = pos + head.size() + size;
        if (end > length)
            return false;
        // The pad byte of an odd size may be missing at the very end.
        pos = end + (size & 1u);
    }
    return true;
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
