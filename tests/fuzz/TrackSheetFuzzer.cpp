// Fuzzes the track markers and the CUE sheet over arbitrary file names, track lengths, gaps,
// block aligns and sample rates. Whatever the input, the writers either give a well-formed
// result or one of the platform's range, overflow or division errors: the marker chunks walk
// as RIFF chunks whose sizes add up and whose cue points follow the layout, every label is
// valid UTF-8 ending in one NUL, and the sheet is lines of known forms, its quoted texts
// without a quote or control character inside, its index times in order. A crash, a leak, an
// unexpected exception kind or a broken property fails the run.

#include "join/CueSheet.h"
#include "join/TrackList.h"
#include "join/TrackMarkers.h"
#include "platform/Exception.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Aborting instead of throwing keeps a failed property from being swallowed by the catch clauses
// in the entry point, which accept the range, overflow and division errors.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "track sheet fuzzer: %s\n", what);
    std::abort();
}

void Check(bool condition, const char* what) {
    if (!condition)
        Fail(what);
}

// Hands out the fuzz input in order. Past the end every byte reads as zero, so U32 and Text never
// fail on short input.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return pos_ >= size_; }
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Little-endian: bytes 01 02 03 04 give 0x04030201.
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(Byte()) << (8 * i);
        return v;
    }
    // Up to n bytes as a path holds them: anything but NUL.
    std::string Text(size_t n) {
        std::string text;
        // A NUL byte is dropped but still counts toward n, so the text can be shorter than n even
        // when input remains.
        for (size_t i = 0; i < n && !Empty(); ++i)
            if (const uint8_t b = Byte(); b != 0)
                text += static_cast<char>(b);
        return text;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    // The bounds check comes first, so a truncated chunk list reports a failure instead of reading
    // past the vector.
    Check(at + 4 <= b.size(), "a chunk runs past the end");
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

bool IdAt(const std::vector<uint8_t>& b, size_t at, const char* id) {
    // Out of range gives false rather than a failure, so the caller can fold it into a Check with
    // its own message.
    return at + 4 <= b.size() && std::equal(id, id + 4, b.begin() + static_cast<long>(at));
}

// Strict UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool ValidUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // n is the sequence length taken from the lead byte. C0, C1 and F5 to FF give 0 and are
        // refused, which rules out overlong two-byte forms.
        size_t n = c < 0x80                 ? 1
                   : c >= 0xC2 && c <= 0xDF ? 2
                   : c >= 0xE0 && c <= 0xEF ? 3
                   : c >= 0xF0 && c <= 0xF4 ? 4
                                            : 0;
        if (n == 0 || i + n > text.size())
            return false;
        // The mask keeps the lead byte's payload bits: 0x7F >> 3 = 0x0F for n = 3. So E2 82 AC
        // builds 0x2, then 0x82, then 0x20AC.
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (cc & 0x3F);
        }
        // Overlong three- and four-byte forms, code points past U+10FFFF (F4 90 and above) and
        // surrogates fail here.
        if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n;
    }
    return true;
}

void CheckChunks(const std::vector<uint8_t>& chunks, const std::vector<TrackSpan>& spans,
                 uint64_t dataSize) {
    // An odd data size puts one pad byte before the cue chunk, and that byte must be zero.
    size_t at = dataSize % 2;
    Check(at == 0 || chunks.at(0) == 0, "the pad byte is not zero");
    Check(IdAt(chunks, at, "cue "), "no cue chunk");
    const uint32_t cueSize = U32At(chunks, at + 4);
    // A count of 4 bytes plus 24 per point, so three tracks give a size of 76.
    Check(cueSize == 4 + 24 * spans.size() && U32At(chunks, at + 8) == spans.size(),
          "the cue chunk's size or count is off");
    for (size_t i = 0; i < spans.size(); ++i) {
        // Each point holds its id, its position, the "data" chunk id and, at offset 20, the sample
        // offset. The fields at 12 and 16 are not checked.
        const size_t point = at + 12 + 24 * i;
        Check(U32At(chunks, point) == i + 1 && U32At(chunks, point + 4) == spans[i].FirstFrame &&
                  IdAt(chunks, point + 8, "data") &&
                  U32At(chunks, point + 20) == spans[i].FirstFrame,
              "a cue point is not its track's start");
    }
    // 4 + 24n is always even, so no pad follows the cue chunk.
    at += 8 + cueSize;
    Check(IdAt(chunks, at, "LIST") && IdAt(chunks, at + 8, "adtl"), "no adtl list");
    // The LIST size counts from after its 8-byte header. Its end must match the vector's end, so
    // nothing trails the list.
    const size_t listEnd = at + 8 + U32At(chunks, at + 4);
    Check(listEnd == chunks.size(), "the list does not end the chunks");
    // Skips the LIST header and the "adtl" form type.
    at += 12;
    for (size_t i = 0; i < spans.size(); ++i) {
        Check(IdAt(chunks, at, "labl"), "no label");
        const uint32_t size = U32At(chunks, at + 4);
        // At least the 4-byte cue id and one NUL.
        Check(size >= 5 && U32At(chunks, at + 8) == i + 1, "a label's size or id is off");
        // The text, its NUL, and a pad NUL that keeps the chunk even.
        const auto begin = chunks.begin() + static_cast<long>(at + 12);
        const auto end = chunks.begin() + static_cast<long>(at + 8 + size);
        const auto nul = std::find(begin, end, 0);
        // Label "ab" takes 4 + 2 + 1 = 7 bytes and is written as 8 with a pad NUL, leaving two
        // NULs. Label "abc" fits in 8 with one NUL.
        Check(nul != end && end - nul <= 2 &&
                  std::all_of(nul, end, [](uint8_t b) { return b == 0; }) && size % 2 == 0,
              "a label does not end in NUL");
        const std::string label(begin, nul);
        Check(label == spans[i].Label && ValidUtf8(label), "a label is not its track's");
        at += 8 + size + size % 2;
        // An ltxt chunk has an 8-byte header and a 20-byte body, with the frame count at 12 and
        // the "rgn " purpose at 16.
        Check(IdAt(chunks, at, "ltxt") && U32At(chunks, at + 4) == 20 &&
                  U32At(chunks, at + 12) == spans[i].Frames && IdAt(chunks, at + 16, "rgn "),
              "a region is not its track's");
        at += 28;
    }
    // The labels and regions must fill the list exactly.
    Check(at == listEnd, "the list holds more than its labels and regions");
}

