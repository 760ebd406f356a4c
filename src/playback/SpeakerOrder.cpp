/*
 * Works out which file channel feeds each device channel. The file's speakers come from its
 * channel mask or a usual mask. ALSA's order is used when a device tells none. ChannelRoute
 * matches the two speaker lists into a route, and RouteChannels copies each frame's samples along
 * it.
 */
#include "playback/SpeakerOrder.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

namespace {

using S = Speaker;

// Mask bits from 18 up name no speaker, so channels they would cover become Unknown.
constexpr unsigned MaskBits = 18; // the speakers a channel mask names

// The usual speakers of 1 to 8 channels without a mask, as the mask that names them.
constexpr uint32_t UsualMasks[] = {0, 0x4, 0x3, 0x7, 0x33, 0x37, 0x3F, 0x70F, 0x63F};

// A speaker's place on the same side when the device lacks it: side and back speakers stand
// in for each other.
Speaker StandIn(Speaker speaker) {
    for (const auto& [side, back] :
         {std::pair{S::SideLeft, S::BackLeft}, std::pair{S::SideRight, S::BackRight}}) {
        if (speaker == side)
            return back;
        if (speaker == back)
            return side;
    }
    return S::Unknown;
}

} // namespace

std::vector<Speaker> FileSpeakers(unsigned channels, uint32_t channelMask) {
    // For example, 6 channels without a mask take mask 0x3F: bits 0 to 5, the first six speakers
    // in bit order.
    if (channelMask == 0 && channels < std::size(UsualMasks))
        channelMask = UsualMasks[channels];
    std::vector<Speaker> speakers;
    for (unsigned bit = 0; bit < MaskBits && speakers.size() < channels; ++bit)
        if (channelMask & (1u << bit))
            speakers.push_back(static_cast<Speaker>(bit));
    // Channels beyond the mask's set bits are Unknown, and a mask with more bits than channels is
    // cut at the channel count.
    speakers.resize(channels, S::Unknown);
    return speakers;
}

std::vector<Speaker> AlsaDefaultSpeakers(unsigned channels) {
    static const Speaker order[] = {S::FrontLeft,   S::FrontRight,   S::BackLeft, S::BackRight,
                                    S::FrontCenter, S::LowFrequency, S::SideLeft, S::SideRight};
    if (channels == 1)
        return {S::FrontCenter};
    // There is no usual order for these counts; the empty list makes ChannelRoute return no route.
    if (channels == 3 || channels == 7 || channels > 8)
        return {};
    return {order, order + channels};
}
std::vector<unsigned> ChannelRoute(const std::vector<Speaker>& file,
                                   const std::vector<Speaker>& device) {
    const size_t n = file.size();
    if (device.size() != n)
        return {};
    constexpr unsigned None = ~0u;
    std::vector<unsigned> route(n, None);
    std::vector<bool> used(n, false);
    const auto place = [&](auto wanted) {
        for (size_t out = 0; out < n; ++out) {
            if (route[out] != None)
                continue;
            for (size_t in = 0; in < n; ++in)
                if (!used[in] && file[in] != S::Unknown && wanted(file[in]) == device[out]) {
                    route[out] = static_cast<unsigned>(in);
                    used[in] = true;
                    break;
                }
        }
    };
    place([](Speaker s) { return s; });
    place(StandIn);
    // Still unmatched device channels, which always include every Unknown file channel, take the
    // unused file channels in ascending order, so the route stays a permutation.
    size_t next = 0;
    for (unsigned& in : route) {
        if (in != None)
            continue;
        while (used[next])
            ++next;
        in = static_cast<unsigned>(next);
        used[next] = true;
    }
    std::vector<unsigned> identity(n);
    std::iota(identity.begin(), identity.end(), 0u);
    // An identity route comes back empty, which callers read as no reordering.
    return route == identity ? std::vector<unsigned>{} : route;
}

void RouteChannels(const uint8_t* in, uint8_t* out, size_t frames, unsigned sampleBytes,
                   const std::vector<unsigned>& route) {
    const size_t frameBytes = route.size() * sampleBytes;
    for (size_t f = 0; f < frames; ++f, in += frameBytes, out += frameBytes)
        for (size_t c = 0; c < route.size(); ++c)
            std::memcpy(out + c * sampleBytes, in + route[c] * sampleBytes, sampleBytes);
}
