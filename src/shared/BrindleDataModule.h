#pragma once
// TKorrData: the data every command shares: the reference format.

#include <cstdint>

class TKorrData {
public:
    int32_t RefChannels = 0;
    int32_t RefSampleRate = 0;
};

// The one shared data module; created last at start-up, so window constructors must not use it.
extern TKorrData* KorrData;
