/*
 * Wraps the POSIX calls for opening, syncing and measuring files, and turns their errno values
 * into the program's raised errors. Every message names the file through UserFileName, so the user
 * sees an absolute, normalized path. TrySyncFolderOf reports a failure as a number, and
 * SyncFolderOf raises it.
 */
#include "platform/PosixFile.h"

#include "platform/Exception.h"
#include "platform/Translation.h"
#include "platform/UniqueFd.h"

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

// An empty name, or one for which absolute() reports an error, comes back unchanged. From /home,
// "a/../b" becomes "/home/b".
std::string UserFileName(const std::string& fileName) {
    if (fileName.empty())
        return fileName;
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(fileName, ec);
    return ec ? fileName : full.lexically_normal().string();
}

std::string ShortFileName(const std::string& path) {
    // "/tmp/x.txt" gives "x.txt", a name without a slash comes back whole, and "dir/" gives an
    // empty string.
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

UniqueFd OpenFileForReading(const std::string& fileName, int64_t& size) {
    // O_NONBLOCK keeps a FIFO from blocking the open; it changes nothing for regular files.
    UniqueFd fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.Valid())
        RaiseFileOpenError(UserFileName(fileName), errno);
    struct stat st {};
    // Opening a folder read-only succeeds, so a folder is caught here by its mode and reported as
    // EISDIR, like a failed fstat.
    int failure = 0;
    if (::fstat(fd.Get(), &st) != 0)
        failure = errno;
    else if (S_ISDIR(st.st_mode))
        failure = EISDIR;
    if (failure != 0)
        RaiseFileOpenError(UserFileName(fileName), failure);
    size = st.st_size;
    return fd;
}

void RaiseFileReadError(const std::string& fileName, const std::string& reason) {
    throw InOutError(
        FillIn(Translated("Cannot read file \"%1\". %2"), {UserFileName(fileName), reason}));
}

int TrySyncFolderOf(const std::string& fileName) {
    // Taking the parent of the absolute name means a bare "out.txt" syncs the working folder,
    // where a raw path would give an empty parent.
    const std::filesystem::path folder =
        std::filesystem::path(UserFileName(fileName)).parent_path();
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid())
        return errno;
    // A file system that cannot sync a folder has nothing to sync.
    if (::fsync(fd.Get()) != 0 && errno != EINVAL && errno != EROFS)
        return errno;
    return 0;
}

void SyncFolderOf(const std::string& fileName) {
    if (const int failure = TrySyncFolderOf(fileName); failure != 0) {
        FileError error(Translated("Error writing file"));
        error.SetFile(std::filesystem::path(UserFileName(fileName)).parent_path().string(),
                      SystemErrorText(failure));
        throw error;
    }
}

namespace {

uint32_t UsableBlockBytes(const struct statfs& fs) {
    const auto bytes = static_cast<uint64_t>(fs.f_bsize);
    // Only a nonzero power of two up to 1 MiB passes. 4096 passes because 4096 & 4095 is 0, while
    // 3000 or 2 MiB give 0.
    return bytes != 0 && bytes <= (1 << 20) && (bytes & (bytes - 1)) == 0
               ? static_cast<uint32_t>(bytes)
               : 0;
}

} // namespace

uint32_t FileSystemBlockBytes(int fd) {
    struct statfs fs {};
    return ::fstatfs(fd, &fs) == 0 ? UsableBlockBytes(fs) : 0;
}

uint32_t FileSystemBlockBytes(const std::string& path) {
    struct statfs fs {};
    return ::statfs(path.c_str(), &fs) == 0 ? UsableBlockBytes(fs) : 0;
}
