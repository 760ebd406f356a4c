/*
 * Builds RIFF and RF64 byte images for tests, well-formed or with chosen wrong sizes. RiffChunk
 * frames each chunk, the fmt and cue helpers make bodies, and RiffWave or Rf64Wave put a file
 * header before the finished chunks.
 */
#include "RiffFiles.h"

#include <algorithm>

namespace testing_support {

Bytes RiffChunk(const char (&id)[5], const Bytes& body, std::optional<uint32_t> declaredSize) {
    Bytes out;
    PutId(out, id);
    PutU32(out, declaredSize.value_or(static_cast<uint32_t>(body.size())));
    out.insert(out.end(), body.begin(), body.end());
    // Padding follows the real body length, not the declared size: a 3-byte body gives 8 + 3 + 1 =
    // 12 bytes.
    if (body.size() % 2 == 1)
        out.push_back(0xCC);
    return out;
}

Bytes FmtChunk(const FmtSpec& spec, const char (&id)[5]) {
    const auto blockAlign = static_cast<uint16_t>(spec.channels * spec.bits / 8);
    Bytes body;
    PutU16(body, spec.tag);
    PutU16(body, spec.channels);
    PutU32(body, spec.sampleRate);
    PutU32(body, spec.sampleRate * blockAlign);
    PutU16(body, blockAlign);
    PutU16(body, spec.bits);
    // The stored body is the declared size held within 16..64 and filled with 0xEE. Size 18 stores
    // 2 extra bytes, while 0xFFFFFFFF stores 48 yet still declares the full value.
    body.resize(std::clamp<uint32_t>(spec.size, 16, 64), 0xEE); // a huge declared size stays small
    return RiffChunk(id, body, spec.size);
}

Bytes ExtensibleFmtChunk(uint16_t subTag, uint16_t channels, uint16_t bits, uint32_t sampleRate,
                         uint32_t channelMask, uint16_t validBits) {
    const Bytes plain =
        FmtChunk({.tag = 0xFFFE, .channels = channels, .bits = bits, .sampleRate = sampleRate});
    // Drops the 8-byte chunk header and keeps the 16-byte body, then adds the extension size 22
    // and 22 extension bytes, 40 bytes in all.
    Bytes body(plain.begin() + 8, plain.end());
    PutU16(body, 22);
    PutU16(body, validBits);
    PutU32(body, channelMask);
    PutU16(body, subTag);
    for (const uint8_t b :
         {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
        body.push_back(b);
    return RiffChunk("fmt ", body);
}

Bytes Rf64Wave(const std::vector<Bytes>& chunks, uint64_t dataSize, const char (&riffId)[5]) {
    Bytes body;
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes ds64;
    // 4 bytes for WAVE plus the 36-byte ds64 chunk: three 64-bit values written low word first,
    // and a zero table count.
    const uint64_t riffSize = 4 + 8 + 28 + body.size();
    for (const uint64_t v : {riffSize, dataSize, uint64_t{0}}) {
        PutU32(ds64, static_cast<uint32_t>(v));
        PutU32(ds64, static_cast<uint32_t>(v >> 32));
    }
    PutU32(ds64, 0); // no table
    Bytes out;
    PutId(out, riffId);
    PutU32(out, 0xFFFFFFFF);
    PutId(out, "WAVE");
    const Bytes ds64Chunk = RiffChunk("ds64", ds64);
    out.insert(out.end(), ds64Chunk.begin(), ds64Chunk.end());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes RiffWave(const std::vector<Bytes>& chunks, const char (&riffId)[5], const char (&waveId)[5],
               std::optional<uint32_t> riffSize) {
    Bytes body;
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes out;
    PutId(out, riffId);
    // Counts WAVE plus the chunks: one 24-byte fmt chunk and an empty data chunk give 4 + 24 + 8 =
    // 36.
    PutU32(out, riffSize.value_or(static_cast<uint32_t>(body.size() + 4)));
    PutId(out, waveId);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes CueBody(const std::vector<std::pair<uint32_t, uint32_t>>& points) {
    Bytes body;
    // The point count comes first, then 24 bytes per point, so 2 points give 52 bytes.
    PutU32(body, static_cast<uint32_t>(points.size()));
    for (const auto& [id, frame] : points) {
        PutU32(body, id);
        PutU32(body, frame);
        PutId(body, "data");
        PutU32(body, 0);
        PutU32(body, 0);
        PutU32(body, frame);
    }
    return body;
}

} // namespace testing_support
