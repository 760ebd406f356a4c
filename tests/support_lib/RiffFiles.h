#pragma once
// RIFF/WAVE files built chunk by chunk, for tests of the WAV reader and of its callers.

#include "TestFiles.h"

#include <optional>
#include <utility>
#include <vector>

namespace testing_support {

// One chunk: id, declared size (the body's length when not given) and body; an odd-sized body
// gets its pad byte.
Bytes RiffChunk(const char (&id)[5], const Bytes& body,
                std::optional<uint32_t> declaredSize = std::nullopt);

struct FmtSpec {
    uint16_t tag = 1;
    uint16_t channels = 2;
    uint16_t bits = 16;
    uint32_t sampleRate = 44100;
    uint32_t size = 16; // declared; bytes beyond 16 are extra format bytes (at most 48 stored)
};

// A fmt chunk whose byte rate and block align follow from the channels, rate and bits.
Bytes FmtChunk(const FmtSpec& spec, const char (&id)[5] = "fmt ");

// A WAVE_FORMAT_EXTENSIBLE fmt chunk (40 bytes): sub-format subTag (1 PCM, 3 IEEE float) in the
// standard GUID, with the channel mask and valid bits given.
Bytes ExtensibleFmtChunk(uint16_t subTag, uint16_t channels, uint16_t bits, uint32_t sampleRate,
                         uint32_t channelMask, uint16_t validBits);

// An RF64 or BW64 file as EBU Tech 3306 lays it out: the id with a size of 0xFFFFFFFF, WAVE,
// a ds64 chunk holding the 64-bit RIFF size and dataSize, then the chunks.
Bytes Rf64Wave(const std::vector<Bytes>& chunks, uint64_t dataSize,
               const char (&riffId)[5] = "RF64");

// The RIFF header (its size counting the chunks when not given) followed by the chunks.
Bytes RiffWave(const std::vector<Bytes>& chunks, const char (&riffId)[5] = "RIFF",
               const char (&waveId)[5] = "WAVE", std::optional<uint32_t> riffSize = std::nullopt);

// A cue chunk's body of (id, sample offset) points, each in the data chunk at its offset.
Bytes CueBody(const std::vector<std::pair<uint32_t, uint32_t>>& points);

} // namespace testing_support
