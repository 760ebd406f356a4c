// Fuzzes the playback header reader (GetWaveHeader) against the join's reader (ReadWaveHeader)
// on the same bytes. The playback reader is the stricter of the two: whatever it accepts, the
// join's reader accepts with the same header and the same first audio byte; and whatever the
// join's reader accepts with a lower-case "fmt " id and one or two channels, the playback reader
// accepts too. Any error must be one of the program's own; a crash, a leak or a mismatch fails.

#include "MemFile.h"
#include "wave/PlaybackHeader.h"
#include "wave/WaveLib.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "the two header readers disagree: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TMemFile mem;
    mem.Assign(data, size);

    bool playbackAccepted = false;
    TWaveHeader playback;
    int32_t dataStart = -1;
    {
        TByteFile file;
        file.Open(mem.Path());
        try {
            GetWaveHeader(file, playback, dataStart);
            playbackAccepted = true;
            Require(file.Position() == dataStart, "the file stands at the first audio byte");
        } catch (const Exception&) {
        }
    }

    bool joinAccepted = false;
    TWaveFile wave;
    wave.OpenForRead(mem.Path());
    try {
        ReadWaveHeader(wave);
        joinAccepted = true;
    } catch (const Exception& e) {
        // A read error names the file in its message; every refusal names it beside.
        Require(e.FileName() == mem.Path() || dynamic_cast<const EInOutError*>(&e) != nullptr,
                "a refusal names its file");
    }

    if (playbackAccepted) {
        Require(joinAccepted, "the join's reader refused a file the playback reader took");
        Require(wave.Header == playback, "headers");
        Require(wave.Position() == static_cast<uint32_t>(dataStart), "first audio byte");
        Require(playback.Channels == 1 || playback.Channels == 2, "channel limit");
    } else if (joinAccepted) {
        const TWaveHeader& h = wave.Header;
        Require(std::memcmp(h.FmtId.data(), "fmt ", 4) != 0 || (h.Channels != 1 && h.Channels != 2),
                "the playback reader refused a file it should take");
    }
    return 0;
}
