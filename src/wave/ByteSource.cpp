/*
 * Implements the byte sources and the zero-filling read on top of them. ReadZeroFilled clips a
 * request to limit, asks the source's ReadAt, and zeroes whatever it did not get, whatever the
 * source. DataFileSource serves reads through the DataFile's own pread-based ReadAt, bounded by
 * the length recorded at open.
 */
#include "wave/ByteSource.h"

#include "platform/PosixFile.h"
#include "platform/Translation.h"
#include "wave/DataFile.h"

#include <algorithm>
#include <cstring>

void ReadZeroFilled(ByteSource& source, uint64_t limit, uint64_t offset, uint8_t* bytes, size_t n) {
    // Example: with limit 100, offset 90 and n 16, up to 10 bytes are read and the rest zeroed;
    // offset 120 reads nothing at all.
    const uint64_t wanted = offset < limit ? std::min<uint64_t>(n, limit - offset) : 0;
    const size_t got = wanted > 0 ? source.ReadAt(offset, bytes, static_cast<size_t>(wanted)) : 0;
    std::memset(bytes + got, 0, n - got);
}

size_t MemorySource::ReadAt(uint64_t offset, uint8_t* bytes, size_t n) {
    // Nothing to copy: a zero-size body may come with no buffer at all.
    if (offset >= size_ || n == 0)
        return 0;
    const size_t count = std::min<size_t>(n, size_ - static_cast<size_t>(offset));
    std::memcpy(bytes, bytes_ + offset, count);
    return count;
}

uint64_t DataFileSource::Length() {
    return file_.FileLength();
}

size_t DataFileSource::ReadAt(uint64_t offset, uint8_t* bytes, size_t n) {
    const uint64_t length = file_.FileLength();
    const size_t expected =
        offset < length ? static_cast<size_t>(std::min<uint64_t>(n, length - offset)) : 0;
    if (expected == 0)
        return 0;
    // Only a read lying wholly inside the head uses the copy; one that crosses headBytes goes to
    // the file directly.
    if (offset + expected <= headBytes_) {
        if (!headRead_) {
            head_.resize(static_cast<size_t>(std::min<uint64_t>(headBytes_, length)));
            if (file_.ReadAt(0, head_.data(), head_.size()) < head_.size())
                RaiseFileReadError(file_.FileName(), "Read beyond end of file");
            headRead_ = true;
        }
        std::memcpy(bytes, head_.data() + offset, expected);
        return expected;
    }
    if (file_.ReadAt(offset, bytes, expected) < expected)
        RaiseFileReadError(file_.FileName(), Translated("Read beyond end of file"));
    return expected;
}
