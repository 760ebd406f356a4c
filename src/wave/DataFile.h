#pragma once
// DataFile: a buffered little-endian binary file, opened for reading or created for writing,
// accessed a byte, a 16-bit word or a 32-bit word at a time through one 8192-byte buffer.
// The stream is touched only in refills of up to 8192 bytes and flushes of 8192 bytes (plus the
// final partial flush); the bulk operations keep exactly that pattern.

#include "platform/Checked.h"
#include "platform/DiskAccess.h"
#include "platform/Exception.h"
#include "platform/UniqueFd.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <sys/types.h>

// Which file on disk (device and inode) and how it stood: its size and last modification.
struct FileStamp {
    dev_t Device = 0;
    ino_t Inode = 0;
    int64_t Size = 0;
    int64_t ModifiedNs = 0;

    bool SameFile(const FileStamp& other) const {
        return Device == other.Device && Inode == other.Inode;
    }
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file that `name` names now (links followed); false when it names none.
bool StampOfPath(const std::string& name, FileStamp& stamp);

class DataFile {
public:
    static constexpr int BufferSize = 8192;
    // The kernel copies between files in pieces of 64 KiB, and the output's page cache takes each
    // piece in folios as large as the piece's place allows: pieces on multiples of this in the
    // output (with the source at the same place within its pages) go into 64 KiB folios, pieces
    // off them into folios of 4 to 32 KiB, which copies about a seventh slower. CopyFrom starts
    // its long kernel copies on such a multiple; a caller copying in runs should end them there.
    static constexpr uint32_t CopyAlignBytes = 64 << 10;
    // The block of most file systems: a clone shares whole blocks only, so a caller copying in
    // runs lets every run end on a multiple of it to leave no block of its audio copied.
    static constexpr uint32_t BlockAlignBytes = 4 << 10;

    DataFile() = default;
    // Closes the file. A failing final flush is not raised from here: call Close to learn of it.
    virtual ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // Opens an existing file for reading (releasing any stream still held, without flushing),
    // records its length and seeks to the start. "Cannot open file ..." on failure; the object
    // then holds no stream.
    void OpenForRead(const std::string& fileName);
    // Creates (or truncates) the file for writing. "Cannot create file ..." on failure.
    void CreateForWrite(const std::string& fileName);
    // Writes to fd, a new empty file opened for writing, which the object now owns; fileName is
    // the name its errors give. A descriptor that cannot seek (a pipe, a FIFO, a terminal), or
    // any one when `sequential` is set (standard output, whatever it is), is written strictly in
    // order from where it stands: see Sequential.
    void AdoptForWrite(UniqueFd fd, const std::string& fileName, bool sequential = false);

    // Read side: moves to absolute position p (below 2^31, else "Range check error") and
    // refills the buffer there.
    void Seek(uint32_t p);
    void SeekToStart() { Seek(0); }
    // Read side: the same for any position, also beyond 4 GiB (an RF64 file's audio).
    void SeekFar(uint64_t p);

    // Reads at or past FileLength yield 0 and consume nothing. A refill that delivers fewer
    // bytes than remain before FileLength (read error, file truncated while open) raises
    // InOutError naming the file.
    uint8_t ReadByte() {
        if (Position_ >= FileLength_)
            return 0;
        if (BufferIndex > BufferCount)
            FillBuffer(Position_);
        const uint8_t b = Buffer[static_cast<size_t>(BufferIndex - 1)];
        ++BufferIndex;
        ++Position_; // below FileLength
        return b;
    }
    uint16_t ReadWord() {
        const uint8_t lo = ReadByte();
        return static_cast<uint16_t>(lo | (ReadByte() << 8));
    }
    uint32_t ReadDWord() {
        const uint16_t lo = ReadWord();
        return lo | (static_cast<uint32_t>(ReadWord()) << 16);
    }
    // Fills bytes[0..n-1] as n successive ReadByte calls would. Negative n: "Range check error".
    void ReadBytes(uint8_t* bytes, int n);
    // Fills dst[0..n-1] as n successive ReadByte calls would (zeros past FileLength, the same
    // refills) and returns how many of the bytes came from the file.
    uint32_t ReadBlock(uint8_t* dst, uint32_t n);
    // Read side: up to n bytes at an absolute offset (64-bit: also beyond 4 GiB), fewer only at
    // the end of the file; Position and the buffer do not move. InOutError on a failed read.
    size_t ReadAt(uint64_t offset, uint8_t* bytes, size_t n);
    // Consumes n bytes as n successive ReadByte calls would, without handing them out.
    void Skip(uint32_t n);

