/*
 * Rebuilds the list of wave-output devices from the service's current count and capabilities, and
 * turns a device name into its number by refreshing that list and then searching it.
 */
#include "playback/WaveMixer.h"

#include "platform/WaveOutService.h"

TWaveMixer* Mixer = nullptr;

int32_t FindDevice(const TDeviceList& list, const std::string& name) {
    for (const TDevice& device : list)
        if (device.Name == name)
            return device.DeviceID;
    return -1;
}

void TWaveMixer::RefreshDevices() {
    const uint32_t count = WaveOutGetNumDevs();
    // Replacing every entry drops devices that have gone away since the last refresh, and keeps
    // each entry's index equal to its DeviceID.
    Devices.assign(count, TDevice{});
    for (uint32_t i = 0; i < count; ++i) {
        TDevice& device = Devices[i];
        const auto id = static_cast<int32_t>(i);
        // As listed now; a device gone since the count keeps an empty name and no formats.
        TWaveOutCaps caps;
        WaveOutGetDevCaps(id, caps);
        device.Stereo16At44k = (caps.Formats & WaveFormat44S16) != 0;
        uint32_t mixerId = 0;
        device.MixerStatus = static_cast<int32_t>(MixerGetId(id, mixerId));
        device.Name = caps.ProductName;
        device.DeviceID = id;
    }
}

int32_t TWaveMixer::DeviceByName(const std::string& name) {
    // Refreshing on every lookup lets a device that appeared since the last listing be found by
    // name.
    RefreshDevices();
    return FindDevice(Devices, name);
}
