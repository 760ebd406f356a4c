#include "RiffFiles.h"

#include <algorithm>

namespace testing_support {

Bytes RiffChunk(const char (&id)[5], const Bytes& body, std::optional<uint32_t> declaredSize) {
    Bytes out;
    PutId(out, id);
    PutU32(out, declaredSize.value_or(static_cast<uint32_t>(body.size())));
    out.insert(out.end(), body.begin(), body.end());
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
    body.resize(std::clamp<uint32_t>(spec.size, 16, 64), 0xEE); // a huge declared size stays small
    return RiffChunk(id, body, spec.size);
}

Bytes RiffWave(const std::vector<Bytes>& chunks, const char (&riffId)[5], const char (&waveId)[5],
               std::optional<uint32_t> riffSize) {
    Bytes body;
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes out;
    PutId(out, riffId);
    PutU32(out, riffSize.value_or(static_cast<uint32_t>(body.size() + 4)));
    PutId(out, waveId);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

} // namespace testing_support
