#pragma once
// RIFF/WAVE files built chunk by chunk, for tests of the WAV reader and of its callers.

#include "TestFiles.h"

#include <optional>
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

// The RIFF header (its size counting the chunks when not given) followed by the chunks.
Bytes RiffWave(const std::vector<Bytes>& chunks, const char (&riffId)[5] = "RIFF",
               const char (&waveId)[5] = "WAVE", std::optional<uint32_t> riffSize = std::nullopt);

} // namespace testing_support
