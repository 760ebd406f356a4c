// DataFile::CopyFrom against the byte-by-byte copy it stands for.

#include "wave/DataFile.h"

#include "LoopFileSystem.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include <unistd.h>

using namespace testing_support;

namespace {

struct Copy {
    uint32_t sourceBytes; // length of the source file
    uint32_t skipped;     // bytes read from the source first (its buffer then holds the rest)
    uint32_t pending;     // bytes written to the output first (left in its buffer)
    uint32_t copied;      // bytes copied
};

// Runs the copy either way (the bulk one through `kernel` in place of copy_file_range when
// given) and returns the output file and both positions.
std::string CopyWays(const std::filesystem::path& folder, const Copy& c, bool bulk,
                     uint32_t& sourcePos, uint32_t& outPos, const CopyRangeFn& kernel = {}) {
    const std::string out = (folder / (bulk ? "bulk.bin" : "bytes.bin")).string();
    DataFile source;
    source.OpenForRead((folder / "source.bin").string());
    for (uint32_t i = 0; i < c.skipped; ++i)
        source.ReadByte();
    DataFile target;
    target.CreateForWrite(out);
    target.UseCopyRange(kernel);
    for (uint32_t i = 0; i < c.pending; ++i)
        target.WriteByte(static_cast<uint8_t>(0xA0 + i % 7));
    if (bulk) {
        target.CopyFrom(source, c.copied);
    } else {
        for (uint32_t i = 0; i < c.copied; ++i)
            target.WriteByte(source.ReadByte());
    }
    // Reading goes on from where the copy left the source.
    target.WriteWord(source.ReadWord());
    sourcePos = source.Position();
    outPos = target.Position();
    target.Close();
    return out;
}

// The kernel refusing every copy, as it does between two file systems.
ssize_t RefuseCopy(int, off_t*, int, off_t*, size_t, unsigned) {
    errno = EXDEV;
    return -1;
}

// The kernel copying a little, then refusing.
ssize_t CopyOnceThenRefuse(int fdIn, off_t* offIn, int fdOut, off_t* offOut, size_t length,
                           unsigned flags) {
    static int calls = 0;
    if (++calls % 2 == 0)
        return RefuseCopy(fdIn, offIn, fdOut, offOut, length, flags);
    return ::copy_file_range(fdIn, offIn, fdOut, offOut, std::min<size_t>(length, 12'345), flags);
}

TEST(DataFileCopy, SameBytesAndPositionsAsCopyingByteByByte) {
    const Copy cases[] = {
        {100'000, 44, 44, 90'000},        // the usual: after a header, into a file after one
        {100'000, 0, 0, 100'000},         // the whole file
        {100'000, 44, 8'192, 10},         // within the source's buffer, onto a full buffer
        {100'000, 90'000, 0, 30'000},     // beyond the end: zeros
        {5'000, 44, 3, 3'000'000},        // far beyond the end of a short file
        {3'000'000, 17, 8'191, 2'999'000} // more than one large block
    };
    for (const CopyRangeFn& kernel :
         {CopyRangeFn{}, CopyRangeFn{RefuseCopy}, CopyRangeFn{CopyOnceThenRefuse}})
        for (const Copy& c : cases) {
            SCOPED_TRACE(kernel ? "kernel refusing" : "kernel copy");
            TempDir dir;
            WriteFileBytes(dir.File("source.bin"), PatternAudio(c.sourceBytes, c.skipped + 1));
            uint32_t byteSource = 0, byteOut = 0, bulkSource = 0, bulkOut = 0;
            const std::string bytes = CopyWays(dir.Path(), c, false, byteSource, byteOut);
            const std::string bulk = CopyWays(dir.Path(), c, true, bulkSource, bulkOut, kernel);
            EXPECT_EQ(ReadFileBytes(bulk), ReadFileBytes(bytes)) << c.copied;
            EXPECT_EQ(bulkSource, byteSource) << c.copied;
            EXPECT_EQ(bulkOut, byteOut) << c.copied;
        }
}

// On a file system that clones (XFS with reflink, in an image on a loop device), the blocks that
// lie alike in both files are shared and the edges copied: the same bytes and positions as a copy
// byte by byte, wherever the copy starts and ends.
TEST(DataFileCopy, CloningGivesTheSameBytesAndPositionsAsCopyingByteByByte) {
    TempDir dir;
    const LoopFileSystem xfs(dir.Path(), "xfs");
    if (!xfs.SkipReason().empty())
        GTEST_SKIP() << xfs.SkipReason();
    const std::filesystem::path folder = xfs.File("");
    const struct {
        Copy copy;
        bool shares; // whole blocks lie alike in both files
    } cases[] = {
        {{3'000'000, 44, 44, 2'999'000}, true},        // a source after a 44-byte header
        {{3'000'000, 44, 44 + 4096, 2'999'000}, true}, // a block further on in the output
        {{3'000'000, 8'192, 0, 16'384}, true},         // whole blocks, no edge
        {{3'000'000, 0, 0, 3'000'000}, true},          // the whole file, its end unaligned
        {{3'000'000, 100, 44, 2'999'000}, false},      // alike in no block: all copied
        {{3'000'000, 44, 44, 5'000}, false},           // less than a block past the edge
        {{100'000, 44, 44, 200'000}, true},            // past the source's end: zeros
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copy.copied);
        WriteFileBytes(xfs.File("source.bin"), PatternAudio(c.copy.sourceBytes, c.copy.skipped));
        uint32_t byteSource = 0, byteOut = 0, bulkSource = 0, bulkOut = 0;
        const std::string bytes = CopyWays(folder, c.copy, false, byteSource, byteOut);
        const std::string bulk = CopyWays(folder, c.copy, true, bulkSource, bulkOut);
        EXPECT_EQ(ReadFileBytes(bulk), ReadFileBytes(bytes));
        EXPECT_EQ(bulkSource, byteSource);
        EXPECT_EQ(bulkOut, byteOut);
        const int64_t shared = SharedBytes(bulk, 0, bulkOut);
        if (c.shares)
            EXPECT_GT(shared, 0);
        else
            EXPECT_EQ(shared, 0);
    }
}

// Between two file systems the kernel refuses the copy (EXDEV) and plain reads and writes take
// over: from memory-backed /dev/shm to the temporary folder's disk.
TEST(DataFileCopy, AcrossFileSystemsTheFallbackCopiesTheSameBytes) {
    TempDir dir;
    const std::string shm = "/dev/shm/brindle-copy-" + std::to_string(::getpid()) + ".bin";
    if (!std::filesystem::is_directory("/dev/shm"))
        GTEST_SKIP() << "no /dev/shm";
    const Bytes source = PatternAudio(3'000'000, 5);
    WriteFileBytes(shm, source);
    DataFile in;
    in.OpenForRead(shm);
    in.Skip(44);
    DataFile out;
    out.CreateForWrite(dir.File("out.bin"));
    out.WriteDWord(7);
    out.CopyFrom(in, 2'999'000);
    out.Close();
    in.Close();
    std::filesystem::remove(shm);
    Bytes expected(source.begin() + 40, source.begin() + 44 + 2'999'000);
    std::fill_n(expected.begin(), 4, 0);
    expected[0] = 7;
    EXPECT_EQ(ReadFileBytes(dir.File("out.bin")), expected);
}

TEST(DataFileCopy, ARefusedWriteIsAnErrorWritingFileSyncFlushesAndTruncateCutsBack) {
    TempDir dir;
    WriteFileBytes(dir.File("source.bin"), PatternAudio(50'000));
    DataFile source;
    source.OpenForRead(dir.File("source.bin"));
    DataFile full;
    full.CreateForWrite("/dev/full");
    try {
        full.CopyFrom(source, 50'000);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.Message(), "Error writing file");
        EXPECT_EQ(e.FileName(), "/dev/full");
        EXPECT_EQ(e.Reason(), "No space left on device");
    }

    DataFile out;
    out.CreateForWrite(dir.File("out.bin"));
    out.WriteDWord(36);
    out.Sync();
    EXPECT_EQ(ReadFileBytes(dir.File("out.bin")), (Bytes{36, 0, 0, 0}));

    // Cutting back drops written and pending bytes alike; writing goes on from there.
    out.Truncate(1);
    out.WriteByte(7);
    out.WriteDWord(0x01020304);
    out.Truncate(3);
    EXPECT_EQ(out.Position(), 3u);
    EXPECT_THROW(out.Truncate(4), OutOfRangeError);
    out.WriteByte(9);
    out.Close();
    EXPECT_EQ(ReadFileBytes(dir.File("out.bin")), (Bytes{36, 7, 4, 9}));
}

} // namespace
