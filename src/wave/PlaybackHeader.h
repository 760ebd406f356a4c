#pragma once
// The preview's view of a WAV header: the wave output engine reads its track through a plain,
// unbuffered file and learns here, from the one WAV reader, where the audio starts.

#include "wave/WaveLib.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A file opened read-only as plain bytes; every read is one request to the system. Closed on
// destruction.
class TByteFile final : public TByteSource {
public:
    TByteFile() = default;
    ~TByteFile() override;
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

    // The byte source: the file's length now, and reads at an offset that leave the position
    // alone. Failures raise EInOutError naming the file.
    uint64_t Length() override;
    size_t ReadAt(uint64_t offset, uint8_t* bytes, size_t n) override;

private:
    [[noreturn]] void RaiseIOError(int errnoValue) const;

    int fd_ = -1;
    std::string name_;
};

// Reads the header from the start of the file with the one WAV reader and fills header. On
// return the file stands at the first audio byte and dataStart holds that offset. Refusals raise
// EWaveError with the preview's texts ("Error: invalid WAV header" for a damaged structure,
// "Error: WAV file must be 16-bit format", or the 2 GB and PCM texts of WaveLib), and a file
// that is not mono or stereo, which the preview does not play, "Error: WAV file must be 1 or 2
// channels"; the file is left open for the caller to close.
void GetWaveHeader(TByteFile& file, TWaveHeader& header, int32_t& dataStart);

// The same for the playback engine that plays every format: with allFormats off it takes and
// refuses what the form above does, with the same texts; with it on, what the track list takes
// (the reader's text for a format refused, "Error: invalid WAV header" for a damaged structure,
// the PCM text for a compressed one), whatever its channel count. Returns what the reader found:
// the format to play (Format) and the audio's place and length (DataOffset, DataBytes; a
// recovered recording's up to the end of the file). On return the file stands at DataOffset.
TWaveInfo GetWaveHeader(TByteFile& file, bool allFormats);
