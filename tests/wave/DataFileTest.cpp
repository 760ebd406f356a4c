/*
 * Tests DataFile's buffered reading and writing through 8192-byte blocks: when refills and flushes
 * happen, little-endian words, zeros for reads past the end, error messages that name the file and
 * the system's reason, the 32-bit limit on the position, and lengths of 4 GiB and more. ProbeFile
 * derives from DataFile only to read its buffer count and to set its position directly. Files come
 * from a TempDir, or /dev/null and /dev/full where the test needs a stream that takes or refuses
 * everything.
 */
#include "wave/DataFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <unistd.h>

using namespace testing_support;

namespace {

// Exposes the buffer bookkeeping and lets a test start near the 32-bit limit.
class ProbeFile : public DataFile {
public:
    // The tests treat it as the number of bytes the latest refill loaded: 8192 after opening a
    // 10,000-byte file, 1808 after the second refill.
    int32_t Count() const { return BufferCount; }
    // Writes the position alone, without touching the stream, so a test can start just below
    // 0xFFFFFFFF without writing 4 GiB.
    void SetPosition(uint32_t p) { Position_ = p; }
};

// The size the system reports shows how many bytes have left the write buffer.
uintmax_t SizeOnDisk(const std::string& name) {
    return std::filesystem::file_size(name);
}

} // namespace

