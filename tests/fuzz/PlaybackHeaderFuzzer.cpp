// Fuzzes the preview's header reading (GetWaveHeader) against the track list's
// (ReadWaveHeader) on the same bytes. Both are the one WAV reader: the preview accepts exactly
// the files the track list accepts that are mono or stereo, with the same header and the same
// first audio byte, and refuses the others with one of its own texts. A crash, a leak or a
// mismatch fails the run.

#include "MemFile.h"
#include "platform/PosixFile.h"
#include "playback/PlaybackHeader.h"
#include "wave/WaveLib.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "the two header readers disagree: %s\n", what);
        std::abort();
    }
}

// The preview's text for a file the track list accepted (then for its channel count) or refused
// with joinError.
std::string PreviewText(bool joinAccepted, const std::string& joinError) {
    if (joinAccepted)
        return "Error: WAV file must be 1 or 2 channels";
    if (joinError.rfind("WAV Header error: ", 0) == 0)
        return "Error: invalid WAV header";
    if (joinError.rfind("Wave file is ", 0) == 0)
        return "Error: WAV file must be 16-bit format";
    if (joinError.rfind("WAV file has ", 0) == 0 &&
        joinError.find(" channels. It should ") != std::string::npos)
        return "Error: WAV file must be 1 or 2 channels";
    // The join names the file in the text itself; the preview's text is the plain one.
    const std::string byteRate = " has a wrong byte rate in its header.";
    if (joinError.ends_with(byteRate))
        return "WAV file" + byteRate;
    return joinError; // the 2 GB and PCM texts, "Range check error"
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemFile mem;
    mem.Assign(data, size);

    bool playbackAccepted = false;
    std::string playbackError;
    WaveHeader playback;
    int32_t dataStart = -1;
    {
        ByteFile file;
        file.Open(mem.Path());
        try {
            GetWaveHeader(file, playback, dataStart);
            playbackAccepted = true;
            Require(file.Position() == dataStart, "the file stands at the first audio byte");
        } catch (const Exception& e) {
            playbackError = e.Message();
        }
    }

    bool joinAccepted = false;
    std::string joinError;
    WaveFile wave;
    wave.OpenForRead(mem.Path());
    try {
        ReadWaveHeader(wave);
        joinAccepted = true;
    } catch (const Exception& e) {
        joinError = e.Message();
        // A read error names the file in its message; every refusal names it beside.
        Require(e.FileName() == mem.Path() || dynamic_cast<const InOutError*>(&e) != nullptr ||
                    e.Message().find(ShortFileName(mem.Path())) != std::string::npos,
                "a refusal names its file");
    }

    const bool playable = joinAccepted && (wave.Header.Channels == 1 || wave.Header.Channels == 2);
    Require(playbackAccepted == playable, "the preview accepts the mono and stereo files opened");
    if (!playbackAccepted)
        Require(playbackError == PreviewText(joinAccepted, joinError), "the preview's text");
    if (playbackAccepted) {
        Require(wave.Header == playback, "headers");
        Require(wave.Position() == std::min<uint64_t>(static_cast<uint64_t>(dataStart), size),
                "first audio byte");
    }
    return 0;
}
