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

bool IdIsAnyCase(const TChunkId& id, const std::string& expected) {
    return UpperAscii(IdToString(id)) == UpperAscii(expected);
}

uint16_t Word(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

uint32_t DWord(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
           uint32_t{bytes[3]} << 24;
}

} // namespace

std::string IdToString(const TChunkId& id) {
    return std::string(id.begin(), id.end());
}

bool IsDataChunkId(const TChunkId& id) {
    const std::string text = IdToString(id);
    return text.substr(0, text.find('\0')) == "data";
}

bool IsPrintableChunkId(const TChunkId& id) {
    for (const uint8_t b : id)
        if (b < 0x20 || b > 0x7E)
            return false;
    return true;
}

TChunkWalker::TChunkWalker(TByteSource& source, uint64_t begin, uint64_t end)
    : source_(source), next_(begin), end_(std::min(end, source.Length())) {}

std::optional<TChunk> TChunkWalker::Next() {
    if (stop_ != TStop::Running)
        return std::nullopt;
    if (next_ >= end_) {
        stop_ = TStop::End;
        return std::nullopt;
    }
    std::array<uint8_t, 8> head{};
    ReadZeroFilled(source_, end_, next_, head.data(), head.size());
    TChunk chunk;
    std::copy_n(head.begin(), chunk.Id.size(), chunk.Id.begin());
    chunk.Size = DWord(head.data() + 4);
    chunk.Offset = next_;
    if (end_ - next_ < head.size())
        stop_ = TStop::HeaderCut;
    else if (chunk.BodyOffset() + chunk.Size > end_) // the pad byte may be missing at the end
        stop_ = TStop::BodyCut;
    else
        next_ = chunk.NextOffset();
    return chunk;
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

// The chunk at pos, when its id is four printable ASCII characters and its body ends by `end`.
std::optional<TChunk> ChunkAt(TByteSource& source, uint64_t pos, uint64_t end) {
    TChunkWalker walker(source, pos, end);
    std::optional<TChunk> chunk = walker.Next();
    if (!chunk || walker.Stop() != TChunkWalker::TStop::Running || !IsPrintableChunkId(chunk->Id))
        return std::nullopt;
    return chunk;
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
    TDataFileSource source(file);
    uint64_t pos = dataEnd + (dataSize & 1u);
    bool padMayBeMissing = (dataSize & 1u) != 0;
    for (int chunks = 0; pos < end; ++chunks) {
        std::optional<TChunk> chunk;
        if (chunks < MaxChunks) {
            chunk = ChunkAt(source, pos, end);
            // The pad byte of an odd size may be missing: the next chunk then starts a byte early.
            if (!chunk && padMayBeMissing)
                chunk = ChunkAt(source, pos - 1, end);
        }
        if (!chunk)
            return OnlyZeros(file, pos, end) ? TSourceTail::Whole : TSourceTail::HoldsMore;
        if (UpperAscii(IdToString(chunk->Id)) == "DATA")
            return TSourceTail::HoldsMore;
        pos = chunk->NextOffset();
        padMayBeMissing = (chunk->Size & 1u) != 0;
    }
    return TSourceTail::Whole;
}

TWaveInfo ReadWave(TByteSource& source) {
    TWaveInfo info;
    TWaveHeader& h = info.Header;
    const uint64_t length = source.Length();
    const auto refuse = [&info](TWaveRefusal refusal, const TChunkId& found = {}) {
        info.Refusal = refusal;
        info.FoundId = found;
        return info;
    };

    // The RIFF chunk spans the file; its declared size is looked at only for the 2 GB limit.
    const TChunk riff = TChunkWalker(source, 0, length).Next().value_or(TChunk{});
    h.RiffId = riff.Id;
    if (!IdIsAnyCase(h.RiffId, "RIFF"))
        return refuse(TWaveRefusal::NotRiff, h.RiffId);
    h.RiffSize = riff.Size;
    if (h.RiffSize > static_cast<uint32_t>(INT32_MAX))
        return refuse(TWaveRefusal::TooLarge);
    ReadZeroFilled(source, length, 8, h.WaveId.data(), h.WaveId.size());
    if (!IdIsAnyCase(h.WaveId, "WAVE"))
        return refuse(TWaveRefusal::NotWave, h.WaveId);

    const TChunk fmt = TChunkWalker(source, 12, length).Next().value_or(TChunk{});
    h.FmtId = fmt.Id;
    if (!IdIsAnyCase(h.FmtId, "fmt "))
        return refuse(TWaveRefusal::NoFmt, h.FmtId);
    info.FmtOffset = fmt.Offset;
    h.FmtSize = fmt.Size;
    // The 16 bytes of the PCM format are read even when the chunk declares fewer.
    std::array<uint8_t, 16> format{};
    ReadZeroFilled(source, length, fmt.BodyOffset(), format.data(), format.size());
    h.FormatTag = Word(&format[0]);
    if (h.FormatTag != 1)
        return refuse(TWaveRefusal::NotPcm);
    h.Channels = Word(&format[2]);
    h.SampleRate = DWord(&format[4]);
    h.BytesPerSec = DWord(&format[8]);
    h.BlockAlign = Word(&format[12]);
    h.BitsPerSample = Word(&format[14]);
    if (h.BitsPerSample != 16)
        return refuse(TWaveRefusal::NotSixteenBit);
    // Chunk sizes are signed 32-bit counts.
    const uint64_t afterFmt =
        RangeChecked<int32_t>(h.FmtSize) > 16 ? fmt.NextOffset() : fmt.BodyOffset() + format.size();

    // The audio is in the first chunk named exactly "data"; the end of the file or an id that
    // begins with a zero byte ends the search. A fact chunk is passed over like any other.
    TChunkWalker chunks(source, afterFmt, length);
    for (;;) {
        const std::optional<TChunk> chunk = chunks.Next();
        h.DataId = chunk ? chunk->Id : TChunkId{};
        if (!chunk || chunk->Id[0] == 0)
            return refuse(TWaveRefusal::NoData, h.DataId);
        if (IsDataChunkId(chunk->Id)) {
            h.DataSize = chunk->Size;
            info.DataOffset = chunk->BodyOffset();
            info.DataBytes = chunk->Size;
            return info;
        }
        RangeChecked<int32_t>(chunk->Size);
    }
}

std::string WaveRefusalMessage(const TWaveInfo& info) {
    const auto idError = [&info](const std::string& expected) {
        return "WAV Header error: " + expected + " expected, " +
               UpperAscii(IdToString(info.FoundId)) + " found.";
    };
    switch (info.Refusal) {
    case TWaveRefusal::None:
        break;
    case TWaveRefusal::NotRiff:
        return idError("RIFF");
    case TWaveRefusal::TooLarge:
        return WaveTooLargeMessage;
    case TWaveRefusal::NotWave:
        return idError("WAVE");
    case TWaveRefusal::NoFmt:
        return idError("FMT ");
    case TWaveRefusal::NotPcm:
        return WaveNotPcmMessage;
    case TWaveRefusal::NotSixteenBit:
        return "Wave file is " + std::to_string(info.Header.BitsPerSample) +
               "-bit format. It should be 16-bit format.";
    case TWaveRefusal::NoData:
        return idError("DATA");
    }
    return {};
}

void ReadWaveHeader(TWaveFile& file) {
    // The refusals name no file; the error says which one it was.
    AboutFile(file.FileName(), [&] {
        TDataFileSource source(file);
        const TWaveInfo info = ReadWave(source);
        file.Header = info.Header;
        if (!info.Accepted())
            throw EWaveError(WaveRefusalMessage(info));
        file.Seek(RangeChecked<uint32_t>(std::min(info.DataOffset, file.FileLength())));
    });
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
