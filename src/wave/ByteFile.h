#pragma once
// A file read as plain bytes, one request to the system per read: the preview's track and the
// files the sort orders look into.

#include "platform/UniqueFd.h"
#include "wave/ByteSource.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A file opened read-only as plain bytes; every read is one request to the system. Closed on
// destruction.
class ByteFile final : public ByteSource {
public:
    ByteFile() = default;
    ~ByteFile() override;
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;

    // "Cannot open file "NAME". REASON" when the file cannot be opened for reading.
    void Open(const std::string& name);
    // Does nothing when not open.
    void Close();
    bool IsOpen() const { return fd_.Valid(); }
    const std::string& Name() const { return name_; }

    // Reads up to count bytes at the current position and returns how many were read: fewer
    // only at the end of the file. Any other failure raises InOutError naming the file.
    size_t Read(uint8_t* bytes, size_t count);
    // Moves to absolute byte offset (may lie past the end); InOutError on failure.
    void Seek(int64_t offset);
    int64_t Position() const;

    // The byte source: the file's length now, and reads at an offset that leave the position
    // alone. Failures raise InOutError naming the file.
    uint64_t Length() override;
    size_t ReadAt(uint64_t offset, uint8_t* bytes, size_t n) override;

private:
    [[noreturn]] void RaiseIOError(int errnoValue) const;

    UniqueFd fd_;
    std::string name_;
};
