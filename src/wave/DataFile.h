#pragma once
// TDataFile: a buffered little-endian binary file, opened for reading or created for writing,
// accessed a byte, a 16-bit word or a 32-bit word at a time through one 8192-byte buffer.

#include "platform/Exception.h"

#include <array>
#include <cstdint>
#include <string>

class TDataFile {
public:
    static constexpr int BufferSize = 8192;

    TDataFile() = default;
    virtual ~TDataFile();
    TDataFile(const TDataFile&) = delete;
    TDataFile& operator=(const TDataFile&) = delete;

    // Opens an existing file for reading (releasing any stream still held, without flushing),
    // records its length and seeks to the start. "Cannot open file ..." on failure.
    void OpenForRead(const std::string& fileName);
    // Creates (or truncates) the file for writing. "Cannot create file ..." on failure.
    void CreateForWrite(const std::string& fileName);

    // Read side: moves to absolute position p (below 2^31, else "Range check error").
    void Seek(uint32_t p);
    void SeekToStart() { Seek(0); }

    // Reads at or past FileLength yield 0 and consume nothing.
    uint8_t ReadByte();
    uint16_t ReadWord();
    uint32_t ReadDWord();
    // Fills bytes[0..n-1] by n successive ReadByte calls.
    void ReadBytes(uint8_t* bytes, int n);

    void WriteByte(uint8_t b);
    void WriteWord(uint16_t w);
    void WriteDWord(uint32_t d);
    // Each character as one byte; no length prefix, no terminator.
    void WriteString(const std::string& s);

    // Writes the pending bytes; EFileError "Error writing file" on a short write.
    void Flush();
    // Flushes when writing and releases the stream; does nothing without a stream.
    void Close();

    bool IsOpen() const { return fd_ >= 0; }
    uint32_t Position() const { return Position_; }
    uint32_t FileLength() const { return FileLength_; }
    const std::string& FileName() const { return fileName_; }

protected:
    bool Writing = false;
    int32_t BufferCount = 0;
    int32_t BufferIndex = 0;
    std::array<uint8_t, BufferSize> Buffer{};
    uint32_t Position_ = 0;
    uint32_t FileLength_ = 0;

private:
    void FillBuffer();
    void ReleaseStream();

    int fd_ = -1;
    std::string fileName_;
};
