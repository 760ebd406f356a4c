#include "wave/PlaybackHeader.h"

#include "platform/Checked.h"
#include "platform/PosixFile.h"
#include "playback/MMError.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* InvalidHeader = "invalid WAV header";

// The id equals the expected text in any letter case (ASCII letters only).
bool IdIsAnyCase(const TChunkId& id, const char (&expected)[5]) {
    for (size_t i = 0; i < id.size(); ++i) {
        char c = static_cast<char>(id[i]);
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        char e = expected[i];
        if (e >= 'a' && e <= 'z')
            e = static_cast<char>(e - 'a' + 'A');
        if (c != e)
            return false;
    }
    return true;
}

bool IdIsExactly(const TChunkId& id, const char (&expected)[5]) {
    return std::memcmp(id.data(), expected, id.size()) == 0;
}

// Passes over a chunk body of the declared size and its pad byte when the size is odd. The
// skipped bytes are never looked at, so the file is repositioned instead of read byte by byte:
// a corrupt size near 2 GB would otherwise cost two billion reads.
void SkipBody(TByteFile& file, uint32_t declaredSize) {
    const int32_t size = RangeChecked<int32_t>(declaredSize);
    const int64_t padded = int64_t{size} + (size & 1);
    file.Seek(CheckedAdd(file.Position(), padded));
}

} // namespace

TByteFile::~TByteFile() {
    Close();
}

void TByteFile::Open(const std::string& name) {
    Close();
    int64_t size = 0;
    fd_ = OpenFileForReading(name, size);
    name_ = name;
}

void TByteFile::Close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    name_.clear();
}

size_t TByteFile::Read(uint8_t* bytes, size_t count) {
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd_, bytes + done, count - done);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseIOError(errno);
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

void TByteFile::Seek(int64_t offset) {
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0)
        RaiseIOError(errno);
}

int64_t TByteFile::Position() const {
    const off_t position = ::lseek(fd_, 0, SEEK_CUR);
    if (position < 0)
        RaiseIOError(errno);
    return position;
}

void TByteFile::RaiseIOError(int errnoValue) const {
    RaiseFileReadError(name_, SystemErrorText(errnoValue));
}

void ReadFileBytes(TByteFile& file, uint8_t* bytes, size_t n) {
    const size_t got = file.Read(bytes, n);
    std::memset(bytes + got, 0, n - got);
}

uint8_t ReadFileByte(TByteFile& file) {
    uint8_t b = 0;
    ReadFileBytes(file, &b, 1);
    return b;
}

uint16_t ReadFileWord(TByteFile& file) {
    uint8_t b[2];
    ReadFileBytes(file, b, sizeof b);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint32_t ReadFileDWord(TByteFile& file) {
    uint8_t b[4];
    ReadFileBytes(file, b, sizeof b);
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

void SkipFileChunk(TByteFile& file, TChunkId& id) {
    SkipBody(file, ReadFileDWord(file));
    ReadFileBytes(file, id.data(), id.size());
}

void GetWaveHeader(TByteFile& file, TWaveHeader& header, int32_t& dataStart) {
    TWaveHeader& h = header;
    ReadFileBytes(file, h.RiffId.data(), h.RiffId.size());
    CheckCondition(IdIsAnyCase(h.RiffId, "RIFF"), InvalidHeader);
    h.RiffSize = ReadFileDWord(file);
    if (h.RiffSize > static_cast<uint32_t>(INT32_MAX))
        throw EWaveError(WaveTooLargeMessage);
    ReadFileBytes(file, h.WaveId.data(), h.WaveId.size());
    CheckCondition(IdIsAnyCase(h.WaveId, "WAVE"), InvalidHeader);

    // Unlike the join's reader, the fmt id must be in lower case.
    ReadFileBytes(file, h.FmtId.data(), h.FmtId.size());
    CheckCondition(IdIsExactly(h.FmtId, "fmt "), InvalidHeader);
    h.FmtSize = ReadFileDWord(file);
    h.FormatTag = ReadFileWord(file);
    if (h.FormatTag != 1)
        throw EWaveError(WaveNotPcmMessage);
    h.Channels = ReadFileWord(file);
    CheckCondition(h.Channels == 1 || h.Channels == 2, "WAV file must be 1 or 2 channels");
    h.SampleRate = ReadFileDWord(file);
    h.BytesPerSec = ReadFileDWord(file);
    h.BlockAlign = ReadFileWord(file);
    h.BitsPerSample = ReadFileWord(file);
    CheckCondition(h.BitsPerSample == 16, "WAV file must be 16-bit format");
    // The 16 bytes above are read even when FmtSize declares fewer; the pad byte of an odd
    // FmtSize follows the extra bytes (odd exactly when FmtSize - 16 is).
    if (RangeChecked<int32_t>(h.FmtSize) > 16)
        SkipBody(file, h.FmtSize - 16);

    ReadFileBytes(file, h.DataId.data(), h.DataId.size());
    if (IsFactChunkId(h.DataId))
        SkipFileChunk(file, h.DataId);
    // Past the end of the file every id reads as four zero bytes, which ends the scan.
    while (!IsDataChunkId(h.DataId) && h.DataId[0] != 0)
        SkipFileChunk(file, h.DataId);
    CheckCondition(IdIsAnyCase(h.DataId, "data"), InvalidHeader);
    h.DataSize = ReadFileDWord(file);
    dataStart = RangeChecked<int32_t>(file.Position());
}
