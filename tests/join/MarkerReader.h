#pragma once
// A reader of RIFF WAVE files of the tests' own, written from the format's description and not
// from the program's code: it walks every chunk of a joined file and collects the audio and
// the track markers, failing the test on any chunk that does not fit.

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace marker_reader {

struct CuePoint {
    uint32_t id = 0;
    uint32_t position = 0;
    std::string chunk;
    uint32_t chunkStart = 0;
    uint32_t blockStart = 0;
    uint32_t sampleOffset = 0;
};

struct Region {
    uint32_t sampleLength = 0;
    std::string purpose;
    std::vector<uint8_t> codes; // country, language, dialect, code page
};

struct WaveFile {
    std::vector<std::string> chunkIds; // in file order, "LIST" as "LIST/type"
    uint32_t riffSize = 0;
    uint16_t blockAlign = 0;
    uint32_t sampleRate = 0;
    std::vector<uint8_t> audio;
    std::vector<CuePoint> cues;
    std::map<uint32_t, std::string> labels;  // text up to its NUL
    std::map<uint32_t, uint32_t> labelSizes; // declared labl chunk sizes
    std::map<uint32_t, Region> regions;
};

inline uint32_t U16(const std::vector<uint8_t>& b, size_t at) {
    return b.at(at) | b.at(at + 1) << 8;
}
inline uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}
inline std::string Id(const std::vector<uint8_t>& b, size_t at) {
    return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + 4));
}

inline void ReadAdtl(const std::vector<uint8_t>& b, size_t at, size_t end, WaveFile& wave) {
    while (at + 8 <= end) {
        const std::string id = Id(b, at);
        const uint32_t size = U32(b, at + 4);
        const size_t body = at + 8;
        ASSERT_LE(body + size, end) << id << " runs past its LIST";
        if (id == "labl") {
            ASSERT_GE(size, 5u);
            const uint32_t cueId = U32(b, body);
            std::string text;
            size_t k = body + 4;
            while (k < body + size && b[k] != 0)
                text += static_cast<char>(b[k++]);
            EXPECT_LT(k, body + size) << "label not NUL-terminated";
            wave.labels[cueId] = text;
            wave.labelSizes[cueId] = size;
        } else if (id == "ltxt") {
            ASSERT_GE(size, 20u);
            Region region;
            region.sampleLength = U32(b, body + 4);
            region.purpose = Id(b, body + 8);
            region.codes.assign(b.begin() + static_cast<long>(body + 12),
                                b.begin() + static_cast<long>(body + 20));
            wave.regions[U32(b, body)] = region;
        }
        at = body + size + size % 2;
    }
    EXPECT_EQ(at, end) << "LIST adtl does not end on a sub-chunk boundary";
}

// Reads the whole file; every chunk must lie inside the RIFF chunk, and the RIFF chunk must
// end exactly at the end of the file.
inline WaveFile Read(const std::vector<uint8_t>& b) {
    WaveFile wave;
    EXPECT_GE(b.size(), 12u);
    if (b.size() < 12)
        return wave;
    EXPECT_EQ(Id(b, 0), "RIFF");
    EXPECT_EQ(Id(b, 8), "WAVE");
    wave.riffSize = U32(b, 4);
    EXPECT_EQ(uint64_t{wave.riffSize} + 8, b.size()) << "RIFF size against the file's length";
    const size_t end = std::min<size_t>(b.size(), uint64_t{wave.riffSize} + 8);
    size_t at = 12;
    while (at + 8 <= end) {
        std::string id = Id(b, at);
        const uint32_t size = U32(b, at + 4);
        const size_t body = at + 8;
        EXPECT_LE(body + size, end) << id << " runs past the end";
        if (body + size > end)
            break;
        if (id == "fmt ") {
            wave.sampleRate = U32(b, body + 4);
            wave.blockAlign = static_cast<uint16_t>(U16(b, body + 12));
        } else if (id == "data") {
            wave.audio.assign(b.begin() + static_cast<long>(body),
                              b.begin() + static_cast<long>(body + size));
        } else if (id == "cue ") {
            const uint32_t count = U32(b, body);
            EXPECT_EQ(size, 4 + 24 * count);
            for (uint32_t i = 0; i < count && body + 4 + 24 * (i + 1) <= body + size; ++i) {
                const size_t p = body + 4 + 24 * i;
                wave.cues.push_back({U32(b, p), U32(b, p + 4), Id(b, p + 8), U32(b, p + 12),
                                     U32(b, p + 16), U32(b, p + 20)});
            }
        } else if (id == "LIST") {
            id += "/" + Id(b, body);
            if (Id(b, body) == "adtl")
                ReadAdtl(b, body + 4, body + size, wave);
        }
        wave.chunkIds.push_back(id);
        at = body + size + size % 2;
    }
    EXPECT_EQ(at, end) << "the last chunk does not end the file";
    return wave;
}

} // namespace marker_reader
