#include "wave/WaveLib.h"

#include "platform/Checked.h"
#include "platform/PosixFile.h"
#include "platform/Translation.h"

#include <algorithm>

namespace {

// Only ASCII a-z are folded, whatever the locale.
std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool IdIsAnyCase(const ChunkId& id, const std::string& expected) {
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

std::string IdToString(const ChunkId& id) {
    return std::string(id.begin(), id.end());
}

bool IsDataChunkId(const ChunkId& id) {
    const std::string text = IdToString(id);
    return text.substr(0, text.find('\0')) == "data";
}

bool IsPrintableChunkId(const ChunkId& id) {
    for (const uint8_t b : id)
        if (b < 0x20 || b > 0x7E)
            return false;
    return true;
}

ChunkWalker::ChunkWalker(ByteSource& source, uint64_t begin, uint64_t end)
    : source_(source), next_(begin), end_(std::min(end, source.Length())) {}

std::optional<ChunkHeader> ChunkWalker::Next() {
    if (stop_ != WalkState::Running)
        return std::nullopt;
    if (next_ >= end_) {
        stop_ = WalkState::End;
        return std::nullopt;
    }
    std::array<uint8_t, 8> head{};
    ReadZeroFilled(source_, end_, next_, head.data(), head.size());
    ChunkHeader chunk;
    std::copy_n(head.begin(), chunk.Id.size(), chunk.Id.begin());
    chunk.Size = DWord(head.data() + 4);
    chunk.Offset = next_;
    if (end_ - next_ < head.size())
        stop_ = WalkState::HeaderCut;
    else if (chunk.BodyOffset() + chunk.Size > end_) // the pad byte may be missing at the end
        stop_ = WalkState::BodyCut;
    else
        next_ = chunk.NextOffset();
    return chunk;
}

uint32_t FrameBytesOf(const WaveHeader& header) {
    if (header.BitsPerSample != 16 && header.BlockAlign != 0)
        return header.BlockAlign;
    return header.Channels != 0 ? uint32_t{header.Channels} * 2 : 2;
}

uint64_t WholeFrameBytes(uint64_t dataSize, uint32_t frameBytes) {
    const uint64_t frame = frameBytes != 0 ? frameBytes : 2;
    return dataSize - dataSize % frame;
}

namespace {

constexpr uint64_t Id3v1Bytes = 128;

// The chunk at pos, when its id is four printable ASCII characters and its body ends by `end`.
std::optional<ChunkHeader> ChunkAt(ByteSource& source, uint64_t pos, uint64_t end) {
    ChunkWalker walker(source, pos, end);
    std::optional<ChunkHeader> chunk = walker.Next();
    if (!chunk || walker.Stop() != ChunkWalker::WalkState::Running ||
        !IsPrintableChunkId(chunk->Id))
        return std::nullopt;
    return chunk;
}

bool OnlyZeros(ByteSource& source, uint64_t pos, uint64_t end) {
    std::array<uint8_t, 65536> block{};
    while (pos < end) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(end - pos, block.size()));
        const size_t got = source.ReadAt(pos, block.data(), want);
        if (got != want)
            return false;
        for (size_t i = 0; i < got; ++i)
            if (block[i] != 0)
                return false;
        pos += got;
    }
    return true;
}

// What follows the declared audio, told apart finer than SourceTail: bytes that are no chunk
// (what a recorder writes past a size it never fixed) or a second data chunk.
enum class TailKind { Whole, NoChunks, SecondData, HoldsLess };

TailKind ReadTail(ByteSource& source, uint64_t dataStart, uint64_t dataSize, bool declared64) {
    // A damaged file could hold millions of tiny "chunks"; past this many it is kept as one
    // that holds something else.
    constexpr int MaxChunks = 4096;
    const uint64_t dataEnd = dataStart + dataSize;
    uint64_t end = source.Length();
    if (end < dataEnd)
        return TailKind::HoldsLess;
    // No RIFF header can declare it all: its sizes wrapped, whatever the bytes past them are.
    if (!declared64 && end > UINT32_MAX)
        return TailKind::NoChunks;
    if (end - dataEnd >= Id3v1Bytes) {
        std::array<uint8_t, 3> tag{};
        if (source.ReadAt(end - Id3v1Bytes, tag.data(), tag.size()) == tag.size() &&
            tag == std::array<uint8_t, 3>{'T', 'A', 'G'})
            end -= Id3v1Bytes;
    }
    uint64_t pos = dataEnd + (dataSize & 1u);
    bool padMayBeMissing = (dataSize & 1u) != 0;
    for (int chunks = 0; pos < end; ++chunks) {
        std::optional<ChunkHeader> chunk;
        if (chunks < MaxChunks) {
            chunk = ChunkAt(source, pos, end);
            // The pad byte of an odd size may be missing: the next chunk then starts a byte early.
            if (!chunk && padMayBeMissing)
                chunk = ChunkAt(source, pos - 1, end);
        }
        if (!chunk)
            return OnlyZeros(source, pos, end) ? TailKind::Whole : TailKind::NoChunks;
        if (UpperAscii(IdToString(chunk->Id)) == "DATA")
            return TailKind::SecondData;
        pos = chunk->NextOffset();
        padMayBeMissing = (chunk->Size & 1u) != 0;
    }
    return TailKind::Whole;
}

} // namespace

