// Fuzzes DataFile with sequences of operations checked against a plain byte vector: reads of
// every width, blocks, skips and seeks must yield the file's bytes and zeros past its end;
// writes of every width must produce the same file, and the stream must only ever have seen
// whole 8192-byte flushes before Close.

#include "MemFile.h"
#include "wave/DataFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using Bytes = std::vector<uint8_t>;

// Aborting turns a mismatch into a crash that the fuzzer records, with the message on stderr.
void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "DataFile differs from the model: %s\n", what);
        std::abort();
    }
}

// Three buffers plus 100 lets reads, skips and seeks cross two buffer boundaries and end partway
// through a fourth buffer.
constexpr uint32_t MaxFile = 3 * DataFile::BufferSize + 100;
// Enough to cross every buffer boundary while keeping each input fast.
constexpr int MaxOperations = 200;

// Builds a file of fuzzed length from a seeded pattern, then tracks the expected position in pos
// while random reads run against it.
void FuzzReads(FuzzedDataProvider& in, MemFile& mem) {
    const uint32_t length = in.ConsumeIntegralInRange<uint32_t>(0, MaxFile);
    const uint8_t seed = in.ConsumeIntegral<uint8_t>();
    Bytes contents(length);
    for (uint32_t i = 0; i < length; ++i)
        contents[i] = static_cast<uint8_t>(i * 131u + seed + (i >> 8));
    mem.Assign(contents.data(), contents.size());

    DataFile f;
    f.OpenForRead(mem.Path());
    Require(f.FileLength() == length, "FileLength");
    uint32_t pos = 0;
    auto expect = [&](uint32_t at) -> uint8_t {
        return at < length ? contents[at] : 0;
    };
    for (int op = 0; op < MaxOperations && in.remaining_bytes() > 0; ++op) {
        switch (in.ConsumeIntegralInRange<int>(0, 6)) {
        case 0:
            Require(f.ReadByte() == expect(pos), "ReadByte");
            // pos advances only while inside the file. After a seek to length+5, min(length+6,
            // length+5) keeps it at length+5.
            pos = std::min(pos + 1, std::max(pos, length));
            break;
        case 1: {
            const uint16_t w = f.ReadWord();
            for (int i = 0; i < 2; ++i) {
                Require(static_cast<uint8_t>(w >> (8 * i)) == expect(pos), "ReadWord");
                pos = std::min(pos + 1, std::max(pos, length));
            }
            break;
        }
        case 2: {
            const uint32_t d = f.ReadDWord();
            for (int i = 0; i < 4; ++i) {
                Require(static_cast<uint8_t>(d >> (8 * i)) == expect(pos), "ReadDWord");
                pos = std::min(pos + 1, std::max(pos, length));
            }
            break;
        }
        case 3: {
            const uint32_t n = in.ConsumeIntegralInRange<uint32_t>(0, DataFile::BufferSize + 1000);
            // The 0xAA prefill exposes any tail bytes that ReadBlock leaves unwritten instead of
            // zeroing.
            Bytes got(n, 0xAA);
            const uint32_t fromFile = f.ReadBlock(got.data(), n);
            // Only bytes inside the file count. With length 100, pos 90 and n 20, real is 10, and
            // the other 10 must read as zeros.
            const uint32_t real = pos < length ? std::min(n, length - pos) : 0;
            Require(fromFile == real, "ReadBlock count");
            Bytes want(n, 0);
            if (real > 0)
                std::copy_n(contents.begin() + pos, real, want.begin());
            Require(got == want, "ReadBlock bytes");
            // The position moves by the counted bytes only, so a block read past the end stops at
            // the end.
            pos += real;
            break;
        }
        case 4: {
            // Capped at 16 to fit the stack array.
            const int n = in.ConsumeIntegralInRange<int>(0, 16);
            uint8_t got[16];
            f.ReadBytes(got, n);
            for (int i = 0; i < n; ++i) {
                Require(got[i] == expect(pos), "ReadBytes");
                pos = std::min(pos + 1, std::max(pos, length));
            }
            break;
        }
        case 5: {
            const uint32_t n = in.ConsumeIntegral<uint32_t>();
            f.Skip(n);
            // The skip is clamped to the file's end, and it is a no-op once past it. With length
            // 100, pos 40 and n near 4 billion, pos becomes 100, and the full uint32 range also
            // tests overflow.
            pos = pos < length ? pos + std::min(n, length - pos) : pos;
            break;
        }
        case 6: {
            // A seek may go up to 10 bytes past the end, and the position is taken exactly as
            // given.
            const uint32_t p = in.ConsumeIntegralInRange<uint32_t>(0, MaxFile + 10);
            f.Seek(p);
            pos = p;
            break;
        }
        }
        Require(f.Position() == pos, "Position");
    }
}

void FuzzWrites(FuzzedDataProvider& in, MemFile& mem) {
    DataFile f;
    f.CreateForWrite(mem.Path());
    Bytes model;
    // The size cap is checked before each operation, so one block write can still carry the file
    // up to two buffers beyond MaxFile.
    for (int op = 0; op < MaxOperations && in.remaining_bytes() > 0 && model.size() < MaxFile;
         ++op) {
        switch (in.ConsumeIntegralInRange<int>(0, 4)) {
        case 0: {
            const uint8_t b = in.ConsumeIntegral<uint8_t>();
            f.WriteByte(b);
            model.push_back(b);
            break;
        }
        case 1: {
            const uint16_t w = in.ConsumeIntegral<uint16_t>();
            f.WriteWord(w);
            // Words and double words are little-endian, with the low byte first.
            model.insert(model.end(), {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)});
            break;
        }
        case 2: {
            const uint32_t d = in.ConsumeIntegral<uint32_t>();
            f.WriteDWord(d);
            for (int i = 0; i < 4; ++i)
                model.push_back(static_cast<uint8_t>(d >> (8 * i)));
            break;
        }
        case 3: {
            const std::string s = in.ConsumeRandomLengthString(64);
            f.WriteString(s);
            model.insert(model.end(), s.begin(), s.end());
            break;
        }
        case 4: {
            const uint32_t n = in.ConsumeIntegralInRange<uint32_t>(0, 2 * DataFile::BufferSize);
            const uint8_t fill = in.ConsumeIntegral<uint8_t>();
            Bytes block(n);
            for (uint32_t i = 0; i < n; ++i)
                block[i] = static_cast<uint8_t>(fill + i);
            f.WriteBlock(block.data(), n);
            model.insert(model.end(), block.begin(), block.end());
            break;
        }
        }
        Require(f.Position() == model.size(), "Position");
        // The 8193rd pending byte flushes 8192; nothing else reaches the stream before Close.
        const size_t flushed =
            model.empty() ? 0 : (model.size() - 1) / DataFile::BufferSize * DataFile::BufferSize;
        // For example, with 20000 bytes written, (19999 / 8192) * 8192 gives 16384 bytes on the
        // stream. With exactly 8192 bytes, nothing has reached it yet.
        Require(mem.Size() == flushed, "bytes flushed");
    }
    // Close writes the pending remainder, and only then can the whole file be compared.
    f.Close();
    Require(mem.Contents() == model, "written file");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static file is reused across iterations. Reads refill it through Assign.
    static MemFile mem;
    FuzzedDataProvider in(data, size);
    // The first fuzzed byte chooses between a write run and a read run.
    if (in.ConsumeBool())
        FuzzWrites(in, mem);
    else
        FuzzReads(in, mem);
    return 0;
}
