#pragma once
// TWaveMixer: the list of wave-output devices, and a stored device name turned into the device
// number the wave output engine opens.

#include <cstdint>
#include <string>
#include <vector>

struct TDevice {
    std::string Name;           // product name, at most 32 characters
    int32_t DeviceID = 0;       // number in the wave-output service = index in the list
    int32_t MixerStatus = 0;    // 0: the device has a mixer
    bool Stereo16At44k = false; // plays 44.1 kHz stereo 16-bit
};

using TDeviceList = std::vector<TDevice>;

// DeviceID of the first entry named exactly `name` (case-sensitive), -1 when there is none.
int32_t FindDevice(const TDeviceList& list, const std::string& name);

class TWaveMixer {
public:
    // Rebuilds Devices from the devices present now.
    void RefreshDevices();
    // RefreshDevices, then FindDevice(Devices, name).
    int32_t DeviceByName(const std::string& name);

    TDeviceList Devices;
};

// The process-wide device list, owned by the main window.
extern TWaveMixer* Mixer;
