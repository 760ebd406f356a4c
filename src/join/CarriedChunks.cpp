/*
 * Reads from a source WAV the chunks a join carries over, and supplies the little-endian writers
 * the join uses to emit them. Reading walks the chunks before and after the data chunk with
 * ChunkWalker, skipping any chunk that is cut short or declares more than MaxCarriedChunkBytes.
 * ReadJoinedHead keeps the fmt, bext and iXML bodies. ReadSourceMarkers collects cue points and
 * their adtl entries, then drops entries whose cue id was not kept. AlignPadBytes sizes a JUNK
 * chunk so that the output's audio sits at the same offset within a block as the source's.
 */
#include "join/CarriedChunks.h"

#include "platform/Checked.h"
#include "platform/Exception.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>

namespace {

constexpr uint64_t RiffHeadBytes = 12; // "RIFF", its size, "WAVE"
// Each cue point record: id at byte 0, sample offset at byte 20.
constexpr uint32_t CuePointBytes = 24;
constexpr size_t FmtFormatBytes = 16;

bool IsId(const ChunkId& id, const char (&text)[5]) {
    return std::equal(id.begin(), id.end(), text);
}

// A short read shrinks the body to what the source actually holds, so a cut chunk gives a shorter
// body.
std::vector<uint8_t> BodyOf(ByteSource& source, const ChunkHeader& chunk) {
    std::vector<uint8_t> body(chunk.Size);
    body.resize(source.ReadAt(chunk.BodyOffset(), body.data(), body.size()));
    return body;
}

// Calls visit for every whole chunk in [begin, end): one whose header and body lie inside it.
void ForEachChunk(ByteSource& source, uint64_t begin, uint64_t end,
                  const std::function<void(const ChunkHeader&)>& visit) {
    if (begin >= end)
        return;
    ChunkWalker walker(source, begin, end);
    while (const std::optional<ChunkHeader> chunk = walker.Next()) {
        // The walk stops at the first chunk the range cuts; that chunk and any after it are not
        // visited.
        if (walker.Stop() == ChunkWalker::WalkState::HeaderCut ||
            walker.Stop() == ChunkWalker::WalkState::BodyCut)
            return;
        visit(*chunk);
    }
}

// Calls visit for every whole chunk of the file but its audio: before and after the data chunk.
void ForEachOtherChunk(ByteSource& source, const WaveInfo& info,
                       const std::function<void(const ChunkHeader&)>& visit) {
    // DataOffset is where the data body starts, so the data chunk's 8-byte header begins 8 bytes
    // earlier; the guard keeps the subtraction from wrapping.
    const uint64_t dataHead = info.DataOffset >= 8 ? info.DataOffset - 8 : 0;
    ForEachChunk(source, RiffHeadBytes, dataHead, visit);
    const uint64_t dataEnd =
        CheckedAdd(CheckedAdd(info.DataOffset, info.DataBytes), info.DataBytes & 1u);
    ForEachChunk(source, dataEnd, source.Length(), visit);
}

} // namespace

std::vector<uint8_t> FactBody(const WaveFormat& format, uint64_t frames) {
    std::vector<uint8_t> body;
    // FormatTag 1 is plain PCM; every other tag gets the 4-byte frame count.
    if (format.FormatTag != 1)
        AppendU32(body, static_cast<uint32_t>(std::min<uint64_t>(frames, UINT32_MAX)));
    return body;
}

JoinedHead ReadJoinedHead(ByteSource& source, const WaveInfo& info) {
    JoinedHead head;
    const std::optional<ChunkHeader> fmt =
        ChunkWalker(source, info.FmtOffset, source.Length()).Next();
    // The fmt header must be readable where the reader found it, and no larger than the carry
    // limit.
    if (!fmt || fmt->Size > MaxCarriedChunkBytes)
        RaiseOutOfRange();
    head.Fmt = BodyOf(source, *fmt);
    // A fmt chunk declaring fewer than the 16 bytes of the format (or cut short) holds what
    // the reader took as them.
    if (head.Fmt.size() < FmtFormatBytes) {
        head.Fmt.resize(FmtFormatBytes);
        // Reads 16 bytes again from the start of the fmt body, bounded by the source's length.
        ReadZeroFilled(source, source.Length(), fmt->BodyOffset(), head.Fmt.data(),
                       head.Fmt.size());
    }
    // Recorders that write their metadata once the audio is done put it after the audio.
    ForEachOtherChunk(source, info, [&](const ChunkHeader& chunk) {
        if (chunk.Size > MaxCarriedChunkBytes)
            return;
        // Chunks are visited in file order, so the first of each kind wins and chunks before the
        // audio come first.
        if (IsId(chunk.Id, "bext") && head.Bext.empty())
            head.Bext = BodyOf(source, chunk);
        else if (IsId(chunk.Id, "iXML") && head.Ixml.empty())
            head.Ixml = BodyOf(source, chunk);
    });
    return head;
}

