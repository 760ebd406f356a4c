#include "shared/BrindleDataModule.h"

#include "support/VersionInfo.h"

TKorrData* KorrData = nullptr;

void TKorrData::DataModuleCreate() {
    WaveDir = std::make_unique<TPath>();
    TargetDir = std::make_unique<TPath>();
    LastFile = std::make_unique<TPath>();
    OutputDir = std::make_unique<TPath>();
}

void TKorrData::DataModuleDestroy() {
    WaveDir.reset();
    TargetDir.reset();
    LastFile.reset();
    OutputDir.reset();
}

std::string TKorrData::VersionText() const {
    return FileVersionText();
}
