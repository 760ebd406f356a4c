#include "join/TrackMarkers.h"

#include "platform/Checked.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr uint32_t CuePointBytes = 24;
constexpr uint32_t LtxtBodyBytes = 20;
constexpr char Replacement[] = "\xEF\xBF\xBD"; // U+FFFD

// Length of the valid UTF-8 sequence at text[i], or 0 when the byte there starts none.
size_t Utf8SequenceAt(const std::string& text, size_t i) {
    const auto byte = [&](size_t k) {
        return static_cast<unsigned char>(text[k]);
    };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80;  // the bounds of the second byte keep out overlong forms,
    unsigned char high = 0xBF; // surrogates and code points above U+10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    }
    return length;
}

std::string ValidUtf8(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceAt(text, i);
        if (length == 0) {
            out += Replacement;
            ++i;
        } else {
            out.append(text, i, length);
            i += length;
        }
    }
    return out;
}

void PutId(std::vector<uint8_t>& out, const char (&id)[5]) {
    // Byte by byte: GCC 12 warns falsely about a range insert of a literal at -O2.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(id[i]));
}

void PutU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    PutU16(out, static_cast<uint16_t>(value));
    PutU16(out, static_cast<uint16_t>(value >> 16));
}

// A label's body: its id and its text, NUL-terminated and padded with a second NUL to an even
// size, so that readers which ignore the RIFF pad byte stay in step too.
std::vector<uint8_t> LabelBody(uint32_t id, const std::string& label) {
    std::vector<uint8_t> body;
    PutU32(body, id);
    body.insert(body.end(), label.begin(), label.end());
    body.push_back(0);
    if (body.size() % 2 != 0)
        body.push_back(0);
    return body;
}

} // namespace

std::string TrackLabel(const std::string& title) {
    const size_t slash = title.find_last_of('/');
    std::string name = slash == std::string::npos ? title : title.substr(slash + 1);
    constexpr std::string_view Extension = ".wav";
    if (name.size() >= Extension.size()) {
        const std::string tail = name.substr(name.size() - Extension.size());
        // ASCII letters only, whatever the locale.
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (std::equal(tail.begin(), tail.end(), Extension.begin(),
                       [&](char a, char b) { return lower(a) == b; }))
            name.resize(name.size() - Extension.size());
    }
    return ValidUtf8(name);
}

std::vector<TTrackSpan> TrackLayout(const TTrackList& tracks, uint64_t gapBytes,
                                    uint16_t blockAlign) {
    const uint64_t frameBytes = std::max<uint16_t>(blockAlign, 1);
    std::vector<TTrackSpan> spans;
    uint64_t offset = 0; // bytes of joined audio before the next gap or track
    for (int i = 0; i < tracks.Count; ++i) {
        const TTrack& track = tracks.Entries[static_cast<size_t>(i)];
        TTrackSpan span;
        span.Label = TrackLabel(track.Title.Str());
        span.GapFrame = offset / frameBytes;
        if (i > 0)
            offset = CheckedAdd(offset, gapBytes);
        span.FirstFrame = offset / frameBytes;
        span.Frames = RangeChecked<uint64_t>(track.Size) / frameBytes;
        offset = CheckedAdd(offset, CheckedMul(span.Frames, frameBytes));
        spans.push_back(std::move(span));
    }
    return spans;
}

std::vector<uint8_t> TrackMarkerChunks(const std::vector<TTrackSpan>& spans, uint64_t dataSize) {
    const uint32_t count = RangeChecked<uint32_t>(spans.size());
    std::vector<uint8_t> out;
    if (dataSize % 2 != 0)
        out.push_back(0); // the data chunk's pad byte

    PutId(out, "cue ");
    PutU32(out, CheckedAdd<uint32_t>(4, CheckedMul(count, CuePointBytes)));
    PutU32(out, count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t first = RangeChecked<uint32_t>(spans[i].FirstFrame);
        PutU32(out, i + 1); // id
        PutU32(out, first); // position in play order
        PutId(out, "data");
        PutU32(out, 0);     // chunk start
        PutU32(out, 0);     // block start
        PutU32(out, first); // sample offset
    }

    std::vector<uint8_t> list;
    PutId(list, "adtl");
    for (uint32_t i = 0; i < count; ++i) {
        const std::vector<uint8_t> label = LabelBody(i + 1, spans[i].Label);
        PutId(list, "labl");
        PutU32(list, RangeChecked<uint32_t>(label.size()));
        list.insert(list.end(), label.begin(), label.end());

        PutId(list, "ltxt");
        PutU32(list, LtxtBodyBytes);
        PutU32(list, i + 1);
        PutU32(list, RangeChecked<uint32_t>(spans[i].Frames)); // sample length
        PutId(list, "rgn ");
        for (int field = 0; field < 4; ++field) // country, language, dialect, code page
            PutU16(list, 0);
    }
    PutId(out, "LIST");
    PutU32(out, RangeChecked<uint32_t>(list.size()));
    out.insert(out.end(), list.begin(), list.end());
    return out;
}
