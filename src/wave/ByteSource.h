#pragma once
// Random-access bytes for the WAV reader and the chunk walker: an open data file, a plain file
// descriptor (ByteFile) or a buffer in memory. Reading never moves a file's own position.

#include <cstddef>
#include <cstdint>
#include <vector>

class DataFile;

class ByteSource {
public:
    virtual ~ByteSource() = default;

    // The number of bytes the source holds now.
    virtual uint64_t Length() = 0;
    // Copies up to n bytes from offset into bytes and returns how many were copied: fewer only
    // at the end of the source. A failed read raises the source's own error (InOutError
    // naming the file); the bytes not copied are left as they were.
    virtual size_t ReadAt(uint64_t offset, uint8_t* bytes, size_t n) = 0;
};

// Reads n bytes at offset as a reader that meets the end of its data sees them: the bytes at
// or past limit (and past the source's end) read as zero.
void ReadZeroFilled(ByteSource& source, uint64_t limit, uint64_t offset, uint8_t* bytes, size_t n);

// A buffer in memory (tests and fuzzing). The buffer is not copied and must outlive the source.
class MemorySource final : public ByteSource {
public:
    MemorySource(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
    explicit MemorySource(const std::vector<uint8_t>& bytes)
        : MemorySource(bytes.data(), bytes.size()) {}

    uint64_t Length() override { return size_; }
    size_t ReadAt(uint64_t offset, uint8_t* bytes, size_t n) override;

private:
    const uint8_t* bytes_;
    size_t size_;
};

// A data file opened for reading, seen as it was when opened: its length is the FileLength
// recorded then, so bytes appended since read as past the end. A file cut shorter since raises
// InOutError "Read beyond end of file", as the file's own buffered reads do.
// With headBytes > 0 the first read within the file's first headBytes bytes reads all of them at
// once, and later reads within them are served from that copy: the many small reads of a header
// cost one read of the file.
class DataFileSource final : public ByteSource {
public:
    explicit DataFileSource(DataFile& file, size_t headBytes = 0)
        : file_(file), headBytes_(headBytes) {}

    uint64_t Length() override;
    size_t ReadAt(uint64_t offset, uint8_t* bytes, size_t n) override;

private:
    DataFile& file_;
    size_t headBytes_;
    std::vector<uint8_t> head_;
    bool headRead_ = false;
};