void CheckSheet(const std::string& sheet, const std::string& wavName,
                const std::vector<TrackSpan>& spans) {
    std::istringstream lines(sheet);
    std::string line;
    Check(!sheet.empty() && sheet.back() == '\n', "the sheet does not end its last line");
    const auto quoted = [&](const std::string& prefix, const std::string& suffix) {
        Check(line.starts_with(prefix + "\"") && line.ends_with("\"" + suffix) &&
                  line.size() >= prefix.size() + suffix.size() + 2,
              "a quoted line is malformed");
        const std::string inner =
            line.substr(prefix.size() + 1, line.size() - prefix.size() - suffix.size() - 2);
        Check(std::none_of(inner.begin(), inner.end(),
                           [](char c) {
                               return c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
                           }),
              "a quoted text holds a quote or a control character");
        return inner;
    };
    std::getline(lines, line);
    const std::string file = quoted("FILE ", " WAVE");
    const size_t slash = wavName.find_last_of('/');
    // The sheet must name the bare file name exactly when CheckCueSheetCanName accepts the path. A
    // WaveError from it marks the path as unnameable.
    const std::string base = slash == std::string::npos ? wavName : wavName.substr(slash + 1);
    bool nameable = true;
    try {
        CheckCueSheetCanName(wavName);
    } catch (const WaveError&) {
        nameable = false;
    }
    Check(nameable == (base == file),
          "a nameable file is not named exactly, or an unnameable one passed");
    // The first index time is compared against zero.
    std::string last = "00:00:00";
    for (size_t i = 0; i < spans.size(); ++i) {
        char track[32];
        // Numbers are padded to two digits, so track 100 prints as "100".
        std::snprintf(track, sizeof track, "  TRACK %02zu AUDIO", i + 1);
        Check(std::getline(lines, line) && line == track, "a TRACK line is off");
        Check(std::getline(lines, line).good(), "a track has no title");
        quoted("    TITLE ", "");
        Check(std::getline(lines, line).good(), "a track has no index");
        // A gap before the track's first frame adds an INDEX 00 line before INDEX 01.
        if (spans[i].GapFrame < spans[i].FirstFrame) {
            Check(line.starts_with("    INDEX 00 "), "a gap has no INDEX 00");
            Check(std::getline(lines, line).good(), "a track has no INDEX 01");
        }
        Check(line.starts_with("    INDEX 01 "), "a track has no INDEX 01");
        // 13 is the length of "    INDEX 01 ", so the rest is the time.
        const std::string time = line.substr(13);
        // Minutes of any width: a longer time is a later one.
        Check(time.size() > last.size() || (time.size() == last.size() && time >= last),
              "the index times go back");
        last = time;
    }
    // No line may follow the last track.
    Check(!std::getline(lines, line), "the sheet holds more than its tracks");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    // The sample rate and gap are taken as they come, zero included. A block align of 0 is kept
    // for the layout, and the name can be up to 255 bytes.
    const uint32_t sampleRate = in.U32() % 400'000;
    const uint64_t gapBytes = in.U32();
    const auto blockAlign = static_cast<uint16_t>(in.Byte() % 16);
    const std::string wavName = in.Text(in.Byte());
    try {
        TrackList tracks;
        while (!in.Empty() && tracks.Count() < FormatPolicy::Plain().MaxTracks()) {
            // Clearing the top bit keeps the size non-negative as a signed 64-bit value.
            const int64_t trackSize = in.U32() & 0x7FFFFFFF;
            tracks.AddTrack(in.Text(in.Byte()), trackSize, 1);
        }
        const std::vector<TrackSpan> spans = TrackLayout(tracks, gapBytes, blockAlign);
        for (const TrackSpan& span : spans)
            Check(ValidUtf8(span.Label) && span.Label.find('/') == std::string::npos,
                  "a label is not valid UTF-8 or keeps a folder");
        uint64_t dataSize = 0;
        // The data ends where the last span ends, and an align of 0 counts as 1. A last span at
        // frame 100 of 50 frames with align 4 gives 600 bytes, even, so no pad.
        if (!spans.empty())
            dataSize =
                (spans.back().FirstFrame + spans.back().Frames) * std::max<uint16_t>(blockAlign, 1);
        try {
            CheckChunks(TrackMarkerChunks(spans, dataSize), spans, dataSize);
        } catch (const OutOfRangeError&) {
            // A frame past 32 bits: the join refuses such a file before writing.
        }
        // An exception of any other kind leaves the function and fails the run.
        if (!spans.empty())
            CheckSheet(CueSheetText(wavName, spans, sampleRate), wavName, spans);
    } catch (const OutOfRangeError&) {
    } catch (const IntOverflowError&) {
    } catch (const DivisionByZeroError&) {
    }
    return 0;
}
