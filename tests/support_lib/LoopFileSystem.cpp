/*
 * Creates, mounts and unmounts a loop-mounted file system for tests by running shell commands, and
 * measures how much of a file's range shares extents with other files through the FIEMAP ioctl.
 * The constructor stops at the first missing requirement, leaving a skip reason and no mount. The
 * destructor unmounts only what the constructor mounted.
 */
#include "LoopFileSystem.h"

#include "TestFiles.h"

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace testing_support {

namespace {

// True when the shell command exits with 0; its output is discarded.
bool Succeeds(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace

LoopFileSystem::LoopFileSystem(const std::filesystem::path& folder, const std::string& type,
                               uint32_t blockBytes)
    : mount_(folder / ("mnt-" + type + (blockBytes != 0 ? "-" + std::to_string(blockBytes) : ""))) {
    const std::string mkfs = "mkfs." + type;
    if (::geteuid() != 0) {
        skipReason_ = "mounting a loop device needs root";
        return;
    }
    if (!Installed(mkfs)) {
        skipReason_ = mkfs + " is not installed (scripts/deps.sh installs it)";
        return;
    }
    // The smallest images each mkfs takes; sparse, so they cost what the test writes.
    const std::string image = (mount_.string() + ".img");
    const std::string size = type == "xfs" ? "300M" : "256M";
    std::string options = type == "xfs" ? " -q -m reflink=1 " : " -q ";
    if (blockBytes != 0)
        options += "-b size=" + std::to_string(blockBytes) + " ";
    std::filesystem::create_directories(mount_);
    if (!Succeeds("truncate -s " + size + " " + Quoted(image)) ||
        !Succeeds(mkfs + options + Quoted(image))) {
        skipReason_ = mkfs + " cannot make an image here";
        return;
    }
    // A loop mount is freed with its device when it is unmounted.
    if (!Succeeds("mount -o loop " + Quoted(image) + " " + Quoted(mount_.string()))) {
        skipReason_ = "cannot mount a loop device here (none free, or none at all)";
        return;
    }
    mounted_ = true;
}

LoopFileSystem::~LoopFileSystem() {
    if (mounted_ && !Succeeds("umount " + Quoted(mount_.string())))
        Succeeds("umount -l " + Quoted(mount_.string())); // still busy: detached once free
}

int64_t SharedBytes(const std::string& fileName, uint64_t begin, uint64_t end) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    constexpr unsigned Slots = 512;
    std::vector<uint8_t> room(sizeof(fiemap) + Slots * sizeof(fiemap_extent));
    auto* map = reinterpret_cast<fiemap*>(room.data());
    int64_t shared = 0;
    // FIEMAP returns at most Slots extents per call, so the loop asks again from the end of the
    // last extent seen. It stops when an extent is flagged last or none remain.
    for (uint64_t at = begin; at < end;) {
        std::fill(room.begin(), room.end(), 0);
        map->fm_start = at;
        map->fm_length = end - at;
        map->fm_flags = FIEMAP_FLAG_SYNC;
        map->fm_extent_count = Slots;
        // Any ioctl failure, such as a file system without FIEMAP, gives -1.
        if (::ioctl(fd, FS_IOC_FIEMAP, map) != 0) {
            ::close(fd);
            return -1;
        }
        if (map->fm_mapped_extents == 0)
            break;
        bool last = false;
        for (unsigned i = 0; i < map->fm_mapped_extents; ++i) {
            const fiemap_extent& e = map->fm_extents[i];
            // Each extent is clipped to [begin, end). A shared extent at 0 of 8192 bytes, with
            // begin 4096 and end 12288, adds 4096; holes add nothing.
            const uint64_t from = std::max<uint64_t>(e.fe_logical, begin);
            const uint64_t to = std::min<uint64_t>(e.fe_logical + e.fe_length, end);
            if ((e.fe_flags & FIEMAP_EXTENT_SHARED) != 0 && to > from)
                shared += static_cast<int64_t>(to - from);
            at = e.fe_logical + e.fe_length;
            last = last || (e.fe_flags & FIEMAP_EXTENT_LAST) != 0;
        }
        if (last)
            break;
    }
    ::close(fd);
    return shared;
}

} // namespace testing_support
