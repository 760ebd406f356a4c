#pragma once
// Which Brindle window this run is among those open at once for the user: 0 for the first, 1 for
// one started while the first runs, and so on, so that a second window can open beside the first
// rather than exactly over it. The place is held (a lock on a file in the user's runtime folder)
// until the slot is destroyed or the process ends, and is then free for the next run.

#include "platform/UniqueFd.h"

class WindowSlot {
public:
    // Takes the lowest free place; 0 when none can be told (no runtime folder).
    WindowSlot();
    int Index() const { return index; }

private:
    static constexpr int Places = 16;
    UniqueFd lock;
    int index = 0;
};
