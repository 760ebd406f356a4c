/*
 * Rebuilds the device list from OutputListing and turns a stored choice into an ALSA name,
 * matching PCM names before shown names.
 */
#include "playback/PlaybackDevices.h"

#include <algorithm>

void PlaybackDevices::RefreshDevices() {
    Devices = OutputListing::ListOutputs();
}

std::string PlaybackDevices::StoredDevice(const std::string& stored) const {
    const auto byPcm = [&](const PlaybackDevice& d) {
        return d.PcmName == stored;
    };
    const auto byShownName = [&](const PlaybackDevice& d) {
        return d.ProductName == stored;
    };
    if (stored.empty() || std::any_of(Devices.begin(), Devices.end(), byPcm))
        return stored;
    const auto shown = std::find_if(Devices.begin(), Devices.end(), byShownName);
    // When several devices share the shown name, the first one listed wins.
    return shown != Devices.end() ? shown->PcmName : stored;
}
