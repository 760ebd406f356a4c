// Fuzzes the bulk copy path of DataFile: CopyFrom and Truncate mixed with byte reads and
// writes, checked against two byte vectors. The kernel copy is replaced at random by one that
// refuses (EXDEV, as between two file systems), refuses after a first partial copy, or copies
// only a few bytes at a time, so that the fallback and every switch to it are covered. The
// bytes, both positions and the final file must match the model.

#include "MemFile.h"
#include "wave/DataFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

using Bytes = std::vector<uint8_t>;

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "the bulk copy differs from the model: %s\n", what);
        std::abort();
    }
}

constexpr uint32_t MaxSource = 3 * DataFile::BufferSize + 100;
constexpr int MaxOperations = 64;

// How the stand-in kernel copy behaves in this run.
int KernelMode = 0;
int KernelCalls = 0;
size_t KernelStep = 1;

ssize_t FuzzedCopyRange(int fdIn, off_t* offIn, int fdOut, off_t* offOut, size_t length,
                        unsigned flags) {
    ++KernelCalls;
    if (KernelMode == 1 || (KernelMode == 2 && KernelCalls > 1)) {
        errno = EXDEV;
        return -1;
    }
    if (KernelMode >= 2)
        length = std::min(length, KernelStep);
    return ::copy_file_range(fdIn, offIn, fdOut, offOut, length, flags);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemFile sourceMem;
    static MemFile targetMem;
    FuzzedDataProvider in(data, size);

    KernelMode = in.ConsumeIntegralInRange<int>(0, 3);
    KernelCalls = 0;
    KernelStep = in.ConsumeIntegralInRange<size_t>(1, 3 * DataFile::BufferSize);

    const uint32_t length = in.ConsumeIntegralInRange<uint32_t>(0, MaxSource);
    Bytes contents(length);
    for (uint32_t i = 0; i < length; ++i)
        contents[i] = static_cast<uint8_t>(i * 7u + (i >> 8) + 1);
    sourceMem.Assign(contents.data(), contents.size());

    DataFile source;
    source.OpenForRead(sourceMem.Path());
    DataFile target;
    target.CreateForWrite(targetMem.Path());
    target.UseCopyRange(KernelMode == 0 ? CopyRangeFn{} : CopyRangeFn{FuzzedCopyRange});
    uint32_t sourcePos = 0;
    Bytes model;
    const auto take = [&](uint32_t n) {
        for (uint32_t i = 0; i < n; ++i) {
            model.push_back(sourcePos < length ? contents[sourcePos] : 0);
            if (sourcePos < length)
                ++sourcePos;
        }
    };

    for (int op = 0; op < MaxOperations && in.remaining_bytes() > 0; ++op) {
        switch (in.ConsumeIntegralInRange<int>(0, 5)) {
        case 0: { // the usual: a bulk copy
            const uint32_t n = in.ConsumeIntegralInRange<uint32_t>(0, MaxSource + 2000);
            target.CopyFrom(source, n);
            take(n);
            break;
        }
        case 1: { // a few bytes read from the source and written
            const uint32_t n = in.ConsumeIntegralInRange<uint32_t>(0, 64);
            for (uint32_t i = 0; i < n; ++i)
                target.WriteByte(source.ReadByte());
            take(n);
            break;
        }
        case 2: { // bytes skipped in the source
            const uint32_t n = in.ConsumeIntegralInRange<uint32_t>(0, MaxSource);
            source.Skip(n);
            sourcePos =
                sourcePos < length ? sourcePos + std::min(n, length - sourcePos) : sourcePos;
            break;
        }
        case 3: { // the source read from elsewhere
            const uint32_t p = in.ConsumeIntegralInRange<uint32_t>(0, MaxSource + 10);
            source.Seek(p);
            sourcePos = p;
            break;
        }
        case 4: { // the output cut back, as a cancel does
            const uint32_t p =
                in.ConsumeIntegralInRange<uint32_t>(0, static_cast<uint32_t>(model.size()));
            target.Truncate(p);
            model.resize(p);
            break;
        }
        case 5: { // bytes of the output's own
            const uint8_t b = in.ConsumeIntegral<uint8_t>();
            target.WriteByte(b);
            model.push_back(b);
            break;
        }
        }
        Require(source.Position() == sourcePos, "source position");
        Require(target.Position() == model.size(), "output position");
    }
    target.Close();
    Require(targetMem.Contents() == model, "written file");
    return 0;
}
