#include "SlowDisk.h"

#include <unistd.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace testing_support {

namespace {
// The most recently constructed SlowDisk, cleared by its destructor.
SlowDisk* Active = nullptr;
} // namespace

struct SlowDiskAccess {
    static ssize_t Copy(int fdIn, off_t* offIn, int fdOut, off_t* offOut, size_t length,
                        unsigned /*flags*/) {
        SlowDisk& disk = *Active;
        const int call = ++disk.calls_;
        if (disk.OnCall)
            disk.OnCall(call);
        std::this_thread::sleep_for(disk.delay_);
        // Moves at most BytesPerCall, e.g. 64 KB of a 1 MB request, and advances both offsets only
        // by the bytes written, as copy_file_range does.
        std::vector<uint8_t> block(std::min(length, SlowDisk::BytesPerCall));
        const ssize_t got = ::pread(fdIn, block.data(), block.size(), *offIn);
        // End of input returns 0 and a read error returns -1, with the offsets left as they were.
        if (got <= 0)
            return got;
        const ssize_t put = ::pwrite(fdOut, block.data(), static_cast<size_t>(got), *offOut);
        if (put < 0)
            return put;
        *offIn += put;
        *offOut += put;
        return put;
    }
};

SlowDisk::SlowDisk(std::chrono::milliseconds delay) : delay_(delay) {
    Active = this;
}

SlowDisk::~SlowDisk() {
    Active = nullptr;
}

CopyRangeFn SlowDisk::Copy() {
    return &SlowDiskAccess::Copy;
}

ssize_t CopyThroughSlowDisk(int fdIn, off_t* offIn, int fdOut, off_t* offOut, size_t length,
                            unsigned flags) {
    if (Active)
        return SlowDiskAccess::Copy(fdIn, offIn, fdOut, offOut, length, flags);
    return ::copy_file_range(fdIn, offIn, fdOut, offOut, length, flags);
}

void SlowDisk::Hold() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls every millisecond and returns after 10 s anyway, so a test that never releases still
    // ends.
    while (!released_ && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace testing_support
