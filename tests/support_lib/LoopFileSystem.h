#pragma once
// A real file system of a given type in a small sparse image, mounted through a loop device for
// the life of the object, so that a test can see what only that file system does (XFS with
// reflink and btrfs share blocks between files). Needs root, a free loop device and the type's
// mkfs; without them SkipReason says why and nothing is mounted.

#include <cstdint>
#include <filesystem>
#include <string>

namespace testing_support {

class LoopFileSystem {
public:
    // type: "xfs" (made with reflink on) or "btrfs"; the image and the mount point go into
    // folder, which must outlive the object. blockBytes: the file system's block size (XFS
    // only; 0 for mkfs's own choice).
    LoopFileSystem(const std::filesystem::path& folder, const std::string& type,
                   uint32_t blockBytes = 0);
    // Unmounts, which also frees the loop device.
    ~LoopFileSystem();
    LoopFileSystem(const LoopFileSystem&) = delete;
    LoopFileSystem& operator=(const LoopFileSystem&) = delete;

    // Empty when mounted.
    const std::string& SkipReason() const { return skipReason_; }
    // A path on the mounted file system.
    std::string File(const std::string& name) const { return (mount_ / name).string(); }

private:
    std::filesystem::path mount_;
    std::string skipReason_;
    bool mounted_ = false;
};

// How many bytes of the file's range [begin, end) lie in extents it shares with another file
// (FIEMAP's shared flag), after its pending writes reached the disk; -1 when the file system
// cannot tell.
int64_t SharedBytes(const std::string& fileName, uint64_t begin, uint64_t end);

} // namespace testing_support
