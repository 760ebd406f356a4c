/*
 * Checks that the three byte sources read alike: an in-memory MemorySource, a DataFileSource over
 * a DataFile, and a ByteFile, each over a file holding the ten bytes 1 to 10. The two file kinds
 * are wrapped so that their file is opened and moved to offset 3 before any read, which lets the
 * test show afterwards that ReadAt never moved it. It also covers ReadZeroFilled, which pads past
 * a limit with zeros, and a DataFileSource whose file is rewritten or cut shorter after the open.
 */
#include "wave/ByteSource.h"
#include "playback/PlaybackHeader.h"
#include "wave/DataFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

using namespace testing_support;

namespace {

const Bytes Content = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// One kind of source over a file holding Content, and where its reader stands.
struct SourceKind {
    const char* name;
    std::function<std::unique_ptr<ByteSource>(const std::string& fileName)> open;
};

// data is declared before source, so it exists when source binds to it; the open and the seek come
// later, in the constructor body.
class OpenedDataFile : public ByteSource {
public:
    explicit OpenedDataFile(const std::string& fileName) {
        data.OpenForRead(fileName);
        // Offset 3 holds the byte 4, which is what the test reads back at the end to show the
        // position was left where it was.
        data.Seek(3);
    }
    uint64_t Length() override { return source.Length(); }
    size_t ReadAt(uint64_t offset, uint8_t* bytes, size_t n) override {
        return source.ReadAt(offset, bytes, n);
    }
    DataFile data;
    DataFileSource source{data};
};

class OpenedByteFile : public ByteSource {
public:
    explicit OpenedByteFile(const std::string& fileName) {
        file.Open(fileName);
        file.Seek(3);
    }
    uint64_t Length() override { return file.Length(); }
    size_t ReadAt(uint64_t offset, uint8_t* bytes, size_t n) override {
        return file.ReadAt(offset, bytes, n);
    }
    ByteFile file;
};

} // namespace

// Every source reads the same bytes at any offset, fewer only at its end, without moving the
// reading position of the file behind it.
TEST(ByteSource, EverySourceReadsTheSameBytes) {
    TempDir dir;
    const std::string name = dir.File("ten.bin");
    WriteFileBytes(name, Content);
    const SourceKind kinds[] = {
        {"memory",
         [](const std::string&) {
             return std::make_unique<MemorySource>(Content);
         }},
        {"data file",
         [](const std::string& f) {
             return std::make_unique<OpenedDataFile>(f);
         }},
        {"byte file",
         [](const std::string& f) {
             return std::make_unique<OpenedByteFile>(f);
         }},
    };
    struct Read {
        uint64_t offset;
        size_t n;
        Bytes expected;
    };
    // A read is cut at the end of the file: {8, 5} finds only offsets 8 and 9 and returns {9, 10},
    // two bytes. Offset 10, the length, and 1 MiB both return none.
    const Read reads[] = {
        {0, 4, {1, 2, 3, 4}}, {7, 2, {8, 9}},    {8, 5, {9, 10}},
        {10, 3, {}},          {1u << 20, 4, {}}, {0, 10, Content},
    };
    for (const SourceKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::unique_ptr<ByteSource> source = kind.open(name);
        EXPECT_EQ(source->Length(), Content.size());
        for (const Read& r : reads) {
            // 0xEE marks the bytes that ReadAt must leave untouched when it returns fewer than
            // asked.
            Bytes got(r.n, 0xEE);
            const size_t n = source->ReadAt(r.offset, got.data(), r.n);
            ASSERT_EQ(n, r.expected.size()) << r.offset;
            EXPECT_EQ(Bytes(got.begin(), got.begin() + static_cast<long>(n)), r.expected);
            EXPECT_EQ(Bytes(got.begin() + static_cast<long>(n), got.end()), Bytes(r.n - n, 0xEE))
                << "bytes not read are left alone";
        }
        // Only the file kinds have a position to check; the memory kind fails both casts.
        if (auto* opened = dynamic_cast<OpenedDataFile*>(source.get())) {
            EXPECT_EQ(opened->data.Position(), 3u);
            EXPECT_EQ(opened->data.ReadByte(), 4);
        }
        if (auto* opened = dynamic_cast<OpenedByteFile*>(source.get())) {
            EXPECT_EQ(opened->file.Position(), 3);
        }
    }
}

// Bytes at or past the limit come out as zeros even where the source has data. Limit 9, offset 7:
// offsets 7 and 8 give 8 and 9, offset 9 is at the limit and gives 0 although the source holds 10
// there. Offset 12 is past the source's end and gives zeros.
TEST(ByteSource, ZeroFilledReadsStopAtTheLimit) {
    MemorySource source(Content);
    struct Case {
        uint64_t limit, offset;
        Bytes expected;
    } cases[] = {
        {10, 8, {9, 10, 0, 0}},
        {9, 7, {8, 9, 0, 0}},
        {4, 4, {0, 0, 0, 0}},
        {100, 12, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Bytes got(4, 0xEE);
        ReadZeroFilled(source, c.limit, c.offset, got.data(), got.size());
        EXPECT_EQ(got, c.expected) << c.limit << " " << c.offset;
    }
}

// A data file is read as it was when opened: bytes appended later are past its end, and a file
// cut shorter meanwhile is a read error naming it.
TEST(ByteSource, DataFileSourceKeepsTheLengthItWasOpenedWith) {
    TempDir dir;
    const std::string name = dir.File("ten.bin");
    WriteFileBytes(name, Content);
    DataFile file;
    file.OpenForRead(name);
    DataFileSource source(file);

    // After the file grows to 20 bytes the length stays 10, so a read of 8 at offset 6 returns
    // only offsets 6 to 9, four bytes.
    WriteFileBytes(name, Bytes(20, 0x33));
    EXPECT_EQ(source.Length(), 10u);
    Bytes got(8, 0);
    EXPECT_EQ(source.ReadAt(6, got.data(), got.size()), 4u);

    // At 5 bytes, offsets 2 to 7 still lie inside the length seen at the open but past the file's
    // new end, and the read fails with a message naming the file.
    std::filesystem::resize_file(name, 5);
    EXPECT_EQ(MessageOf([&] { source.ReadAt(2, got.data(), 6); }),
              "Cannot read file \"" + name + "\". Read beyond end of file");
}
