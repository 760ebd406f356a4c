#pragma once
// A slow disk for the join's bulk copy, standing in for a USB stick or a network share: every
// kernel copy moves at most 64 KB and takes at least `delay`. Tests can act at a given copy
// (on the copying thread), for instance to hold the copy until the GUI has done something.

#include "platform/DiskAccess.h"

#include <atomic>
#include <chrono>
#include <functional>

namespace testing_support {

class SlowDisk {
public:
    static constexpr size_t BytesPerCall = 64 << 10;

    // Takes the copies of CopyThroughSlowDisk for the life of the object; one at a time.
    explicit SlowDisk(std::chrono::milliseconds delay = std::chrono::milliseconds(10));
    ~SlowDisk();
    SlowDisk(const SlowDisk&) = delete;
    SlowDisk& operator=(const SlowDisk&) = delete;

    // Copies made so far.
    int Calls() const { return calls_; }

    // Runs before copy number `call` (1-based) is made, on the copying thread. Set it before
    // the copy starts.
    std::function<void(int call)> OnCall;

    // Holds the copying thread until Release() (or 10 s have passed); for OnCall.
    void Hold();
    void Release() { released_ = true; }

    // The slow copy, for a DiskAccess.
    CopyRangeFn Copy();

private:
    friend struct SlowDiskAccess;
    std::chrono::milliseconds delay_;
    std::atomic<int> calls_ = 0;
    std::atomic<bool> released_ = false;
};

// The kernel copy of a test's join: the living SlowDisk's, else copy_file_range. For a window or
// engine made before the test knows whether its disk is slow.
ssize_t CopyThroughSlowDisk(int fdIn, off_t* offIn, int fdOut, off_t* offOut, size_t length,
                            unsigned flags);

} // namespace testing_support
