// Preloaded into the real program (LD_PRELOAD) to make its disk slow: a kernel copy moves at most
// 256 KB (a short count, as the kernel may return) at BRINDLE_SLOW_COPY_RATE bytes a second
// (4 MB a second when unset), so that a join of a few megabytes lasts seconds and a check can
// read the join dialog, or interrupt the join, while it runs. With BRINDLE_SLOW_SYNC_MS set, every
// fsync also takes that many milliseconds more, as on a slow disk that must reach its platters.

#include <dlfcn.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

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

} // namespace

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
