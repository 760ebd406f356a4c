// Fuzzes the CUE sheet reader and the split at a sheet over arbitrary text. Whatever the input,
// the reader either refuses it with a WaveError naming a line ("SHEET, line N: ...") or gives
// tracks whose INDEX 01 times never fall back and whose pregaps lie before their starts; the
// pieces of such a sheet cover the audio from its start, each after the one before. A crash, a
// leak, an unexpected exception kind or a broken property fails the run.

#include "join/CueSheet.h"
#include "platform/Exception.h"
#include "split/SplitPlan.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "cue sheet fuzzer: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    // The first bytes choose the audio's length and rate; the rest is the sheet.
    const uint32_t rate = 8000 + (data[0] | data[1] << 8) % 200000;
    const uint64_t frames = uint64_t(data[2] | data[3] << 8) * 1000;
    const std::string text(reinterpret_cast<const char*>(data) + 4, size - 4);
    CueSheetContents sheet;
    try {
        sheet = ReadCueSheet(text, "s.cue");
    } catch (const WaveError& e) {
        Check(e.Message().starts_with("s.cue, line "), "a refusal names no line");
        return 0;
    }
    Check(!sheet.Tracks.empty(), "a sheet without tracks was taken");
    for (size_t i = 0; i < sheet.Tracks.size(); ++i) {
        const CueSheetTrack& track = sheet.Tracks[i];
        Check(track.Number >= 1 && track.Number <= 99, "a track number out of range");
        Check(!track.HasPregap || track.Pregap <= track.Start, "a pregap after its track");
        Check(i == 0 || sheet.Tracks[i - 1].Start <= track.Start, "tracks out of order");
    }
    try {
        const CueSheetSplit split =
            PiecesAtCueSheet(sheet, "s.cue", sheet.Files.front(), rate, frames, {});
        Check(split.Pieces.size() == sheet.Tracks.size(), "a piece per track");
        Check(split.Pieces.front().FirstFrame == 0, "the first piece starts the audio");
        Check(split.Pieces.back().EndFrame == frames, "the last piece ends the audio");
        for (size_t i = 0; i < split.Pieces.size(); ++i) {
            Check(split.Pieces[i].FirstFrame < split.Pieces[i].EndFrame, "an empty piece");
            Check(i == 0 || split.Pieces[i - 1].EndFrame == split.Pieces[i].FirstFrame,
                  "pieces that do not follow each other");
        }
    } catch (const WaveError&) {
    } catch (const IntOverflowError&) {
    }
    return 0;
}
