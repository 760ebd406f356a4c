#pragma once
// The format of a WAV file's audio, as the track list keeps it for its first track.

#include <cstdint>

// Whether the samples are integers (PCM) or IEEE floats.
enum class SampleKind { Integer, Float };

// The audio's format as the fmt chunk states it, whatever its format tag.
struct WaveFormat {
    uint16_t FormatTag = 0; // as stored: 1, 3 or 0xFFFE (extensible)
    SampleKind Kind = SampleKind::Integer;
    uint16_t Bits = 0;        // bits of a sample's container
    uint16_t ValidBits = 0;   // bits that carry the sample (extensible); else Bits
    uint16_t Channels = 0;    // 1..32
    uint32_t ChannelMask = 0; // the speaker positions (extensible); else 0
    uint32_t SampleRate = 0;
    uint32_t BytesPerSec = 0;
    uint16_t BlockAlign = 0; // Channels x the bytes of one sample

    bool operator==(const WaveFormat&) const = default;
};
