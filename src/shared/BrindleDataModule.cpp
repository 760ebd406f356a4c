/*
 * Holds the shared data module, null until start-up creates it.
 */
#include "shared/BrindleDataModule.h"

TKorrData* KorrData = nullptr;
