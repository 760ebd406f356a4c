#pragma once
// TKorrData: the data every command shares: the four paths, the directory flags and the
// playback device.

#include "platform/FileUtils.h"

#include <cstdint>
#include <memory>
#include <string>

class TKorrData {
public:
    TKorrData() { DataModuleCreate(); }
    ~TKorrData() { DataModuleDestroy(); }

    // Creates the four path objects in the order WaveDir, TargetDir, LastFile, OutputDir.
    void DataModuleCreate();
    // Releases them in the same order.
    void DataModuleDestroy();
    // The program's version text ("1.1.0").
    std::string VersionText() const;

    std::unique_ptr<TPath> TargetDir;
    std::unique_ptr<TPath> OutputDir;
    std::unique_ptr<TPath> WaveDir;
    std::unique_ptr<TPath> LastFile;
    bool LastUsedDir = false;
    bool SameAsWaveDir = false;
    // The ALSA name of the playback device the user chose (stored as "Playback Name"); empty:
    // the system's default output.
    std::string PlaybackName;
};

// The one shared data module; created last at start-up, so window constructors must not use it.
extern TKorrData* KorrData;
