#include "wave/DataFile.h"

#include "platform/PosixFile.h"
#include "platform/Translation.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileStamp StampOf(const struct stat& st) {
    FileStamp stamp;
    stamp.Device = st.st_dev;
    stamp.Inode = st.st_ino;
    stamp.Size = st.st_size;
    stamp.ModifiedNs = int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
    return stamp;
}

} // namespace

bool StampOfPath(const std::string& name, FileStamp& stamp) {
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0)
        return false;
    stamp = StampOf(st);
    return true;
}

FileStamp DataFile::Stamp() const {
    struct stat st {};
    if (::fstat(fd_.Get(), &st) != 0)
        RaiseReadError(SystemErrorText(errno));
    return StampOf(st);
}

DataFile::~DataFile() {
    // Errors of the final flush cannot leave a destructor; the stream is released regardless.
    try {
        Close();
    } catch (const std::exception&) {
    }
}

void DataFile::OpenForRead(const std::string& fileName) {
    ReleaseStream();
    fileName_ = fileName;
    int64_t size = 0;
    fd_ = OpenFileForReading(fileName, size);
    FileLength_ = static_cast<uint64_t>(std::max<int64_t>(size, 0));
    Writing = false;
    CloneRefused_ = false;
    SeekToStart();
}

void DataFile::CreateForWrite(const std::string& fileName) {
    ReleaseStream();
    fileName_ = fileName;
    UniqueFd fd(::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd.Valid())
        RaiseFileCreateError(UserFileName(fileName), errno);
    AdoptForWrite(std::move(fd), fileName);
}

void DataFile::AdoptForWrite(UniqueFd fd, const std::string& fileName, bool sequential) {
    ReleaseStream();
    fileName_ = fileName;
    Sequential_ = sequential || (::lseek(fd.Get(), 0, SEEK_CUR) < 0 && errno == ESPIPE);
    fd_ = std::move(fd);
    FileLength_ = 0;
    Position_ = 0;
    PositionLimit_ = UINT32_MAX;
    BufferCount = 0;
    BufferIndex = 1;
    Writing = true;
    CloneBlock_.reset();
}

void DataFile::Seek(uint32_t p) {
    CheckRange(p, 0, INT32_MAX);
    FillBuffer(p);
    Position_ = p;
}

void DataFile::SeekFar(uint64_t p) {
    CheckRange(p, 0, std::numeric_limits<off_t>::max());
    FillBuffer(p);
    Position_ = p;
}

void DataFile::FillBuffer(uint64_t streamPos) {
    // Empty until the read succeeds, so that a failed refill never hands out stale bytes.
    BufferCount = 0;
    BufferIndex = 1;
    // Reads at the explicit offset keep the stream position right even after a failed read.
    size_t delivered = 0;
    while (delivered < Buffer.size()) {
        const ssize_t n = ::pread(fd_.Get(), Buffer.data() + delivered, Buffer.size() - delivered,
                                  static_cast<off_t>(streamPos) + static_cast<off_t>(delivered));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseReadError(SystemErrorText(errno));
        }
        if (n == 0)
            break;
        delivered += static_cast<size_t>(n);
    }
    const uint64_t expected =
        streamPos < FileLength_ ? std::min<uint64_t>(BufferSize, FileLength_ - streamPos) : 0;
    if (delivered < expected)
        RaiseReadError(Translated("Read beyond end of file"));
    BufferCount = static_cast<int32_t>(delivered);
}

void DataFile::ReadBytes(uint8_t* bytes, int n) {
    ReadBlock(bytes, RangeChecked<uint32_t>(n));
}

uint32_t DataFile::ReadBlock(uint8_t* dst, uint32_t n) {
    const uint32_t fromFile = BytesBeforeEnd(n);
    uint32_t done = 0;
    while (done < fromFile) {
        if (BufferIndex > BufferCount)
            FillBuffer(Position_);
        const uint32_t chunk =
            std::min(fromFile - done, static_cast<uint32_t>(BufferCount - BufferIndex + 1));
        std::memcpy(dst + done, Buffer.data() + (BufferIndex - 1), chunk);
        BufferIndex += static_cast<int32_t>(chunk);
        Position_ += chunk;
        done += chunk;
    }
    if (n > fromFile)
        std::memset(dst + fromFile, 0, n - fromFile);
    return fromFile;
}

