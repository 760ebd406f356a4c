#include "playback/SpeakerOrder.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

using S = Speaker;

constexpr unsigned MaskBits = 18; // the speakers a channel mask names

// A speaker's place on the same side when the device lacks it: side and back speakers stand
// in for each other.
Speaker StandIn(Speaker speaker) {
    switch (speaker) {
    case S::SideLeft:
        return S::BackLeft;
    case S::SideRight:
        return S::BackRight;
    case S::BackLeft:
        return S::SideLeft;
    case S::BackRight:
        return S::SideRight;
    default:
        return S::Unknown;
    }
}

} // namespace

std::vector<Speaker> FileSpeakers(unsigned channels, uint32_t channelMask) {
    std::vector<Speaker> speakers;
    if (channelMask == 0) {
        switch (channels) {
        case 1:
            return {S::FrontCenter};
        case 3:
            return {S::FrontLeft, S::FrontRight, S::FrontCenter};
        case 4:
            return {S::FrontLeft, S::FrontRight, S::BackLeft, S::BackRight};
        case 5:
            return {S::FrontLeft, S::FrontRight, S::FrontCenter, S::BackLeft, S::BackRight};
        case 6:
            return {S::FrontLeft,    S::FrontRight, S::FrontCenter,
                    S::LowFrequency, S::BackLeft,   S::BackRight};
        case 7:
            return {S::FrontLeft,  S::FrontRight, S::FrontCenter, S::LowFrequency,
                    S::BackCenter, S::SideLeft,   S::SideRight};
        case 8:
            return {S::FrontLeft, S::FrontRight, S::FrontCenter, S::LowFrequency,
                    S::BackLeft,  S::BackRight,  S::SideLeft,    S::SideRight};
        default:
            break; // 2 channels are FL FR below; more than 8 are not known
        }
        if (channels == 2)
            channelMask = 0x3;
    }
    for (unsigned bit = 0; bit < MaskBits && speakers.size() < channels; ++bit)
        if (channelMask & (1u << bit))
            speakers.push_back(static_cast<Speaker>(bit));
    speakers.resize(channels, S::Unknown);
    return speakers;
}

std::vector<Speaker> AlsaDefaultSpeakers(unsigned channels) {
    static const Speaker order[] = {S::FrontLeft,   S::FrontRight,   S::BackLeft, S::BackRight,
                                    S::FrontCenter, S::LowFrequency, S::SideLeft, S::SideRight};
    switch (channels) {
    case 1:
        return {S::FrontCenter};
    case 2:
    case 4:
    case 5:
    case 6:
    case 8:
        return {order, order + channels};
    default:
        return {};
    }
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
    return route == identity ? std::vector<unsigned>{} : route;
}

void RouteChannels(const uint8_t* in, uint8_t* out, size_t frames, unsigned sampleBytes,
                   const std::vector<unsigned>& route) {
    const size_t frameBytes = route.size() * sampleBytes;
    for (size_t f = 0; f < frames; ++f, in += frameBytes, out += frameBytes)
        for (size_t c = 0; c < route.size(); ++c)
            std::memcpy(out + c * sampleBytes, in + route[c] * sampleBytes, sampleBytes);
}
