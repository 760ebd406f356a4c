#include "join/TrackMarkers.h"

#include "platform/Checked.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr uint32_t CuePointBytes = 24;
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

// A label's body: its id and its text, NUL-terminated and padded with a second NUL to an even
// size, so that readers which ignore the RIFF pad byte stay in step too.
std::vector<uint8_t> LabelBody(uint32_t id, const std::string& label) {
    std::vector<uint8_t> body;
    AppendU32(body, id);
    body.insert(body.end(), label.begin(), label.end());
    body.push_back(0);
    if (body.size() % 2 != 0)
        body.push_back(0);
    return body;
}

struct Cue {
    uint32_t Id;
    uint32_t Frame;
};

// An entry of the adtl list: its chunk id, the cue id it belongs to and the rest of its body.
struct Note {
    ChunkId Id;
    uint32_t CueId;
    std::vector<uint8_t> Rest;
};

bool IsLtxt(const ChunkId& id) {
    return std::equal(id.begin(), id.end(), "ltxt");
}

void SetU32At(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// A track's label and its region of `frames` frames.
void AddTrackNotes(std::vector<Note>& notes, uint32_t id, const TrackSpan& span, uint32_t frames) {
    std::vector<uint8_t> label = LabelBody(id, span.Label);
    label.erase(label.begin(), label.begin() + 4);
    notes.push_back({{'l', 'a', 'b', 'l'}, id, std::move(label)});
    std::vector<uint8_t> region;
    AppendU32(region, frames); // sample length
    AppendId(region, "rgn ");
    for (int field = 0; field < 4; ++field) // country, language, dialect, code page
        AppendU16(region, 0);
    notes.push_back({{'l', 't', 'x', 't'}, id, std::move(region)});
}

// A data chunk's pad byte when dataSize is odd, the "cue " chunk of the points and the LIST
// "adtl" chunk of the entries, each padded to an even size.
std::vector<uint8_t> MarkerChunkBytes(const std::vector<Cue>& cues, const std::vector<Note>& notes,
                                      uint64_t dataSize) {
    const uint32_t count = RangeChecked<uint32_t>(cues.size());
    std::vector<uint8_t> out;
    if (dataSize % 2 != 0)
        out.push_back(0); // the data chunk's pad byte

    AppendId(out, "cue ");
    AppendU32(out, CheckedAdd<uint32_t>(4, CheckedMul(count, CuePointBytes)));
    AppendU32(out, count);
    for (const Cue& cue : cues) {
        AppendU32(out, cue.Id);
        AppendU32(out, cue.Frame); // position in play order
        AppendId(out, "data");
        AppendU32(out, 0);         // chunk start
        AppendU32(out, 0);         // block start
        AppendU32(out, cue.Frame); // sample offset
    }

    std::vector<uint8_t> list;
    AppendId(list, "adtl");
    for (const Note& note : notes) {
        list.insert(list.end(), note.Id.begin(), note.Id.end());
        AppendU32(list, CheckedAdd<uint32_t>(4, RangeChecked<uint32_t>(note.Rest.size())));
        AppendU32(list, note.CueId);
        list.insert(list.end(), note.Rest.begin(), note.Rest.end());
        if (note.Rest.size() % 2 != 0)
            list.push_back(0);
    }
    AppendId(out, "LIST");
    AppendU32(out, RangeChecked<uint32_t>(list.size()));
    out.insert(out.end(), list.begin(), list.end());
    return out;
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

std::vector<TrackSpan> TrackLayout(const TrackList& tracks, uint64_t gapBytes,
                                   uint16_t blockAlign) {
    const uint64_t frameBytes = std::max<uint16_t>(blockAlign, 1);
    std::vector<TrackSpan> spans;
    uint64_t offset = 0; // bytes of joined audio before the next gap or track
    for (int i = 0; i < tracks.Count(); ++i) {
        const Track& track = tracks.At(i);
        TrackSpan span;
        span.Label = TrackLabel(track.Title);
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

std::vector<uint8_t> TrackMarkerChunks(const std::vector<TrackSpan>& spans, uint64_t dataSize) {
    std::vector<Cue> cues;
    std::vector<Note> notes;
    for (uint32_t i = 0; i < RangeChecked<uint32_t>(spans.size()); ++i) {
        cues.push_back({i + 1, RangeChecked<uint32_t>(spans[i].FirstFrame)});
        AddTrackNotes(notes, i + 1, spans[i], RangeChecked<uint32_t>(spans[i].Frames));
    }
    return MarkerChunkBytes(cues, notes, dataSize);
}

std::vector<uint8_t> JoinedMarkerChunks(const std::vector<TrackSpan>& spans, bool trackMarkers,
                                        const std::vector<SourceMarkers>& sources,
                                        uint64_t dataSize) {
    std::vector<Cue> cues;
    std::vector<Note> notes;
    uint32_t nextId = 1;
    if (trackMarkers) {
        for (const TrackSpan& span : spans) {
            const uint32_t id = nextId++; // the track's number, also when its point is left out
            if (span.FirstFrame > UINT32_MAX)
                continue;
            cues.push_back({id, static_cast<uint32_t>(span.FirstFrame)});
            AddTrackNotes(notes, id, span,
                          static_cast<uint32_t>(std::min<uint64_t>(span.Frames, UINT32_MAX)));
        }
    }
    for (size_t track = 0; track < std::min(spans.size(), sources.size()); ++track) {
        const TrackSpan& span = spans[track];
        // Each cue's entries found at once, however many there are.
        std::unordered_map<uint32_t, std::vector<const SourceNote*>> notesOf;
        for (const SourceNote& note : sources[track].Notes)
            notesOf[note.CueId].push_back(&note);
        std::unordered_set<uint32_t> seen; // a point given twice is carried once
        for (const SourceCue& cue : sources[track].Cues) {
            if (seen.size() == MaxCarriedMarkers || !seen.insert(cue.Id).second)
                continue;
            const uint64_t frame = CheckedAdd<uint64_t>(span.FirstFrame, cue.Frame);
            if (cue.Frame > span.Frames || frame > UINT32_MAX)
                continue;
            const uint32_t id = nextId;
            nextId = CheckedAdd<uint32_t>(nextId, 1);
            cues.push_back({id, static_cast<uint32_t>(frame)});
            const auto found = notesOf.find(cue.Id);
            if (found == notesOf.end())
                continue;
            for (const SourceNote* note : found->second) {
                Note carried{note->Id, id, note->Rest};
                if (IsLtxt(note->Id) && carried.Rest.size() >= 4) {
                    // A region ends with its track at the latest.
                    const uint64_t room = span.Frames - cue.Frame;
                    const auto length =
                        static_cast<uint32_t>(std::min<uint64_t>(U32At(carried.Rest, 0), room));
                    SetU32At(carried.Rest, 0, length);
                }
                notes.push_back(std::move(carried));
            }
        }
    }
    if (cues.empty())
        return {};
    return MarkerChunkBytes(cues, notes, dataSize);
}