SourceTail ReadSourceTail(ByteSource& source, uint64_t dataStart, uint64_t dataBytes,
                          bool declared64) {
    switch (ReadTail(source, dataStart, dataBytes, declared64)) {
    case TailKind::Whole:
        return SourceTail::Whole;
    case TailKind::HoldsLess:
        return SourceTail::HoldsLess;
    case TailKind::NoChunks:
    case TailKind::SecondData:
        break;
    }
    return SourceTail::HoldsMore;
}

SourceTail ReadSourceTail(WaveFile& file, uint32_t dataStart) {
    DataFileSource source(file);
    return ReadSourceTail(source, dataStart, file.Header.DataSize, false);
}

namespace {

constexpr uint16_t TagPcm = 1;
constexpr uint16_t TagFloat = 3;
constexpr uint16_t TagExtensible = 0xFFFE;
constexpr uint32_t Ds64Bytes = 28; // RIFF size, data size, sample count (64-bit), table length

// The 14 bytes that follow the sub-format's tag in the GUID of every format of the
// WAVE_FORMAT_EXTENSIBLE family (KSDATAFORMAT_SUBTYPE_PCM, _IEEE_FLOAT).
constexpr std::array<uint8_t, 14> GuidTail{0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint64_t QWord(const uint8_t* bytes) {
    return uint64_t{DWord(bytes)} | uint64_t{DWord(bytes + 4)} << 32;
}

// The numbers of a format that both readers check, in this order: channels (1 to maxChannels),
// the sample rate, the block align (the channels' samples) and the byte rate (rate x block align).
WaveRefusal CheckFormatNumbers(const WaveFormat& f, uint16_t maxChannels) {
    if (f.Channels < 1 || f.Channels > maxChannels)
        return WaveRefusal::BadChannels;
    if (f.SampleRate == 0 || f.SampleRate > MaxWaveSampleRate)
        return WaveRefusal::BadRate;
    if (f.BlockAlign != f.Channels * ((f.Bits + 7) / 8))
        return WaveRefusal::BadBlockAlign;
    if (uint64_t{f.BytesPerSec} != uint64_t{f.SampleRate} * f.BlockAlign)
        return WaveRefusal::BadByteRate;
    return WaveRefusal::None;
}

// How far before the end of the file the chunks that may follow an unfinished recording's audio
// are looked for: tags with pictures run to a few megabytes.
constexpr uint64_t TrailerSearchBytes = 16 << 20;

bool IdIs(const uint8_t* bytes, const char (&id)[5]) {
    return std::equal(bytes, bytes + 4, id);
}

// An ID3v2 tag's 10-byte header ("ID3", version 2 to 4, flags, a size of four 7-bit bytes): the
// tag's whole length.
std::optional<uint64_t> Id3TagBytes(const uint8_t* head) {
    if (!std::equal(head, head + 3, "ID3") || head[3] < 2 || head[3] > 4 || head[4] == 0xFF)
        return std::nullopt;
    uint64_t size = 0;
    for (int i = 6; i < 10; ++i) {
        if (head[i] >= 0x80)
            return std::nullopt;
        size = size << 7 | head[i];
    }
    const bool footer = (head[5] & 0x10) != 0;
    return 10 + size + (footer ? 10 : 0);
}

// The ids of the chunks that follow audio (tags, metadata, padding), and the start of an ID3v2
// tag: the four bytes where a trailer may start.
bool TrailerIdAt(const uint8_t* bytes) {
    static constexpr const char* Known[] = {"LIST", "id3 ", "ID3 ", "JUNK", "PAD ", "cue ",
                                            "smpl", "inst", "bext", "iXML", "fact", "_PMX",
                                            "DISP", "acid", "cart", "axml", "umid"};
    if (std::equal(bytes, bytes + 3, "ID3") && bytes[3] >= 2 && bytes[3] <= 4)
        return true;
    return std::any_of(std::begin(Known), std::end(Known),
                       [&](const char* id) { return std::equal(id, id + 4, bytes); });
}

// Whether what starts at pos and runs to `end` is what a recorder or a tagger puts after the
// audio: an ID3v2 tag or a chunk that carries tags or metadata, then chunks up to the end exactly.
// Only a tag (LIST, id3 , ID3 chunk or ID3v2) may be cut by the end, as a recorder stopped while
// writing it leaves it: a chunk needs its exact size to be told from audio.
bool TrailerAt(ByteSource& source, uint64_t pos, uint64_t end) {
    std::array<uint8_t, 12> head{};
    ReadZeroFilled(source, end, pos, head.data(), head.size());
    const auto printable = [](const uint8_t* bytes) {
        return IsPrintableChunkId({bytes[0], bytes[1], bytes[2], bytes[3]});
    };
    uint64_t chunksFrom = pos;
    if (const std::optional<uint64_t> tag = Id3TagBytes(head.data())) {
        if (pos + *tag >= end)
            return true;
        chunksFrom = pos + *tag;
    } else {
        if (!TrailerIdAt(head.data()))
            return false;
        const bool tagChunk =
            IdIs(head.data(), "LIST") || IdIs(head.data(), "id3 ") || IdIs(head.data(), "ID3 ");
        if (tagChunk && DWord(&head[4]) > end - pos - 8 && end - pos >= 12) {
            // Cut by the end: a list names its kind, an ID3 chunk holds an ID3v2 tag.
            return IdIs(head.data(), "LIST") ? printable(&head[8])
                                             : std::equal(&head[8], &head[11], "ID3");
        }
    }
    ChunkWalker chunks(source, chunksFrom, end);
    while (const std::optional<ChunkHeader> chunk = chunks.Next()) {
        if (!IsPrintableChunkId(chunk->Id) || IsDataChunkId(chunk->Id))
            return false;
    }
    return chunks.Stop() == ChunkWalker::WalkState::End;
}

// Where the audio of a data chunk read to the end of the file ends: before an ID3v1 tag at the
// end and before the tags and chunks that follow the audio up to the end (TrailerAt), looked for
// where a chunk can follow whole frames (with its pad byte, or without). The end of the file
// when nothing follows the audio.
uint64_t AudioEndOf(ByteSource& source, uint64_t dataStart, uint32_t frameBytes) {
    uint64_t end = source.Length();
    if (end <= dataStart)
        return end;
    if (end - dataStart >= Id3v1Bytes) {
        std::array<uint8_t, 3> tag{};
        ReadZeroFilled(source, end, end - Id3v1Bytes, tag.data(), tag.size());
        if (tag == std::array<uint8_t, 3>{'T', 'A', 'G'})
            end -= Id3v1Bytes;
    }
    const uint64_t frame = std::max<uint32_t>(frameBytes, 1);
    const uint64_t from =
        end - dataStart > TrailerSearchBytes ? end - TrailerSearchBytes : dataStart;
    std::array<uint8_t, 65536> block{};
    for (uint64_t at = from; at + 4 <= end;) {
        const size_t got = source.ReadAt(
            at, block.data(), static_cast<size_t>(std::min<uint64_t>(end - at, block.size())));
        if (got < 4)
            break;
        for (size_t i = 0; i + 4 <= got; ++i) {
            const uint64_t pos = at + i;
            const uint64_t inFrame = (pos - dataStart) % frame;
            // A chunk after an odd number of audio bytes follows their pad byte.
            const bool afterFrames = inFrame == 0 || (inFrame == 1 && (pos - dataStart) % 2 == 0);
            if (afterFrames && TrailerIdAt(&block[i]) && TrailerAt(source, pos, end))
                return pos;
        }
        at += got - 3;
    }
    return end;
}

// A data chunk that declares more than the file holds gives the whole frames the file holds
// before what follows the audio.
void FitAudioToFile(ByteSource& source, WaveInfo& info, uint64_t length, uint32_t frameBytes) {
    if (info.DataOffset + info.DataBytes <= length)
        return;
    const uint64_t audioEnd = AudioEndOf(source, info.DataOffset, frameBytes);
    const uint64_t held = audioEnd > info.DataOffset ? audioEnd - info.DataOffset : 0;
    info.DataBytes = WholeFrameBytes(held, frameBytes);
    info.CutShort = true;
}

// The all-formats reading of a fmt chunk's body (its first 40 bytes, zeros past its declared
// size): the refusal, or None, with info.Format filled as far as it was read.
WaveRefusal ReadFormat(const std::array<uint8_t, 40>& body, uint32_t bodySize, WaveInfo& info) {
    WaveFormat& f = info.Format;
    f.FormatTag = Word(&body[0]);
    f.Channels = Word(&body[2]);
    f.SampleRate = DWord(&body[4]);
    f.BytesPerSec = DWord(&body[8]);
    f.BlockAlign = Word(&body[12]);
    f.Bits = Word(&body[14]);
    f.ValidBits = f.Bits;
    uint16_t tag = f.FormatTag;
    if (tag == TagExtensible) {
        // cbSize 22: valid bits, channel mask, sub-format GUID.
        if (bodySize < body.size() || !std::equal(GuidTail.begin(), GuidTail.end(), &body[26]))
            return WaveRefusal::NotPcm;
        f.ValidBits = Word(&body[18]) != 0 ? Word(&body[18]) : f.Bits;
        f.ChannelMask = DWord(&body[20]);
        tag = Word(&body[24]);
    }
    if (tag != TagPcm && tag != TagFloat)
        return WaveRefusal::NotPcm;
    f.Kind = tag == TagFloat ? SampleKind::Float : SampleKind::Integer;
    const bool bitsTaken = f.Kind == SampleKind::Float
                               ? f.Bits == 32 || f.Bits == 64
                               : f.Bits == 8 || f.Bits == 16 || f.Bits == 24 || f.Bits == 32;
    if (!bitsTaken)
        return WaveRefusal::BadBits;
    return CheckFormatNumbers(f, FormatPolicy::EveryFormat().MaxChannels());
}

// The header record's format fields, as a 44-byte header holds them.
void FillHeaderFormat(const WaveFormat& f, WaveHeader& h) {
    h.FormatTag = f.FormatTag;
    h.Channels = f.Channels;
    h.SampleRate = f.SampleRate;
    h.BytesPerSec = f.BytesPerSec;
    h.BlockAlign = f.BlockAlign;
    h.BitsPerSample = f.Bits;
}

// A reading of the first 12 bytes as they stand: the container's id and size and the form type.
WaveInfo ReadContainerIds(ByteSource& source, uint64_t length) {
    WaveInfo info;
    const ChunkHeader riff = ChunkWalker(source, 0, length).Next().value_or(ChunkHeader{});
    info.Header.RiffId = riff.Id;
    info.Header.RiffSize = riff.Size;
    ReadZeroFilled(source, length, 8, info.Header.WaveId.data(), info.Header.WaveId.size());
    return info;
}

// info refused for refusal, found being the id that was met where another was expected.
WaveInfo Refused(WaveInfo& info, WaveRefusal refusal, const ChunkId& found = {}) {
    info.Refusal = refusal;
    info.FoundId = found;
    return info;
}

WaveInfo ReadAnyWave(ByteSource& source) {
    const uint64_t length = source.Length();
    WaveInfo info = ReadContainerIds(source, length);
    WaveHeader& h = info.Header;

    if (IdIsAnyCase(h.RiffId, "RF64"))
        info.Container = WaveContainer::Rf64;
    else if (IdIsAnyCase(h.RiffId, "BW64"))
        info.Container = WaveContainer::Bw64;
    else if (!IdIsAnyCase(h.RiffId, "RIFF"))
        return Refused(info, WaveRefusal::NotRiff, h.RiffId);
    if (!IdIsAnyCase(h.WaveId, "WAVE"))
        return Refused(info, WaveRefusal::NotWave, h.WaveId);

    ChunkWalker chunks(source, 12, length);
    std::optional<uint64_t> ds64RiffSize;
    std::optional<uint64_t> ds64DataSize;
    if (info.Container != WaveContainer::Riff) {
        const std::optional<ChunkHeader> ds64 = chunks.Next();
        if (!ds64 || !IdIsAnyCase(ds64->Id, "ds64") || ds64->Size < Ds64Bytes ||
            chunks.Stop() != ChunkWalker::WalkState::Running)
            return Refused(info, WaveRefusal::NoDs64, ds64 ? ds64->Id : ChunkId{});
        std::array<uint8_t, Ds64Bytes> sizes{};
        ReadZeroFilled(source, length, ds64->BodyOffset(), sizes.data(), sizes.size());
        ds64RiffSize = QWord(&sizes[0]);
        ds64DataSize = QWord(&sizes[8]);
    }

    // The first fmt chunk counts; the audio is in the first chunk named exactly "data". The end
    // of the file or an id that begins with a zero byte ends the search.
    bool fmtFound = false;
    for (;;) {
        const std::optional<ChunkHeader> chunk = chunks.Next();
        const ChunkId id = chunk ? chunk->Id : ChunkId{};
        if (!chunk || id[0] == 0) {
            h.DataId = id;
            return Refused(info, fmtFound ? WaveRefusal::NoData : WaveRefusal::NoFmt, id);
        }
        if (!fmtFound && IdIsAnyCase(id, "fmt ")) {
            fmtFound = true;
            h.FmtId = id;
            h.FmtSize = chunk->Size;
            info.FmtOffset = chunk->Offset;
            info.FmtBytes = chunk->Size;
            std::array<uint8_t, 40> body{};
            ReadZeroFilled(source, std::min(length, chunk->BodyOffset() + chunk->Size),
                           chunk->BodyOffset(), body.data(), body.size());
            const WaveRefusal refusal = ReadFormat(body, chunk->Size, info);
            FillHeaderFormat(info.Format, h);
            if (refusal != WaveRefusal::None)
                return Refused(info, refusal);
            continue;
        }
        if (!IsDataChunkId(id))
            continue;
        h.DataId = id;
        if (!fmtFound)
            return Refused(info, WaveRefusal::NoFmt, id);
        h.DataSize = chunk->Size;
        info.DataOffset = chunk->BodyOffset();
        info.DataBytes = ds64DataSize && chunk->Size == UINT32_MAX ? *ds64DataSize : chunk->Size;
        break;
    }

    FitAudioToFile(source, info, length, info.Format.BlockAlign);
    // A file whose RIFF chunk declares its audio whole and ends within the file was finished:
    // what follows that chunk is not the recording's.
    const uint64_t riffBytes =
        ds64RiffSize && h.RiffSize == UINT32_MAX ? *ds64RiffSize : uint64_t{h.RiffSize};
    const bool finished = info.DataBytes > 0 && riffBytes <= length - 8 &&
                          info.DataOffset + info.DataBytes <= riffBytes + 8;
    // An unfinished recording: nothing but audio (no chunks) after what the data chunk declares,
    // up to the chunks that may follow it.
    if (!finished && info.DataOffset + info.DataBytes < length &&
        ReadTail(source, info.DataOffset, info.DataBytes, info.Container != WaveContainer::Riff) ==
            TailKind::NoChunks) {
        const uint64_t all =
            AudioEndOf(source, info.DataOffset, info.Format.BlockAlign) - info.DataOffset;
        const uint64_t whole = WholeFrameBytes(all, info.Format.BlockAlign);
        if (whole > info.DataBytes) {
            info.DataBytes = whole;
            info.Recovered = true;
        }
    }
    return info;
}

WaveInfo ReadPcm16Wave(ByteSource& source) {
    const uint64_t length = source.Length();
    WaveInfo info = ReadContainerIds(source, length);
    WaveHeader& h = info.Header;

    // The RIFF chunk spans the file; its declared size is looked at only for the 2 GB limit.
    if (!IdIsAnyCase(h.RiffId, "RIFF"))
        return Refused(info, WaveRefusal::NotRiff, h.RiffId);
    // A size that runs past the end of the file is a placeholder: what the file holds counts.
    if (std::min<uint64_t>(h.RiffSize, length > 8 ? length - 8 : 0) > INT32_MAX)
        return Refused(info, WaveRefusal::TooLarge);
    if (!IdIsAnyCase(h.WaveId, "WAVE"))
        return Refused(info, WaveRefusal::NotWave, h.WaveId);

    ChunkHeader fmt = ChunkWalker(source, 12, length).Next().value_or(ChunkHeader{});
    // The all-formats join's own output of 16-bit audio keeps room for a ds64 chunk first.
    if (IdToString(fmt.Id) == "JUNK")
        fmt = ChunkWalker(source, fmt.NextOffset(), length).Next().value_or(ChunkHeader{});
    h.FmtId = fmt.Id;
    if (!IdIsAnyCase(h.FmtId, "fmt "))
        return Refused(info, WaveRefusal::NoFmt, h.FmtId);
    info.FmtOffset = fmt.Offset;
    h.FmtSize = fmt.Size;
    // The 16 bytes of the PCM format are read even when the chunk declares fewer.
    std::array<uint8_t, 16> format{};
    ReadZeroFilled(source, length, fmt.BodyOffset(), format.data(), format.size());
    h.FormatTag = Word(&format[0]);
    if (h.FormatTag != 1)
        return Refused(info, WaveRefusal::NotPcm);
    h.Channels = Word(&format[2]);
    h.SampleRate = DWord(&format[4]);
    h.BytesPerSec = DWord(&format[8]);
    h.BlockAlign = Word(&format[12]);
    h.BitsPerSample = Word(&format[14]);
    if (h.BitsPerSample != 16)
        return Refused(info, WaveRefusal::NotSixteenBit);
    info.Format = {h.FormatTag, SampleKind::Integer, h.BitsPerSample, h.BitsPerSample, h.Channels,
                   0,           h.SampleRate,        h.BytesPerSec,   h.BlockAlign};
    if (const WaveRefusal refusal =
            CheckFormatNumbers(info.Format, FormatPolicy::Plain().MaxChannels());
        refusal != WaveRefusal::None)
        return Refused(info, refusal);
    // Chunk sizes are signed 32-bit counts.
    const uint64_t afterFmt =
        RangeChecked<int32_t>(h.FmtSize) > 16 ? fmt.NextOffset() : fmt.BodyOffset() + format.size();

    // The audio is in the first chunk named exactly "data"; the end of the file or an id that
    // begins with a zero byte ends the search. A fact chunk is passed over like any other.
    ChunkWalker chunks(source, afterFmt, length);
    for (;;) {
        const std::optional<ChunkHeader> chunk = chunks.Next();
        h.DataId = chunk ? chunk->Id : ChunkId{};
        if (!chunk || chunk->Id[0] == 0)
            return Refused(info, WaveRefusal::NoData, h.DataId);
        if (IsDataChunkId(chunk->Id)) {
            h.DataSize = chunk->Size;
            info.DataOffset = chunk->BodyOffset();
            info.DataBytes = chunk->Size;
            FitAudioToFile(source, info, length, h.BlockAlign);
            return info;
        }
        RangeChecked<int32_t>(chunk->Size);
    }
}

} // namespace

WaveInfo ReadWave(ByteSource& source, FormatPolicy policy) {
    if (policy.ReadsEveryFormat())
        return ReadAnyWave(source);
    WaveInfo info = ReadPcm16Wave(source);
    if (info.Accepted())
        return info;
    // Only a file that the all-formats reader takes as it stands is worth naming the preference.
    const WaveInfo any = ReadAnyWave(source);
    info.AllFormatsWouldAccept = any.Accepted();
    if (info.AllFormatsWouldAccept)
        info.Format = any.Format;
    return info;
}

bool RefusalNamesFile(WaveRefusal refusal) {
    return refusal == WaveRefusal::BadByteRate;
}

std::string WaveRefusalMessage(const WaveInfo& info, const std::string& shortName) {
    const auto idError = [&info](const std::string& expected) {
        return FillIn(Translated("WAV Header error: %1 expected, %2 found."),
                      {expected, UpperAscii(IdToString(info.FoundId))});
    };
    switch (info.Refusal) {
    case WaveRefusal::None:
        break;
    case WaveRefusal::NotRiff:
        return idError("RIFF");
    case WaveRefusal::TooLarge:
        return Translated(WaveTooLargeMessage);
    case WaveRefusal::NotWave:
        return idError("WAVE");
    case WaveRefusal::NoFmt:
        return idError("FMT ");
    case WaveRefusal::NotPcm:
        // The extensible form of a format the reader of every format takes is no other coding.
        if (info.AllFormatsWouldAccept && info.Format.FormatTag == TagExtensible)
            return Translated("WAV file is in the extensible format. It should be in the plain "
                              "PCM format.");
        return Translated(WaveNotPcmMessage);
    case WaveRefusal::NotSixteenBit:
        return FillIn(Translated("Wave file is %1-bit format. It should be 16-bit format."),
                      {std::to_string(info.Header.BitsPerSample)});
    case WaveRefusal::NoData:
        return idError("DATA");
    case WaveRefusal::NoDs64:
        // A ds64 chunk that is there but cannot hold the sizes is not a missing one.
        if (IdIsAnyCase(info.FoundId, "ds64"))
            return Translated("WAV Header error: the DS64 chunk is too short to hold the sizes.");
        return idError("DS64");
    case WaveRefusal::BadBits:
        if (info.Format.Kind == SampleKind::Float)
            return FillIn(Translated("Wave file is %1-bit float format. It should be 32 or "
                                     "64-bit float format."),
                          {std::to_string(info.Format.Bits)});
        return FillIn(
            Translated("Wave file is %1-bit format. It should be 8, 16, 24 or 32-bit format."),
            {std::to_string(info.Format.Bits)});
    case WaveRefusal::BadChannels:
        // The plain policy reads only mono and stereo.
        if (info.Format.Channels > FormatPolicy::Plain().MaxChannels() &&
            info.Format.Channels <= FormatPolicy::EveryFormat().MaxChannels())
            return FillIn(Translated("WAV file has %1 channels. It should be Mono or Stereo."),
                          {std::to_string(info.Format.Channels)});
        return FillIn(Translated("WAV file has %1 channels. It should have 1 to %2 channels."),
                      {std::to_string(info.Format.Channels),
                       std::to_string(FormatPolicy::EveryFormat().MaxChannels())});
    case WaveRefusal::BadRate:
        return FillIn(Translated("WAV file has a sample rate of %1 Hz. It should be 1 to %2 Hz."),
                      {std::to_string(info.Format.SampleRate), std::to_string(MaxWaveSampleRate)});
    case WaveRefusal::BadByteRate:
        return shortName.empty()
                   ? std::string(Translated("WAV file has a wrong byte rate in its header."))
                   : FillIn(Translated("%1 has a wrong byte rate in its header."), {shortName});
    case WaveRefusal::BadBlockAlign: {
        const WaveFormat& f = info.Format;
        return FillIn(TranslatedCount("WAV file has a block alignment of %1 bytes. It should be "
                                      "%2 bytes for %3 channel of %4-bit samples.",
                                      "WAV file has a block alignment of %1 bytes. It should be "
                                      "%2 bytes for %3 channels of %4-bit samples.",
                                      f.Channels),
                      {std::to_string(f.BlockAlign), std::to_string(f.Channels * (f.Bits / 8)),
                       std::to_string(f.Channels), std::to_string(f.Bits)});
    }
    }
    return {};
}

WaveInfo ReadWaveHeader(WaveFile& file, FormatPolicy policy) {
    // The refusals name no file; the error says which one it was.
    const WaveInfo info = AboutFile(file.FileName(), [&] {
        DataFileSource source(file, DataFile::BufferSize);
        return ReadWave(source, policy);
    });
    file.Header = info.Header;
    if (!info.Accepted()) {
        WaveRefusalError refusal(WaveRefusalMessage(info, ShortFileName(file.FileName())),
                                 info.AllFormatsWouldAccept, info.Format);
        if (!RefusalNamesFile(info.Refusal))
            refusal.SetFile(file.FileName());
        throw refusal;
    }
    AboutFile(file.FileName(), [&] {
        file.Seek(RangeChecked<uint32_t>(std::min(info.DataOffset, file.FileLength())));
    });
    return info;
}

void WriteWaveHeader(WaveFile& file) {
    WaveHeader& h = file.Header;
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
