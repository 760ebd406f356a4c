// Fuzzes ReadSourceTail, the rule that decides whether a joined source may be deleted, over
// arbitrary bytes after a data chunk. The input's first two bytes are the declared data size
// (little-endian), the rest is everything after a canonical 44-byte header. The result must
// match a plain in-memory walk of the same bytes, must not move the file's position and must not
// raise; a crash, a leak or a mismatch fails the run.

#include "MemFile.h"
#include "wave/WaveLib.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void PutU32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

Bytes CanonicalHeader(uint32_t dataSize) {
    Bytes h;
    const auto id = [&](const char* text) {
        h.insert(h.end(), text, text + 4);
    };
    id("RIFF");
    PutU32(h, 36 + dataSize);
    id("WAVE");
    id("fmt ");
    PutU32(h, 16);
    for (const uint8_t b : {1, 0, 2, 0}) // PCM, stereo
        h.push_back(b);
    PutU32(h, 44100);
    PutU32(h, 176400);
    for (const uint8_t b : {4, 0, 16, 0})
        h.push_back(b);
    id("data");
    PutU32(h, dataSize);
    return h;
}

// The rule spelled out over the bytes in memory.
SourceTail Reference(const Bytes& file, uint32_t dataSize) {
    const uint64_t dataEnd = 44 + uint64_t{dataSize};
    uint64_t end = file.size();
    if (end < dataEnd)
        return SourceTail::HoldsLess;
    if (end - dataEnd >= 128 && std::memcmp(&file[end - 128], "TAG", 3) == 0)
        end -= 128;
    const auto chunkAt = [&](uint64_t pos, uint32_t& size, bool& audio) {
        if (end - pos < 8)
            return false;
        for (int i = 0; i < 4; ++i)
            if (file[pos + i] < 0x20 || file[pos + i] > 0x7E)
                return false;
        size = file[pos + 4] | file[pos + 5] << 8 | file[pos + 6] << 16 |
               static_cast<uint32_t>(file[pos + 7]) << 24;
        char id[4];
        for (int i = 0; i < 4; ++i)
            id[i] = static_cast<char>(std::toupper(file[pos + i]));
        audio = std::memcmp(id, "DATA", 4) == 0;
        return pos + 8 + size <= end;
    };
    uint64_t pos = dataEnd + (dataSize & 1u);
    bool padMayBeMissing = (dataSize & 1u) != 0;
    while (pos < end) {
        uint32_t size = 0;
        bool audio = false;
        if (!chunkAt(pos, size, audio)) {
            if (!(padMayBeMissing && chunkAt(pos - 1, size, audio)))
                return std::all_of(file.begin() + static_cast<long>(pos),
                                   file.begin() + static_cast<long>(end),
                                   [](uint8_t b) { return b == 0; })
                           ? SourceTail::Whole
                           : SourceTail::HoldsMore;
            --pos;
        }
        if (audio)
            return SourceTail::HoldsMore;
        pos += 8 + uint64_t{size} + (size & 1u);
        padMayBeMissing = (size & 1u) != 0;
    }
    return SourceTail::Whole;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const uint32_t dataSize = data[0] | data[1] << 8;
    Bytes file = CanonicalHeader(dataSize);
    file.insert(file.end(), data + 2, data + size);
    static MemFile memory;
    memory.Assign(file.data(), file.size());

    WaveFile wave;
    wave.OpenForRead(memory.Path());
    ReadWaveHeader(wave);
    const uint32_t start = wave.Position();
    const SourceTail got = ReadSourceTail(wave, start);
    if (wave.Position() != start || ReadSourceTail(wave, start) != got) {
        std::fprintf(stderr, "ReadSourceTail moved the file or changed its answer\n");
        std::abort();
    }
    if (got != Reference(file, dataSize)) {
        std::fprintf(stderr, "ReadSourceTail says %d, the reference walk %d\n",
                     static_cast<int>(got), static_cast<int>(Reference(file, dataSize)));
        std::abort();
    }
    return 0;
}