TEST(DataFile, EmptyFileReadsZerosEverywhere) {
    TempDir dir;
    const std::string name = dir.File("empty.bin");
    WriteFileBytes(name, {});
    DataFile f;
    f.OpenForRead(name);
    EXPECT_EQ(f.FileLength(), 0u);
    // Reads past the end give zeros and do not advance the position, which stays 0 through all of
    // them.
    EXPECT_EQ(f.ReadByte(), 0);
    EXPECT_EQ(f.ReadWord(), 0);
    EXPECT_EQ(f.ReadDWord(), 0u);
    uint8_t bytes[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    f.ReadBytes(bytes, 4);
    EXPECT_EQ(Bytes(bytes, bytes + 4), Bytes(4, 0));
    EXPECT_EQ(f.Position(), 0u);
}

// Every way of reading a 10,000-byte file refills exactly when byte-by-byte reading does: once
// at the open (8192 bytes) and once at the 8193rd byte (1808 bytes). The file is rewritten
// after the open, so bytes from the first refill show the old contents and bytes from the
// second the new ones.
TEST(DataFile, ReadsRefillAtTheSamePointsWhateverTheStepSize) {
    struct Case {
        const char* name;
        std::function<void(DataFile&, Bytes&)> read; // reads 10,010 bytes
        // The Skip case never copies the first 8190 bytes, so the comparison with the old contents
        // starts there.
        size_t firstRead = 0;                        // bytes before it were skipped
    };
    const std::vector<Case> cases = {
        {"ReadByte",
         [](DataFile& f, Bytes& out) {
             for (int i = 0; i < 10010; ++i)
                 out.push_back(f.ReadByte());
         }},
        {"ReadWord",
         [](DataFile& f, Bytes& out) {
             for (int i = 0; i < 5005; ++i) {
                 const uint16_t w = f.ReadWord();
                 out.push_back(static_cast<uint8_t>(w));
                 out.push_back(static_cast<uint8_t>(w >> 8));
             }
         }},
        {"ReadBlock by 7",
         [](DataFile& f, Bytes& out) {
             for (int i = 0; i < 1430; ++i) {
                 uint8_t chunk[7];
                 f.ReadBlock(chunk, 7);
                 out.insert(out.end(), chunk, chunk + 7);
             }
         }},
        {"ReadBlock at once",
         [](DataFile& f, Bytes& out) {
             out.assign(10010, 0xAA);
             // It returns the 10,000 bytes the file held and zeros the 10 bytes asked for past its
             // end, overwriting the 0xAA fill.
             EXPECT_EQ(f.ReadBlock(out.data(), 10010), 10000u);
         }},
        {"Skip then ReadBytes",
         [](DataFile& f, Bytes& out) {
             out.assign(8190, 0);
             // The skip stays inside the first buffer; the 1820 bytes then read take 2 old bytes
             // before crossing into the second refill at 8192.
             f.Skip(8190);
             out.resize(10010);
             f.ReadBytes(out.data() + 8190, 1820);
         },
         8190},
    };
    TempDir dir;
    const std::string name = dir.File("big.bin");
    const Bytes before = PatternAudio(10000, 1);
    const Bytes after = PatternAudio(10000, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(name, before);
        ProbeFile f;
        f.OpenForRead(name);
        EXPECT_EQ(f.Count(), 8192);
        // The first 8192 bytes are already buffered, so they keep the old contents; the second
        // refill reads 10,000 - 8192 = 1808 new ones.
        WriteFileBytes(name, after);
        Bytes got;
        c.read(f, got);
        ASSERT_EQ(got.size(), 10010u);
        EXPECT_TRUE(std::equal(got.begin() + c.firstRead, got.begin() + 8192,
                               before.begin() + c.firstRead));
        EXPECT_TRUE(std::equal(got.begin() + 8192, got.begin() + 10000, after.begin() + 8192));
        EXPECT_EQ(Bytes(got.begin() + 10000, got.end()), Bytes(10, 0));
        EXPECT_EQ(f.Count(), 1808);
        // 10,000, not 10,010: the ten zero bytes past the end are not counted.
        EXPECT_EQ(f.Position(), 10000u);
    }
}

TEST(DataFile, SeekMovesToAnyOffsetBelowTwoGigabytes) {
    TempDir dir;
    const std::string name = dir.File("seek.bin");
    const Bytes data = PatternAudio(10000);
    WriteFileBytes(name, data);
    DataFile f;
    f.OpenForRead(name);
    f.Seek(9000);
    EXPECT_EQ(f.Position(), 9000u);
    EXPECT_EQ(f.ReadByte(), data[9000]);
    // A seek past the end is allowed: reads there give zeros and leave the position at 20000.
    f.Seek(20000);
    EXPECT_EQ(f.ReadDWord(), 0u);
    EXPECT_EQ(f.Position(), 20000u);
    f.SeekToStart();
    EXPECT_EQ(f.ReadWord(), data[0] | data[1] << 8);
    // 2^31 is refused with "Range check error", and the position stays at 2, where the ReadWord
    // above left it.
    EXPECT_EQ(MessageOf([&] { f.Seek(0x80000000u); }), "Range check error");
    EXPECT_EQ(f.Position(), 2u);
    EXPECT_EQ(f.ReadByte(), data[2]);
}

// A file cut short while open must not hand out stale buffer bytes as its data.
TEST(DataFile, FileTruncatedWhileOpenIsAReadError) {
    TempDir dir;
    const std::string name = dir.File("cut.bin");
    const Bytes data = PatternAudio(10000);
    WriteFileBytes(name, data);
    DataFile f;
    f.OpenForRead(name);
    // The first refill happened at the open, so the first 8192 bytes still come back as they were;
    // the next refill finds the file ending at 5000, is an error naming the file, fails again when
    // retried, and leaves the position at 8192.
    ASSERT_EQ(truncate(name.c_str(), 5000), 0);
    Bytes first(8192);
    f.ReadBlock(first.data(), 8192);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), data.begin())); // from the first refill
    const std::string expected = "Cannot read file \"" + name + "\". Read beyond end of file";
    EXPECT_EQ(MessageOf([&] { f.ReadByte(); }), expected);
    EXPECT_THROW(f.ReadByte(), InOutError);
    EXPECT_EQ(f.Position(), 8192u);
    f.Close();
    EXPECT_FALSE(f.IsOpen());
}