SourceMarkers ReadSourceMarkers(ByteSource& source, const WaveInfo& info) {
    SourceMarkers markers;
    bool cueRead = false;
    std::unordered_set<uint32_t> cueIds;
    std::set<std::pair<uint32_t, std::string>> noteKeys; // cue id and kind

    ForEachOtherChunk(source, info, [&](const ChunkHeader& chunk) {
        if (chunk.Size > MaxCarriedChunkBytes)
            return;
        // Only the first cue chunk counts, even when it turns out too short to hold any points.
        if (IsId(chunk.Id, "cue ") && !cueRead) {
            cueRead = true;
            const std::vector<uint8_t> body = BodyOf(source, chunk);
            if (body.size() < 4)
                return;
            // The declared count is clamped to the records actually present: 10 declared in a
            // 100-byte body gives (100 - 4) / 24 = 4.
            const uint64_t count =
                std::min<uint64_t>(U32At(body, 0), (body.size() - 4) / CuePointBytes);
            for (uint64_t i = 0; i < count; ++i) {
                const size_t at = 4 + static_cast<size_t>(i) * CuePointBytes;
                const uint32_t id = U32At(body, at);
                // A repeated id is skipped, so its first record stands.
                if (cueIds.contains(id))
                    continue;
                // The cap is checked before inserting, so exactly MaxCarriedMarkers points are
                // kept, and Capped is set only when a further distinct id exists.
                if (markers.Cues.size() == MaxCarriedMarkers) {
                    markers.Capped = true;
                    break;
                }
                cueIds.insert(id);
                markers.Cues.push_back({id, U32At(body, at + 20)});
            }
        } else if (IsId(chunk.Id, "LIST") && chunk.Size >= 4) {
            ChunkId type{};
            if (source.ReadAt(chunk.BodyOffset(), type.data(), type.size()) != type.size() ||
                !IsId(type, "adtl"))
                return;
            // Entries are walked inside the LIST body, after its 4-byte type.
            ForEachChunk(source, chunk.BodyOffset() + 4, chunk.BodyOffset() + chunk.Size,
                         [&](const ChunkHeader& entry) {
                             if (!IsId(entry.Id, "labl") && !IsId(entry.Id, "note") &&
                                 !IsId(entry.Id, "ltxt"))
                                 return;
                             std::vector<uint8_t> body = BodyOf(source, entry);
                             // An ltxt entry needs a cue id and a sample length; labl and note
                             // need only the cue id.
                             if (body.size() < (IsId(entry.Id, "ltxt") ? 8u : 4u))
                                 return;
                             // One entry is kept per cue id and kind; later duplicates are
                             // dropped.
                             if (!noteKeys.insert({U32At(body, 0), IdToString(entry.Id)}).second)
                                 return;
                             markers.Notes.push_back(
                                 {entry.Id, U32At(body, 0),
                                  std::vector<uint8_t>(body.begin() + 4, body.end())});
                         });
        }
    });
    // Filtered only after the whole walk, because a LIST may come before the cue chunk.
    std::erase_if(markers.Notes,
                  [&](const SourceNote& note) { return !cueIds.contains(note.CueId); });
    return markers;
}

void AppendId(std::vector<uint8_t>& out, const char (&id)[5]) {
    // Byte by byte: GCC 12 warns falsely about a range insert of a literal at -O2.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(id[i]));
}

void AppendU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void AppendU32(std::vector<uint8_t>& out, uint32_t value) {
    AppendU16(out, static_cast<uint16_t>(value));
    AppendU16(out, static_cast<uint16_t>(value >> 16));
}

void AppendU64(std::vector<uint8_t>& out, uint64_t value) {
    AppendU32(out, static_cast<uint32_t>(value));
    AppendU32(out, static_cast<uint32_t>(value >> 32));
}

void AppendChunk(std::vector<uint8_t>& out, const char (&id)[5], const std::vector<uint8_t>& body) {
    AppendId(out, id);
    // The size field holds the unpadded body size; the pad byte is not counted in it.
    AppendU32(out, RangeChecked<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 != 0)
        out.push_back(0);
}

// bytes.at throws std::out_of_range when fewer than four bytes remain.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t{bytes.at(at)} | uint32_t{bytes.at(at + 1)} << 8 |
           uint32_t{bytes.at(at + 2)} << 16 | uint32_t{bytes.at(at + 3)} << 24;
}

uint32_t AlignPadBytes(uint64_t headBytes, uint64_t audioOffset, uint32_t blockBytes) {
    // Chunks have even sizes, so only an even shift is possible; parity is correct even when the
    // unsigned subtraction wraps, since 2^64 is even.
    if (blockBytes == 0 || (headBytes - audioOffset) % 2 != 0)
        return 0;
    // Example: block 4096, audioOffset 44, headBytes 100 gives (44 + 4096 - 100) % 4096 = 4040,
    // and the audio then starts at 4140, which is 44 modulo 4096; a pad of 4 would become 4100.
    const auto pad = static_cast<uint32_t>(
        (audioOffset % blockBytes + blockBytes - headBytes % blockBytes) % blockBytes);
    // A chunk takes 8 bytes at least: a smaller distance takes a block more.
    return pad == 0 || pad >= 8 ? pad : pad + blockBytes;
}