    // "Integer overflow" (nothing written) when Position would pass the position limit (2^32 - 1
    // unless raised with SetPositionLimit).
    void WriteByte(uint8_t b) {
        if (Position_ >= PositionLimit_)
            RaiseIntOverflow();
        const uint64_t next = Position_ + 1;
        if (BufferIndex > BufferSize)
            Flush();
        Buffer[static_cast<size_t>(BufferIndex - 1)] = b;
        ++BufferIndex;
        Position_ = next;
    }
    void WriteWord(uint16_t w) {
        WriteByte(static_cast<uint8_t>(w));
        WriteByte(static_cast<uint8_t>(w >> 8));
    }
    void WriteDWord(uint32_t d) {
        WriteWord(static_cast<uint16_t>(d));
        WriteWord(static_cast<uint16_t>(d >> 16));
    }
    // Each character as one byte; no length prefix, no terminator.
    void WriteString(const std::string& s);
    // Writes src[0..n-1] as n successive WriteByte calls would: the same flushes at the same
    // points, and when Position would pass the position limit the bytes that fit are taken before
    // "Integer overflow" is raised.
    void WriteBlock(const uint8_t* src, uint32_t n);
    // Appends the next n bytes of `source` (open for reading) to this file (open for writing)
    // exactly as n pairs of source.ReadByte and WriteByte would: the same bytes, zeros past the
    // source's FileLength, the same Position on both sides and the same kinds of error. What is not
    // already buffered moves in the kernel, not through the 8192-byte buffers: the fast path for
    // copying audio data. Where both files are on one file system that clones (XFS with reflink,
    // btrfs), the whole blocks that lie at the same offset within a block on both sides are
    // cloned (FICLONERANGE: the output shares them with the source) and only the edges are
    // copied; elsewhere, or where the file system refuses, the bytes are copied
    // (copy_file_range where they lie at the same place within their pages on both sides, large
    // reads and writes where they do not or where the kernel refuses).
    void CopyFrom(DataFile& source, uint32_t n);
    // Writing side: the kernel copy CopyFrom uses instead of copy_file_range (DiskAccess); an
    // empty one restores the real call.
    void UseCopyRange(CopyRangeFn copyRange) { CopyRange_ = std::move(copyRange); }
    // Writing side: cuts the file back to `position` (at most Position), dropping every byte
    // after it, pending or written; the next write goes there. FileError "Error writing
    // file" when the stream refuses.
    void Truncate(uint64_t position);
    // Writing side: lets Position go up to `limit` (a file that may pass 4 GiB, whose header
    // can say so); every new stream starts with the limit 2^32 - 1.
    void SetPositionLimit(uint64_t limit) { PositionLimit_ = limit; }
    // Writing side: reserves room on the device for a file of `size` bytes without changing
    // its length (fallocate with FALLOC_FL_KEEP_SIZE), so that the writes up to it cannot run
    // out of space. Returns false when the file system cannot reserve room; raises WaveError
    // "There is not enough free disk space to save the file." when the room is not there, and
    // FileError "Error writing file" on any other failure.
    bool Preallocate(uint64_t size);

    // Writes the pending bytes; FileError "Error writing file" when the stream does not take
    // them all (the pending bytes then stay in the buffer).
    void Flush();
    // Flush, then makes the file's data durable on its device (fsync). FileError "Error
    // writing file" when either fails.
    void Sync();
    // Flushes when writing and releases the stream; does nothing without a stream. The stream
    // is released even when the final flush fails; that failure is raised afterwards.
    void Close();

    // The stamp of the open file as it stands now; InOutError naming it when it cannot be told.
    FileStamp Stamp() const;

    // Releases the stream without flushing and hands its descriptor over (bytes still pending
    // are dropped): for repairing a file through the descriptor it was written by.
    UniqueFd TakeDescriptor() noexcept { return std::move(fd_); }

    bool IsOpen() const { return fd_.Valid(); }
    // Written in order with write(), never at an offset: a written byte cannot be taken back,
    // so Truncate raises and nothing may seek back to a header.
    bool Sequential() const { return Sequential_; }
    uint64_t Position() const { return Position_; }
    // The whole length in 64 bits: a file of 4 GiB or more is not taken modulo 4 GiB.
    uint64_t FileLength() const { return FileLength_; }
    const std::string& FileName() const { return fileName_; }

protected:
    bool Writing = false;
    // Bytes the last refill delivered (after a flush: the bytes the stream accepted).
    int32_t BufferCount = 0;
    // 1-based index of the next byte of Buffer to read or write.
    int32_t BufferIndex = 0;
    std::array<uint8_t, BufferSize> Buffer{};
    uint64_t Position_ = 0;
    uint64_t FileLength_ = 0;
    uint64_t PositionLimit_ = UINT32_MAX;

private:
    // Refills Buffer from the stream, which stands at streamPos.
    void FillBuffer(uint64_t streamPos);
    // Moves n bytes from source's stream position to this file's, both buffers empty: clones
    // what it can, copies the rest.
    void CopyStream(DataFile& source, uint32_t n);
    // Clones n bytes (whole blocks, at block multiples on both sides); false, with nothing moved
    // and the source marked, when the file system refuses.
    bool CloneBlocks(DataFile& source, uint32_t n);
    // Copies n bytes through the kernel, or reads and writes where it refuses.
    void CopyBytes(DataFile& source, uint32_t n);
    // How many of the next n bytes the file still holds before FileLength.
    uint32_t BytesBeforeEnd(uint32_t n) const;
    void ReleaseStream() noexcept;
    [[noreturn]] void RaiseReadError(const std::string& reason) const;
    // FileError "Error writing file" naming this file and, when errnoValue is not 0, the
    // system's reason.
    [[noreturn]] void RaiseWriteError(int errnoValue) const;

    // Writes bytes[0..n-1] at the stream's position `offset` (in order when Sequential);
    // returns how many were taken and the error that stopped it (0 when all were taken).
    size_t PutBytes(const uint8_t* bytes, size_t n, uint64_t offset, int& error);

    UniqueFd fd_;
    std::string fileName_;
    // Writing side: the block size clones align on, once asked (0: the file system cannot tell).
    std::optional<uint32_t> CloneBlock_;
    // Reading side: cloning from this file was refused; it is copied from then on.
    bool CloneRefused_ = false;
    bool Sequential_ = false;
    CopyRangeFn CopyRange_;
};
