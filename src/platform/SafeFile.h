#pragma once
// Whole files written so that a crash or a failure never leaves half a file under the target's
// name: the bytes go to a new file beside the target (".NAME.brindle-XXXXXX" in its folder),
// are synced, and the new file is renamed over the target, whose folder is then synced. A
// symlink at the target's path is replaced, not followed; a target that is a device, FIFO or
// socket, or a link through /proc (/dev/null, /dev/stdout) is written through instead.

#include "platform/UniqueFd.h"

#include <string>

#include <sys/types.h>

// How a write ended: Error is 0 on success, else the errno of the failure; Created tells
// whether the file had been created (or opened) before it.
struct WriteResult {
    int Error = 0;
    bool Created = false;
};

// The target itself when it is no symlink; else the file its chain of symlinks ends at
// (resolved against each link's folder), whether or not that file exists yet.
std::string FollowLinks(const std::string& path);

// Whether path names, through any symlinks, an existing device, FIFO or socket, or is a link
// through /proc (such as /dev/stdout): such a file is written in place, never replaced.
bool IsSpecialFile(const std::string& path);

// Creates a new, empty file in target's folder named "." + target's name + ".brindle-" + six
// random characters, opened for reading and writing; tempName receives its path. A new file
// gets newMode less the umask; one that will replace a regular file gets that file's mode and,
// where the process may, its owner. Returns no descriptor (and error set) on failure.
UniqueFd CreateFileBeside(const std::string& target, mode_t newMode, std::string& tempName,
                          int& error);

// Writes all of data to fd; 0 or the errno of the failure.
int WriteAll(int fd, const std::string& data);

// A whole-file replacement in two steps, so that the part that can fail for lack of room or
// rights (Prepare) happens before the caller commits to anything, and the name changes only at
// Commit. Discarded (the new file removed) when dropped uncommitted.
class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement() { Discard(); }
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Writes data to a new file beside fileName and syncs it. A device or FIFO is not written
    // here but at Commit.
    WriteResult Prepare(const std::string& fileName, const std::string& data, mode_t newMode);
    // Renames the new file over fileName and syncs the folder (or writes a device through).
    WriteResult Commit();
    // Removes the new file, if one is pending.
    void Discard() noexcept;

private:
    std::string Target;
    std::string Temp;
    std::string Data;
    bool Special = false;
};

// Prepare and Commit in one: fileName holds exactly data, or keeps what it held before.
WriteResult WriteFileSafely(const std::string& fileName, const std::string& data, mode_t newMode);

// An exclusive claim on a file name among processes that take it the same way: a lock file
// beside the target (".NAME.brindle-lock"), locked with flock and removed when released. A
// claim left by a killed process is taken over, since its lock went with the process.
class NameClaim {
public:
    NameClaim() = default;
    ~NameClaim() { Release(); }
    NameClaim(const NameClaim&) = delete;
    NameClaim& operator=(const NameClaim&) = delete;

    // 0 when the claim is held now; EWOULDBLOCK when another holder has it; else the errno of
    // the lock file's creation.
    int Acquire(const std::string& target);
    void Release() noexcept;
    bool Held() const { return Lock.Valid(); }

private:
    std::string LockName;
    UniqueFd Lock;
};
