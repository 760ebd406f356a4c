#include "platform/SafeFile.h"

#include "platform/PosixFile.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int MaxLinks = 40; // as the kernel's own limit for one path
constexpr int MaxNameTries = 100;

std::string Beside(const std::string& target, const std::string& suffix) {
    const fs::path path(target);
    return (path.parent_path() / ("." + path.filename().string() + suffix)).string();
}

std::string RandomSuffix() {
    static constexpr char Chars[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::array<unsigned char, 6> bytes{};
    if (::getrandom(bytes.data(), bytes.size(), GRND_NONBLOCK) !=
        static_cast<ssize_t>(bytes.size())) {
        auto seed =
            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (static_cast<uint64_t>(::getpid()) << 16);
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(seed);
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        }
    }
    std::string suffix;
    for (const unsigned char b : bytes)
        suffix += Chars[b % (sizeof Chars - 1)];
    return suffix;
}

} // namespace

namespace {

// The paths of the chain of symlinks from path, path first; the last one is no symlink (or
// cannot be read further).
std::vector<fs::path> LinkChain(const std::string& path) {
    std::vector<fs::path> chain{fs::path(path)};
    for (int i = 0; i < MaxLinks; ++i) {
        const fs::path& current = chain.back();
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        std::error_code error;
        const fs::path next = fs::read_symlink(current, error);
        if (error)
            break;
        chain.push_back(next.is_absolute() ? next : current.parent_path() / next);
    }
    return chain;
}

} // namespace

std::string FollowLinks(const std::string& path) {
    return LinkChain(path).back().string();
}

bool IsSpecialFile(const std::string& path) {
    // A link through /proc (/dev/stdout and its kind) names an open file of some process, not
    // a place in a folder: it is written through, never replaced.
    for (const fs::path& step : LinkChain(path))
        if (step.string().starts_with("/proc/"))
            return true;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

UniqueFd CreateFileBeside(const std::string& target, mode_t newMode, std::string& tempName,
                          int& error) {
    struct stat old {};
    const bool replacesFile = ::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    for (int i = 0; i < MaxNameTries; ++i) {
        tempName = Beside(target, ".brindle-" + RandomSuffix());
        UniqueFd fd(::open(tempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, newMode));
        if (!fd.Valid()) {
            if (errno == EEXIST)
                continue;
            error = errno;
            return {};
        }
        if (replacesFile) {
            // As the old file's own: what a write into it in place would have kept. The owner
            // only where the process may give it away; else its set-id bits go too.
            const bool owned = ::fchown(fd.Get(), old.st_uid, old.st_gid) == 0;
            ::fchmod(fd.Get(), old.st_mode & (owned ? 07777 : 0777));
        }
        error = 0;
        return fd;
    }
    error = EEXIST;
    return {};
}

int WriteAll(int fd, const std::string& data) {
    for (size_t done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR)
            return errno;
        else if (n == 0)
            return EIO;
    }
    return 0;
}

WriteResult FileReplacement::Prepare(const std::string& fileName, const std::string& data,
                                     mode_t newMode) {
    Discard();
    // A folder cannot be replaced by a file, as it could not be created as one.
    if (std::error_code ec; fs::is_directory(fileName, ec))
        return {EISDIR, false};
    Target = fileName;
    Special = IsSpecialFile(fileName);
    if (Special) {
        Data = data;
        return {};
    }
    int error = 0;
    UniqueFd fd = CreateFileBeside(fileName, newMode, Temp, error);
    if (!fd.Valid()) {
        Temp.clear();
        return {error, false};
    }
    error = WriteAll(fd.Get(), data);
    // A file system that cannot sync this file has nothing to sync.
    if (error == 0 && ::fsync(fd.Get()) != 0 && errno != EINVAL)
        error = errno;
    const int closed = fd.Close();
    if (error == 0)
        error = closed;
    if (error != 0)
        Discard();
    return {error, true};
}

WriteResult FileReplacement::Commit() {
    if (Special) {
        Special = false;
        // O_NONBLOCK: a FIFO without a reader is refused instead of blocking the open.
        UniqueFd fd(::open(Target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
        if (!fd.Valid())
            return {errno, false};
        const int error = WriteAll(fd.Get(), std::exchange(Data, {}));
        const int closed = fd.Close();
        return {error != 0 ? error : closed, true};
    }
    if (Temp.empty())
        return {EBADF, false};
    if (::rename(Temp.c_str(), Target.c_str()) != 0) {
        const int error = errno;
        Discard();
        return {error, true};
    }
    Temp.clear();
    return {TrySyncFolderOf(Target), true};
}

void FileReplacement::Discard() noexcept {
    if (!Temp.empty())
        ::unlink(Temp.c_str());
    Temp.clear();
    Data.clear();
    Special = false;
}

WriteResult WriteFileSafely(const std::string& fileName, const std::string& data, mode_t newMode) {
    FileReplacement replacement;
    const WriteResult prepared = replacement.Prepare(fileName, data, newMode);
    return prepared.Error != 0 ? prepared : replacement.Commit();
}

int NameClaim::Acquire(const std::string& target) {
    Release();
    const std::string name = Beside(target, ".brindle-lock");
    for (int i = 0; i < MaxNameTries; ++i) {
        // Read-only and open to all: whoever may write the target may claim it.
        UniqueFd fd(::open(name.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
        if (!fd.Valid())
            return errno;
        while (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EINTR)
                return errno == EWOULDBLOCK ? EWOULDBLOCK : errno;
        }
        // The holder before may have removed the file between our open and our lock: the
        // claim counts only on the file that still has the name.
        struct stat held {};
        struct stat named {};
        if (::fstat(fd.Get(), &held) == 0 && ::stat(name.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            LockName = name;
            Lock = std::move(fd);
            return 0;
        }
    }
    return EWOULDBLOCK;
}

void NameClaim::Release() noexcept {
    if (!Lock.Valid())
        return;
    // Removed while still locked, so that no one takes a claim on a file about to go.
    ::unlink(LockName.c_str());
    Lock.Reset();
    LockName.clear();
}