TEST(DataFile, OpenAndCreateFailuresNameTheFileAndTheReason) {
    TempDir dir;
    const std::string missing = dir.File("missing.wav");
    const std::string inMissingFolder = dir.File("no/such/out.wav");
    const std::string folder = dir.Path().string();
    struct Case {
        std::function<void(DataFile&)> action;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[&](DataFile& f) { f.OpenForRead(missing); },
         "Cannot open file \"" + missing + "\". No such file or directory"},
        {[&](DataFile& f) { f.OpenForRead(folder); },
         "Cannot open file \"" + folder + "\". Is a directory"},
        {[&](DataFile& f) { f.CreateForWrite(inMissingFolder); },
         "Cannot create file \"" + inMissingFolder + "\". No such file or directory"},
    };
    for (const Case& c : cases) {
        DataFile f;
        EXPECT_EQ(MessageOf([&] { c.action(f); }), c.message);
        // No failed open or create leaves the file open.
        EXPECT_FALSE(f.IsOpen());
    }

    // A relative name is reported in full.
    const std::string cwd = std::filesystem::current_path().string();
    // The name resolves inside the temporary folder; the message shows it as the absolute path,
    // with "./" and "x/.." dropped even though no folder x exists.
    std::filesystem::current_path(dir.Path());
    DataFile f;
    const std::string message = MessageOf([&] { f.OpenForRead("./x/../missing.wav"); });
    // The old working folder is restored before the check, so a failing expectation does not leave
    // the process in the temporary folder.
    std::filesystem::current_path(cwd);
    EXPECT_EQ(message, "Cannot open file \"" + missing + "\". No such file or directory");
}

TEST(DataFile, WritesLittleEndianBytes) {
    TempDir dir;
    const std::string name = dir.File("out.bin");
    DataFile f;
    f.CreateForWrite(name);
    // Little-endian: 36 is written as 0x24 0 0 0 and 1 as 1 0.
    f.WriteDWord(36);
    f.WriteWord(1);
    f.WriteString("RIFF");
    f.WriteByte(0xFE);
    const uint8_t block[3] = {7, 8, 9};
    f.WriteBlock(block, 3);
    EXPECT_EQ(f.Position(), 14u);
    f.Close();
    EXPECT_EQ(ReadFileBytes(name),
              (Bytes{0x24, 0, 0, 0, 0x01, 0, 'R', 'I', 'F', 'F', 0xFE, 7, 8, 9}));

    // The same object opens again for reading after Close.
    f.OpenForRead(name);
    EXPECT_EQ(f.ReadDWord(), 36u);
    EXPECT_EQ(f.ReadWord(), 1u);
    // The text "RIFF" read back as a double word is 0x46464952, 'R' (0x52) in its lowest byte.
    EXPECT_EQ(f.ReadDWord(), 0x46464952u);
}

// The stream sees nothing until 8192 bytes are pending and the 8193rd arrives.
TEST(DataFile, WritesReachTheStreamOnlyIn8192ByteFlushes) {
    struct Case {
        const char* name;
        std::function<void(DataFile&, const Bytes&, size_t, size_t)> write; // bytes [from, to)
    };
    const std::vector<Case> cases = {
        {"WriteByte",
         [](DataFile& f, const Bytes& b, size_t from, size_t to) {
             for (size_t i = from; i < to; ++i)
                 f.WriteByte(b[i]);
         }},
        {"WriteBlock",
         [](DataFile& f, const Bytes& b, size_t from, size_t to) {
             f.WriteBlock(b.data() + from, static_cast<uint32_t>(to - from));
         }},
    };
    TempDir dir;
    const std::string name = dir.File("out.bin");
    const Bytes data = PatternAudio(20000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFile f;
        f.CreateForWrite(name);
        c.write(f, data, 0, 8192);
        // The first 8192 bytes stay pending; the 8193rd flushes them. At 20,000 bytes two blocks,
        // 16,384 bytes, have gone out, and Close writes the remaining 3616.
        EXPECT_EQ(SizeOnDisk(name), 0u);
        c.write(f, data, 8192, 8193);
        EXPECT_EQ(SizeOnDisk(name), 8192u);
        c.write(f, data, 8193, 20000);
        EXPECT_EQ(SizeOnDisk(name), 16384u);
        f.Close();
        EXPECT_EQ(ReadFileBytes(name), data);
    }
}