size_t DataFile::ReadAt(uint64_t offset, uint8_t* bytes, size_t n) {
    size_t done = 0;
    while (done < n) {
        const ssize_t got =
            ::pread(fd_.Get(), bytes + done, n - done, RangeChecked<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            RaiseReadError(SystemErrorText(errno));
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
}

void DataFile::Skip(uint32_t n) {
    // Bytes past FileLength are not consumed, so only those before it need the buffer.
    uint32_t left = BytesBeforeEnd(n);
    while (left > 0) {
        if (BufferIndex > BufferCount)
            FillBuffer(Position_);
        const uint32_t chunk = std::min(left, static_cast<uint32_t>(BufferCount - BufferIndex + 1));
        BufferIndex += static_cast<int32_t>(chunk);
        Position_ += chunk;
        left -= chunk;
    }
}

void DataFile::WriteString(const std::string& s) {
    WriteBlock(reinterpret_cast<const uint8_t*>(s.data()), RangeChecked<uint32_t>(s.size()));
}

void DataFile::WriteBlock(const uint8_t* src, uint32_t n) {
    const uint64_t room = PositionLimit_ > Position_ ? PositionLimit_ - Position_ : 0;
    const auto fits = static_cast<uint32_t>(std::min<uint64_t>(n, room));
    uint32_t done = 0;
    while (done < fits) {
        if (BufferIndex > BufferSize)
            Flush();
        const uint32_t chunk =
            std::min(fits - done, static_cast<uint32_t>(BufferSize + 1 - BufferIndex));
        std::memcpy(Buffer.data() + (BufferIndex - 1), src + done, chunk);
        BufferIndex += static_cast<int32_t>(chunk);
        Position_ += chunk;
        done += chunk;
    }
    if (fits < n)
        RaiseIntOverflow();
}

void DataFile::CopyFrom(DataFile& source, uint32_t n) {
    if (!Writing || source.Writing || Position_ > PositionLimit_ ||
        n > PositionLimit_ - Position_) {
        // Odd cases take the byte-exact path, which also raises at the right byte.
        std::array<uint8_t, BufferSize> block;
        while (n > 0) {
            const uint32_t chunk = std::min<uint32_t>(n, BufferSize);
            source.ReadBlock(block.data(), chunk);
            WriteBlock(block.data(), chunk);
            n -= chunk;
        }
        return;
    }
    // What the source has buffered already goes through this file's buffer when the copy ends
    // there; a longer copy takes those bytes from the file again, in the kernel with the rest,
    // which spares a write per source and leaves no block of the audio out of a clone.
    const uint32_t buffered =
        source.Position_ < source.FileLength_ && source.BufferIndex <= source.BufferCount
            ? std::min(source.BytesBeforeEnd(n),
                       static_cast<uint32_t>(source.BufferCount - source.BufferIndex + 1))
            : 0;
    if (buffered > 0 && source.BytesBeforeEnd(n) == buffered) {
        WriteBlock(source.Buffer.data() + (source.BufferIndex - 1), buffered);
        source.BufferIndex += static_cast<int32_t>(buffered);
        source.Position_ += buffered;
        n -= buffered;
    }
    const uint32_t fromFile = source.BytesBeforeEnd(n);
    if (fromFile > 0) {
        Flush();
        // The source's buffer is used up; its next read refills at its new position.
        source.BufferIndex = source.BufferCount + 1;
        CopyStream(source, fromFile);
    }
    // Past the source's end the reads yield zeros.
    static constexpr std::array<uint8_t, BufferSize> Zeros{};
    for (uint32_t left = n - fromFile; left > 0;) {
        const uint32_t chunk = std::min<uint32_t>(left, BufferSize);
        WriteBlock(Zeros.data(), chunk);
        left -= chunk;
    }
}

void DataFile::CopyStream(DataFile& source, uint32_t n) {
    // Whole blocks that lie at the same place within a block in both files are shared where
    // the file system clones (XFS with reflink, btrfs): nothing moves, and the copy is as fast
    // as the file system's bookkeeping. Only the edges are copied.
    // A copy given in place of the kernel's takes every byte. A pipe takes no clones.
    if (!CloneBlock_)
        CloneBlock_ = CopyRange_ || Sequential_ ? 0 : FileSystemBlockBytes(fd_.Get());
    const uint64_t block = *CloneBlock_;
    if (block != 0 && !source.CloneRefused_ && source.Position_ % block == Position_ % block) {
        const auto head = static_cast<uint32_t>((block - Position_ % block) % block);
        const auto blocks = static_cast<uint32_t>(n > head ? (n - head) / block * block : 0);
        if (blocks != 0) {
            CopyBytes(source, head);
            if (CloneBlocks(source, blocks))
                n -= head + blocks;
            else
                n -= head;
        }
    }
    CopyBytes(source, n);
}

bool DataFile::CloneBlocks(DataFile& source, uint32_t n) {
    file_clone_range range{};
    range.src_fd = source.fd_.Get();
    range.src_offset = source.Position_;
    range.src_length = n;
    range.dest_offset = Position_;
    for (;;) {
        if (::ioctl(fd_.Get(), FICLONERANGE, &range) == 0)
            break;
        if (errno == EINTR)
            continue;
        // Another file system, one that cannot clone (EOPNOTSUPP, EXDEV, EINVAL, ...), or a
        // real failure, which the copy then meets and reports with its own error.
        source.CloneRefused_ = true;
        return false;
    }
    source.Position_ += n;
    Position_ += n;
    return true;
}

void DataFile::CopyBytes(DataFile& source, uint32_t n) {
    static constexpr size_t LargeBlock = 1 << 20;
    // Between files whose bytes lie at different places within their pages the kernel's copy
    // goes through a pipe of single pages that straddle the output's, a third to half slower
    // (XFS, btrfs) than large reads and writes; at the same place it is the faster one.
    static const auto pageBytes = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    bool inKernel =
        Sequential_ || CopyRange_ || source.Position_ % pageBytes == Position_ % pageBytes;
    std::vector<uint8_t> block;
    while (n > 0) {
        off_t in = source.Position_;
        off_t out = Position_;
        size_t moved = 0;
        // A long copy that starts off an alignment multiple goes up to it first.
        const uint64_t offAlign = Position_ % CopyAlignBytes;
        const size_t want =
            n >= 2 * CopyAlignBytes && offAlign != 0 ? CopyAlignBytes - offAlign : n;
        if (inKernel) {
            // Into a pipe the kernel moves the pages with splice; copy_file_range takes files.
            const ssize_t copied =
                Sequential_
                    ? ::splice(source.fd_.Get(), &in, fd_.Get(), nullptr, want, SPLICE_F_MOVE)
                : CopyRange_ ? CopyRange_(source.fd_.Get(), &in, fd_.Get(), &out, want, 0)
                             : ::copy_file_range(source.fd_.Get(), &in, fd_.Get(), &out, want, 0);
            if (copied < 0 && errno == EINTR)
                continue;
            if (copied < 0) {
                // Not possible between these two files; a real failure shows again below.
                inKernel = false;
                continue;
            }
            if (copied == 0)
                source.RaiseReadError(Translated("Read beyond end of file"));
            moved = static_cast<size_t>(copied);
        } else {
            if (block.empty())
                block.resize(std::min<size_t>(n, LargeBlock));
            const ssize_t got =
                ::pread(source.fd_.Get(), block.data(), std::min(want, block.size()), in);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                source.RaiseReadError(SystemErrorText(errno));
            if (got == 0)
                source.RaiseReadError(Translated("Read beyond end of file"));
            int failure = 0;
            moved = PutBytes(block.data(), static_cast<size_t>(got), static_cast<uint64_t>(out),
                             failure);
            if (moved != static_cast<size_t>(got)) {
                source.Position_ += moved;
                Position_ += moved;
                RaiseWriteError(failure);
            }
        }
        source.Position_ += moved;
        Position_ += moved;
        n -= static_cast<uint32_t>(moved);
    }
}

void DataFile::Truncate(uint64_t position) {
    CheckRange(position, 0, Position_);
    Flush();
    if (Sequential_ && position != Position_)
        RaiseWriteError(ESPIPE);
    if (!fd_.Valid())
        RaiseWriteError(EBADF);
    if (::ftruncate(fd_.Get(), static_cast<off_t>(position)) != 0)
        RaiseWriteError(errno);
    Position_ = position;
}

void DataFile::Sync() {
    Flush();
    if (!fd_.Valid())
        RaiseWriteError(EBADF);
    if (::fsync(fd_.Get()) != 0)
        RaiseWriteError(errno);
}

bool DataFile::Preallocate(uint64_t size) {
    if (!fd_.Valid())
        RaiseWriteError(EBADF);
    const off_t length = RangeChecked<off_t>(size);
    for (;;) {
        if (::fallocate(fd_.Get(), FALLOC_FL_KEEP_SIZE, 0, length) == 0)
            return true;
        switch (errno) {
        case EINTR:
            continue;
        case ENOSPC:
        case EDQUOT:
            throw WaveError(Translated("There is not enough free disk space to save the file."));
        case EOPNOTSUPP:
        case ENOSYS:
        case ENODEV: // not a regular file (a device such as /dev/full)
        case ESPIPE: // a pipe
        case EINVAL: // a file system that takes no such request
        case EPERM:  // an append-only or immutable file: the writes will tell
        case EFBIG:  // beyond the file size limit: the writes will tell, at the right byte
            return false;
        default:
            RaiseWriteError(errno);
        }
    }
}

void DataFile::Flush() {
    // A file opened for reading holds nothing pending.
    if (!Writing || BufferIndex <= 1)
        return;
    const size_t pending = static_cast<size_t>(BufferIndex - 1);
    int failure = 0;
    // Written at the explicit offset, so that the pending bytes can stay in the buffer after a
    // short write without the stream having moved.
    const size_t accepted = PutBytes(Buffer.data(), pending, Position_ - pending, failure);
    BufferCount = static_cast<int32_t>(accepted);
    if (accepted != pending)
        RaiseWriteError(failure);
    BufferIndex = 1;
}

size_t DataFile::PutBytes(const uint8_t* bytes, size_t n, uint64_t offset, int& error) {
    size_t done = 0;
    error = 0;
    while (done < n) {
        const ssize_t put = Sequential_ ? ::write(fd_.Get(), bytes + done, n - done)
                                        : ::pwrite(fd_.Get(), bytes + done, n - done,
                                                   static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            error = put < 0 ? errno : 0;
            break;
        }
        done += static_cast<size_t>(put);
    }
    return done;
}

void DataFile::Close() {
    if (!fd_.Valid())
        return;
    std::exception_ptr flushError;
    if (Writing) {
        try {
            Flush();
        } catch (...) {
            flushError = std::current_exception();
        }
    }
    // Some file systems report a failed delayed write only here.
    const int failure = fd_.Close();
    const bool closed = failure == 0;
    if (flushError)
        std::rethrow_exception(flushError);
    if (Writing && !closed)
        RaiseWriteError(failure);
}

void DataFile::ReleaseStream() noexcept {
    fd_.Reset();
}

void DataFile::RaiseReadError(const std::string& reason) const {
    RaiseFileReadError(fileName_, reason);
}

void DataFile::RaiseWriteError(int errnoValue) const {
    FileError error(Translated("Error writing file"));
    error.SetFile(fileName_, errnoValue != 0 ? SystemErrorText(errnoValue) : std::string());
    throw error;
}

uint32_t DataFile::BytesBeforeEnd(uint32_t n) const {
    return Position_ < FileLength_
               ? static_cast<uint32_t>(std::min<uint64_t>(n, FileLength_ - Position_))
               : 0;
}
