// Preloaded into the real program (LD_PRELOAD) to make its disk slow: a kernel copy moves at most
// 256 KB (a short count, as the kernel may return) at about 4 MB a second, so that a join of a
// few megabytes lasts seconds and a check can read the join dialog while it is shown.

#include <dlfcn.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

extern "C" ssize_t copy_file_range(int inFd, off_t* inOffset, int outFd, off_t* outOffset,
                                   size_t length, unsigned int flags) {
    using TCopy = ssize_t (*)(int, off_t*, int, off_t*, size_t, unsigned int);
    static const auto real = reinterpret_cast<TCopy>(dlsym(RTLD_NEXT, "copy_file_range"));
    constexpr size_t MostPerCall = 256 * 1024;
    if (length > MostPerCall)
        length = MostPerCall;
    const timespec pause{0, static_cast<long>(length) * 250}; // 4 MB/s: 250 ns a byte
    nanosleep(&pause, nullptr);
    return real(inFd, inOffset, outFd, outOffset, length, flags);
}
