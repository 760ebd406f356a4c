#pragma once
// Which speaker each channel of a WAV file feeds, and the order a device takes them in: a WAV
// file stores its channels in the order of WAVE_FORMAT_EXTENSIBLE's speaker bits (front left,
// front right, front centre, LFE, back left, back right, ...), ALSA's devices in their own
// (front left, front right, rear left, rear right, centre, LFE for 5.1).

#include <cstddef>
#include <cstdint>
#include <vector>

// A speaker position, numbered as the bits of an extensible WAV file's channel mask.
enum class Speaker : uint8_t {
    FrontLeft,
    FrontRight,
    FrontCenter,
    LowFrequency,
    BackLeft,
    BackRight,
    FrontLeftOfCenter,
    FrontRightOfCenter,
    BackCenter,
    SideLeft,
    SideRight,
    TopCenter,
    TopFrontLeft,
    TopFrontCenter,
    TopFrontRight,
    TopBackLeft,
    TopBackCenter,
    TopBackRight,
    Unknown = 255,
};

// The speakers of a file's channels in file order: the set bits of channelMask from the lowest,
// channels past them Unknown; without a mask (0, or a plain format) the usual layout of that
// many channels (mono is FrontCenter, 6 channels are 5.1: FL FR FC LFE BL BR).
std::vector<Speaker> FileSpeakers(unsigned channels, uint32_t channelMask);

// ALSA's order for a device of `channels` that says nothing of its own (1, 2, 4, 5, 6 and 8
// channels: FL FR RL RR FC LFE SL SR as far as they go); empty for other counts, whose order
// ALSA leaves open.
std::vector<Speaker> AlsaDefaultSpeakers(unsigned channels);

// For each channel of the device, the file channel that feeds it: a speaker goes to the same
// speaker, else to its nearest stand-in (a side speaker to the back one of its side and the
// other way round), and what is left keeps its order. Empty when the file's order already is
// the device's (or device is empty): nothing to move.
std::vector<unsigned> ChannelRoute(const std::vector<Speaker>& file,
                                   const std::vector<Speaker>& device);

// Moves the channels of `frames` interleaved frames of `sampleBytes`-byte samples from `in` to
// `out` along route (out channel i takes in channel route[i]).
void RouteChannels(const uint8_t* in, uint8_t* out, size_t frames, unsigned sampleBytes,
                   const std::vector<unsigned>& route);