TEST(DataFile, CloseWithoutStreamDoesNothing) {
    TempDir dir;
    DataFile never;
    // Closing a file never opened does nothing, however often; a second Close after a write does
    // not write the byte again.
    never.Close();
    never.Close();
    EXPECT_FALSE(never.IsOpen());

    DataFile f;
    f.CreateForWrite(dir.File("twice.bin"));
    f.WriteByte(1);
    f.Close();
    f.Close();
    EXPECT_EQ(ReadFileBytes(dir.File("twice.bin")), Bytes{1});
}

// /dev/full refuses every write with "No space left on device".
TEST(DataFile, FailedFlushKeepsPendingBytesAndCloseStillReleasesTheFile) {
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    DataFile f;
    f.CreateForWrite("/dev/full");
    f.WriteString("RIFF");
    // The failed flush keeps "RIFF" pending, so the next Flush fails too; Close reports the same
    // error yet still leaves the file closed, and a further Close does nothing.
    EXPECT_EQ(MessageOf([&] { f.Flush(); }), "Error writing file");
    EXPECT_THROW(f.Flush(), FileError); // still pending
    EXPECT_TRUE(f.IsOpen());
    EXPECT_EQ(MessageOf([&] { f.Close(); }), "Error writing file");
    EXPECT_FALSE(f.IsOpen());
    f.Close();
}

TEST(DataFile, PositionMayNotPassTheLast32BitOffset) {
    ProbeFile f;
    f.CreateForWrite("/dev/null");
    f.SetPosition(0xFFFFFFFEu);
    // 0xFFFFFFFE plus one byte reaches 0xFFFFFFFF; one more would overflow, so it is refused and
    // the position stays.
    f.WriteByte(1);
    EXPECT_EQ(f.Position(), 0xFFFFFFFFu);
    EXPECT_EQ(MessageOf([&] { f.WriteByte(2); }), "Integer overflow");
    EXPECT_EQ(f.Position(), 0xFFFFFFFFu);

    f.SetPosition(0xFFFFFFFDu);
    const uint8_t three[3] = {1, 2, 3};
    // From 0xFFFFFFFD two of the three bytes fit before the overflow error.
    EXPECT_THROW(f.WriteBlock(three, 3), IntOverflowError);
    EXPECT_EQ(f.Position(), 0xFFFFFFFFu); // the two bytes that fit were taken
    f.Close();
}

TEST(DataFile, LengthOfFourGigabytesAndMoreIsKeptWhole) {
    TempDir dir;
    const std::string name = dir.File("sparse.bin");
    WriteFileBytes(name, Bytes{1, 2, 3});
    // 2^32 + 100 does not fit in 32 bits, yet FileLength returns it whole.
    const uint64_t length = (uint64_t{1} << 32) + 100;
    std::filesystem::resize_file(name, length); // sparse: costs no disk space
    DataFile f;
    f.OpenForRead(name);
    EXPECT_EQ(f.FileLength(), length);
    EXPECT_EQ(f.ReadByte(), 1);
    f.Seek(200);
    EXPECT_EQ(f.ReadDWord(), 0u);
    // Offsets 200 to 203 lie in the sparse part inside the file: they read as zeros and, unlike
    // reads past the end, advance the position.
    EXPECT_EQ(f.Position(), 204u) << "bytes inside the file are consumed";
    uint8_t tail[4] = {9, 9, 9, 9};
    // Only the last 2 bytes lie in the file, so 2 of 4 are returned, and ReadAt leaves the
    // position at 204.
    EXPECT_EQ(f.ReadAt(length - 2, tail, 4), 2u);
    EXPECT_EQ(tail[0], 0);
    EXPECT_EQ(f.Position(), 204u);
}
