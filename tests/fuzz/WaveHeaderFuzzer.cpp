// Fuzzes the WAV reader: any input must end in an accepted header or one of the refusals, and
// the result must match a plain in-memory walk of the same RIFF structure (message, header and
// the offset of the first audio byte), read through a data file (ReadWaveHeader) and from the
// bytes in memory (ReadWave) alike. With every format on, the file and the memory must agree,
// an accepted format must be one the joiner can copy (1 to 32 channels, BlockAlign the frame,
// a recovered length of whole frames inside the file), and a plain refusal must be marked as
// lifted exactly when the all-formats reader takes the file. A crash, a leak, an unexpected
// exception kind or a mismatch fails the run.

#include "MemFile.h"
#include "platform/PosixFile.h"
#include "wave/WaveLib.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Outcome {
    std::string error; // empty: accepted
    WaveHeader header;
    uint32_t position = 0;
    bool operator==(const Outcome&) const = default;
};

// Reads a byte vector the way the format describes: little-endian, zeros past the end.
class Cursor {
public:
    Cursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint16_t Word() {
        const uint16_t lo = Byte();
        return static_cast<uint16_t>(lo | Byte() << 8);
    }
    uint32_t DWord() {
        const uint32_t lo = Word();
        return lo | static_cast<uint32_t>(Word()) << 16;
    }
    void Id(ChunkId& id) {
        for (uint8_t& b : id)
            b = Byte();
    }
    void Skip(uint64_t n) {
        pos_ = static_cast<size_t>(std::min<uint64_t>(pos_ + n, std::max(pos_, size_)));
    }
    size_t Pos() const { return pos_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

std::string Upper(const ChunkId& id, bool toFirstZero) {
    std::string s(id.begin(), id.end());
    if (toFirstZero)
        s = s.substr(0, s.find('\0'));
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return s;
}

Outcome Reference(const uint8_t* data, size_t size) {
    Outcome o;
    WaveHeader& h = o.header;
    Cursor c(data, size);
    auto refused = [&](const std::string& message) {
        o.error = message;
        o.header = {};
        return o;
    };
    auto idError = [](const ChunkId& id, const std::string& want) {
        return "WAV Header error: " + want + " expected, " + Upper(id, false) + " found.";
    };
    auto tooLarge = [](uint32_t chunkSize) {
        return chunkSize >= 0x80000000u;
    };

    c.Id(h.RiffId);
    if (Upper(h.RiffId, false) != "RIFF")
        return refused(idError(h.RiffId, "RIFF"));
    h.RiffSize = c.DWord();
    // A size past the end of the file is a placeholder: only what the file holds counts.
    if (std::min<uint64_t>(h.RiffSize, size > 8 ? size - 8 : 0) > 0x7FFFFFFFu)
        return refused("WAV file must be smaller than 2Gb.");
    c.Id(h.WaveId);
    if (Upper(h.WaveId, false) != "WAVE")
        return refused(idError(h.WaveId, "WAVE"));
    c.Id(h.FmtId);
    // One JUNK chunk (the room an all-formats join keeps for ds64) may come before fmt.
    if (std::memcmp(h.FmtId.data(), "JUNK", 4) == 0) {
        const uint32_t n = c.DWord();
        c.Skip(uint64_t{n} + n % 2);
        c.Id(h.FmtId);
    }
    if (Upper(h.FmtId, false) != "FMT ")
        return refused(idError(h.FmtId, "FMT "));
    h.FmtSize = c.DWord();
    h.FormatTag = c.Word();
    if (h.FormatTag != 1)
        return refused("WAV file must be Windows PCM format.");
    h.Channels = c.Word();
    h.SampleRate = c.DWord();
    h.BytesPerSec = c.DWord();
    h.BlockAlign = c.Word();
    h.BitsPerSample = c.Word();
    if (h.BitsPerSample != 16)
        return refused("Wave file is " + std::to_string(h.BitsPerSample) +
                       "-bit format. It should be 16-bit format.");
    // The numbers of the format must agree, mono or stereo.
    if (h.Channels < 1 || h.Channels > MaxWaveChannels)
        return refused("WAV file has " + std::to_string(h.Channels) +
                       " channels. It should have 1 to " + std::to_string(MaxWaveChannels) +
                       " channels.");
    if (h.Channels > 2)
        return refused("WAV file has " + std::to_string(h.Channels) +
                       " channels. It should be Mono or Stereo.");
    if (h.SampleRate == 0 || h.SampleRate > MaxWaveSampleRate)
        return refused("WAV file has a sample rate of " + std::to_string(h.SampleRate) +
                       " Hz. It should be 1 to " + std::to_string(MaxWaveSampleRate) + " Hz.");
    if (h.BlockAlign != h.Channels * 2)
        return refused("WAV file has a block alignment of " + std::to_string(h.BlockAlign) +
                       " bytes. It should be " + std::to_string(h.Channels * 2) + " bytes for " +
                       std::to_string(h.Channels) + (h.Channels == 1 ? " channel" : " channels") +
                       " of 16-bit samples.");
    if (uint64_t{h.BytesPerSec} != uint64_t{h.SampleRate} * h.BlockAlign)
        return refused("WAV file has a wrong byte rate in its header.");
    if (tooLarge(h.FmtSize))
        return refused("Range check error");
    if (h.FmtSize > 16)
        c.Skip(h.FmtSize - 16 + (h.FmtSize % 2));
    c.Id(h.DataId);
    if (Upper(h.DataId, true) == "FACT") {
        const uint32_t n = c.DWord();
        if (tooLarge(n))
            return refused("Range check error");
        c.Skip(uint64_t{n} + n % 2);
        c.Id(h.DataId);
    }
    while (std::memcmp(h.DataId.data(), "data", 4) != 0 && h.DataId[0] != 0) {
        const uint32_t n = c.DWord();
        if (tooLarge(n))
            return refused("Range check error");
        c.Skip(uint64_t{n} + n % 2);
        c.Id(h.DataId);
    }
    if (std::memcmp(h.DataId.data(), "data", 4) != 0)
        return refused(idError(h.DataId, "DATA"));
    h.DataSize = c.DWord();
    o.position = static_cast<uint32_t>(c.Pos());
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemFile file;
    file.Assign(data, size);

    Outcome got;
    WaveFile wave;
    wave.OpenForRead(file.Path());
    try {
        ReadWaveHeader(wave);
        got.header = wave.Header;
        got.position = wave.Position();
    } catch (const WaveError& e) {
        got.error = e.Message();
    } catch (const OutOfRangeError& e) {
        got.error = e.Message();
    }
    // Any other exception leaves this function and fails the run.

    Outcome fromMemory;
    MemorySource memory(data, size);
    try {
        const WaveInfo info = ReadWave(memory);
        fromMemory.error = WaveRefusalMessage(info, ShortFileName(file.Path()));
        if (info.Accepted()) {
            fromMemory.header = info.Header;
            fromMemory.position = static_cast<uint32_t>(std::min<uint64_t>(info.DataOffset, size));
        }
    } catch (const OutOfRangeError& e) {
        fromMemory.error = e.Message();
    }

    // With every format: the file and the memory agree, what is accepted is a format the joiner
    // can copy, and it is what the plain reader marks as lifted.
    WaveInfo anyFromFile;
    std::string anyFileError;
    try {
        anyFromFile = ReadWaveHeader(wave, FormatPolicy::EveryFormat());
    } catch (const WaveRefusalError& e) {
        anyFileError = e.Message();
        if (e.AllFormatsWouldAccept) {
            std::fprintf(stderr, "a refusal of the all-formats reader marked as lifted\n");
            std::abort();
        }
    }
    const WaveInfo any = ReadWave(memory, FormatPolicy::EveryFormat());
    const bool sameAny = any.Accepted()
                             ? anyFileError.empty() && any == anyFromFile
                             : anyFileError == WaveRefusalMessage(any, ShortFileName(file.Path()));
    const WaveFormat& f = any.Format;
    const bool sound =
        !any.Accepted() || (f.Channels >= 1 && f.Channels <= MaxWaveChannels &&
                            f.BlockAlign == f.Channels * (f.Bits / 8) &&
                            (!any.Recovered || (any.DataBytes % f.BlockAlign == 0 &&
                                                any.DataOffset + any.DataBytes <= size)));
    bool liftedRight = true;
    try {
        const WaveInfo plain = ReadWave(memory, FormatPolicy::Plain());
        liftedRight = plain.Accepted() ? !plain.AllFormatsWouldAccept
                                       : plain.AllFormatsWouldAccept == any.Accepted();
    } catch (const OutOfRangeError&) {
    }
    if (!sameAny || !sound || !liftedRight) {
        std::fprintf(stderr, "all formats: file and memory %s, format %s, lifted mark %s\n",
                     sameAny ? "agree" : "differ", sound ? "sound" : "unsound",
                     liftedRight ? "right" : "wrong");
        std::abort();
    }

    Outcome expected = Reference(data, size);
    // The byte rate's refusal names the file in its text.
    if (expected.error == "WAV file has a wrong byte rate in its header.")
        expected.error = ShortFileName(file.Path()) + " has a wrong byte rate in its header.";
    // An extensible file that the reader of every format takes is refused as extensible, not as
    // another coding.
    if (expected.error == "WAV file must be Windows PCM format." && any.Accepted() &&
        any.Format.FormatTag == 0xFFFE)
        expected.error = "WAV file is in the extensible format. It should be in the plain PCM "
                         "format.";
    if (!(got == expected) || !(fromMemory == expected)) {
        std::fprintf(stderr,
                     "the reader differs from the reference walk: \"%s\" at %u (file), \"%s\" at "
                     "%u (memory)\n",
                     got.error.c_str(), got.position, fromMemory.error.c_str(),
                     fromMemory.position);
        std::abort();
    }
    return 0;
}
