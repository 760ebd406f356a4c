#pragma once
// The calls a join makes to the file system that a test stands in for: the room left on a disk
// and the kernel's copy between two descriptors. Empty members are the real calls.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The kernel copy between two descriptors, copy_file_range's signature.
using CopyRangeFn = std::function<ssize_t(int fdIn, off_t* offIn, int fdOut, off_t* offOut,
                                          size_t length, unsigned flags)>;

struct DiskAccess {
    // Free bytes on the file system mounted at a folder, -1 when it cannot be told.
    std::function<int64_t(const std::string& mountPoint)> FreeSpace;
    // Stands for copy_file_range; while one is given nothing is cloned and every byte of a
    // bulk copy between files goes through it (a test sees the fallback a refusal takes).
    CopyRangeFn CopyRange;
};
