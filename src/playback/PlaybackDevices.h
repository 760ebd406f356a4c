#pragma once
// PlaybackDevices: the list of playback devices the user chooses from, each known by its ALSA name.

#include "playback/SoundOutput.h"

#include <string>
#include <vector>

using PlaybackDevice = OutputListing::ListedDevice;
using DeviceList = std::vector<PlaybackDevice>;

class PlaybackDevices {
public:
    // Rebuilds Devices from the devices present now.
    void RefreshDevices();
    // The ALSA name of the device a stored choice means. Settings files of earlier versions
    // hold the name shown (the description) instead: a stored text that is no device's ALSA
    // name but a listed device's shown name means that device. Anything else is kept as it is
    // (a device absent now); empty stays empty (the system's default output).
    std::string StoredDevice(const std::string& stored) const;

    DeviceList Devices;
};
