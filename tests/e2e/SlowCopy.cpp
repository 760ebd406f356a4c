// Preloaded into the real program (LD_PRELOAD) to make its disk slow: a kernel copy, or a write at
// an offset, moves at most 256 KB (a short count, as the kernel may return) at
// BRINDLE_SLOW_COPY_RATE bytes a second (4 MB a second when unset), so that a join of a few
// megabytes lasts seconds and a check can read the join dialog, or interrupt the join, while it
// runs. A clone (FICLONERANGE) takes as long as a copy of its bytes; with
// BRINDLE_CLONE_FAILS_FROM=N the Nth clone and every one after it fail with EIO, as a file system
// that errs midway. With BRINDLE_SLOW_SYNC_MS set, every fsync also takes that many milliseconds
// more, as on a slow disk that must reach its platters; with BRINDLE_SLOW_OPEN_MS set, every
// opening of a .wav file, as on a slow network share.

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

long long BytesPerSecond() {
    const char* text = std::getenv("BRINDLE_SLOW_COPY_RATE");
    const long long rate = text != nullptr ? std::atoll(text) : 0;
    return rate > 0 ? rate : 4'000'000;
}

void Pause(long long ns) {
    const timespec pause{static_cast<time_t>(ns / 1'000'000'000),
                         static_cast<long>(ns % 1'000'000'000)};
    nanosleep(&pause, nullptr);
}

long long EnvMs(const char* name) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::atoll(text) : 0;
}

void PauseOpening(const char* path) {
    static const long long delayMs = EnvMs("BRINDLE_SLOW_OPEN_MS");
    const size_t length = path != nullptr ? std::strlen(path) : 0;
    if (delayMs > 0 && length >= 4 && std::strcmp(path + length - 4, ".wav") == 0)
        Pause(delayMs * 1'000'000);
}

using OpenFunction = int (*)(const char*, int, ...);

int OpenSlowly(const char* symbol, const char* path, int flags, va_list args) {
    const auto real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, symbol));
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(args, mode_t) : 0;
    PauseOpening(path);
    return real(path, flags, mode);
}

} // namespace

extern "C" int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int fd = OpenSlowly("open", path, flags, args);
    va_end(args);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int fd = OpenSlowly("open64", path, flags, args);
    va_end(args);
    return fd;
}

extern "C" int fsync(int fd) {
    using SyncFunction = int (*)(int);
    static const auto real = reinterpret_cast<SyncFunction>(dlsym(RTLD_NEXT, "fsync"));
    static const long long delayMs = [] {
        const char* text = std::getenv("BRINDLE_SLOW_SYNC_MS");
        return text != nullptr ? std::atoll(text) : 0;
    }();
    if (delayMs > 0)
        Pause(delayMs * 1'000'000);
    return real(fd);
}

extern "C" ssize_t copy_file_range(int inFd, off_t* inOffset, int outFd, off_t* outOffset,
                                   size_t length, unsigned int flags) {
    using CopyFunction = ssize_t (*)(int, off_t*, int, off_t*, size_t, unsigned int);
    static const auto real = reinterpret_cast<CopyFunction>(dlsym(RTLD_NEXT, "copy_file_range"));
    static const long long rate = BytesPerSecond();
    constexpr size_t MostPerCall = 256 * 1024;
    if (length > MostPerCall)
        length = MostPerCall;
    Pause(static_cast<long long>(length) * 1'000'000'000 / rate);
    return real(inFd, inOffset, outFd, outOffset, length, flags);
}

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t, off_t);

ssize_t WriteSlowly(const char* symbol, int fd, const void* bytes, size_t length, off_t offset) {
    const auto real = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, symbol));
    static const long long rate = BytesPerSecond();
    constexpr size_t MostPerCall = 256 * 1024;
    if (length > MostPerCall)
        length = MostPerCall;
    Pause(static_cast<long long>(length) * 1'000'000'000 / rate);
    return real(fd, bytes, length, offset);
}

} // namespace

// Copies between files whose bytes lie differently within their pages are reads and writes.
extern "C" ssize_t pwrite(int fd, const void* bytes, size_t length, off_t offset) {
    return WriteSlowly("pwrite", fd, bytes, length, offset);
}

extern "C" ssize_t pwrite64(int fd, const void* bytes, size_t length, off_t offset) {
    return WriteSlowly("pwrite64", fd, bytes, length, offset);
}

extern "C" int ioctl(int fd, unsigned long request, ...) {
    va_list rest;
    va_start(rest, request);
    void* argument = va_arg(rest, void*);
    va_end(rest);
    using IoctlFunction = int (*)(int, unsigned long, ...);
    static const auto real = reinterpret_cast<IoctlFunction>(dlsym(RTLD_NEXT, "ioctl"));
    static const long long rate = BytesPerSecond();
    static const long long failsFrom = [] {
        const char* text = std::getenv("BRINDLE_CLONE_FAILS_FROM");
        return text != nullptr ? std::atoll(text) : 0;
    }();
    static long long clones = 0;
    if (request == FICLONERANGE) {
        if (failsFrom > 0 && ++clones >= failsFrom) {
            errno = EIO;
            return -1;
        }
        const auto* range = static_cast<const file_clone_range*>(argument);
        Pause(static_cast<long long>(range->src_length) * 1'000'000'000 / rate);
    }
    return real(fd, request, argument);
}
