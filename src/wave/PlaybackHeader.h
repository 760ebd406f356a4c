#pragma once
// The sequential WAV header reader used for playback: the wave output engine reads its track
// through a plain, unbuffered file and learns here where the audio starts.

#include "wave/WaveLib.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A file opened read-only as plain bytes; every read is one request to the system. Bytes past
// the end of the file read as zero. Closed on destruction.
class TByteFile {
public:
    TByteFile() = default;
    ~TByteFile();
    TByteFile(const TByteFile&) = delete;
    TByteFile& operator=(const TByteFile&) = delete;

    // "Cannot open file "NAME". REASON" when the file cannot be opened for reading.
    void Open(const std::string& name);
    // Does nothing when not open.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Name() const { return name_; }

    // Reads up to count bytes at the current position and returns how many were read: fewer
    // only at the end of the file. Any other failure raises EInOutError naming the file.
    size_t Read(uint8_t* bytes, size_t count);
    // Moves to absolute byte offset (may lie past the end); EInOutError on failure.
    void Seek(int64_t offset);
    int64_t Position() const;

private:
    [[noreturn]] void RaiseIOError(int errnoValue) const;

    int fd_ = -1;
    std::string name_;
};

// One read of 1, 2 or 4 bytes (little-endian); bytes past the end of the file are 0.
uint8_t ReadFileByte(TByteFile& file);
uint16_t ReadFileWord(TByteFile& file);
uint32_t ReadFileDWord(TByteFile& file);
// One read of n bytes into bytes; those past the end of the file are 0.
void ReadFileBytes(TByteFile& file, uint8_t* bytes, size_t n);
// Reads a chunk size, passes over the body and, for an odd size, its pad byte, then reads the
// next 4-byte id into id. A size of 2^31 or more is "Range check error".
void SkipFileChunk(TByteFile& file, TChunkId& id);

// Reads and checks the header from the file's current position (offset 0 after opening) and
// fills header. On return the file stands at the first audio byte and dataStart holds that
// offset. Refusals raise EWaveError ("Error: invalid WAV header", "Error: WAV file must be 1 or 2
// channels", "Error: WAV file must be 16-bit format", or the 2 GB and PCM texts of WaveLib);
// the file is left open for the caller to close.
void GetWaveHeader(TByteFile& file, TWaveHeader& header, int32_t& dataStart);
