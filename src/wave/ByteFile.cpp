/*
 * Wraps one read-only descriptor. Read combines Position, ReadAt and Seek so that a sequential
 * read advances the file position, while ReadAt alone uses pread and leaves that position
 * untouched. Failures after Open go through RaiseIOError, which names the file kept by Open.
 */
#include "wave/ByteFile.h"

#include "platform/Checked.h"
#include "platform/PosixFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ByteFile::~ByteFile() {
    Close();
}

void ByteFile::Open(const std::string& name) {
    Close();
    int64_t size = 0;
    fd_ = OpenFileForReading(name, size);
    name_ = name;
}

void ByteFile::Close() {
    fd_.Reset();
    name_.clear();
}

size_t ByteFile::Read(uint8_t* bytes, size_t count) {
    const int64_t start = Position();
    // pread reads at the captured offset, then an explicit Seek moves on by the count read: asking
    // for 100 bytes at 4090 in a 4096-byte file reads 6 and leaves the position at 4096.
    const size_t done = ReadAt(static_cast<uint64_t>(start), bytes, count);
    Seek(start + static_cast<int64_t>(done));
    return done;
}

void ByteFile::Seek(int64_t offset) {
    if (::lseek(fd_.Get(), static_cast<off_t>(offset), SEEK_SET) < 0)
        RaiseIOError(errno);
}

int64_t ByteFile::Position() const {
    const off_t position = ::lseek(fd_.Get(), 0, SEEK_CUR);
    if (position < 0)
        RaiseIOError(errno);
    return position;
}

void ByteFile::RaiseIOError(int errnoValue) const {
    RaiseFileReadError(name_, SystemErrorText(errnoValue));
}

uint64_t ByteFile::Length() {
    struct stat status {};
    if (::fstat(fd_.Get(), &status) != 0)
        RaiseIOError(errno);
    return static_cast<uint64_t>(status.st_size);
}

size_t ByteFile::ReadAt(uint64_t offset, uint8_t* bytes, size_t n) {
    size_t done = 0;
    while (done < n) {
        const ssize_t got =
            ::pread(fd_.Get(), bytes + done, n - done, RangeChecked<off_t>(offset + done));
        if (got == 0)
            break;
        if (got < 0) {
            // An interrupted call is retried; a 0 return means end of file and ends the loop
            // short.
            if (errno == EINTR)
                continue;
            RaiseIOError(errno);
        }
        done += static_cast<size_t>(got);
    }
    return done;
}
