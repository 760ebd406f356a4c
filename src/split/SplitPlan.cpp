/*
 * Turns a source's audio into pieces, each a frame range [FirstFrame, EndFrame) with a title and
 * later a file name. The ranges come from one of four builders: the file's markers, split points
 * parsed by ParseSplitTime, a fixed length, or a CUE sheet matched against the markers.
 * SnapToCdFrames may then move boundaries onto CD frames, reporting times at 44,100 Hz, the rate
 * CheckCdAudio demands. NamePieces expands a name template into each FileName, which
 * CheckPiecePlaces then tests against the disk.
 */
#include "split/SplitPlan.h"

#include "join/TrackMarkers.h"
#include "platform/Checked.h"
#include "platform/PosixFile.h"
#include "platform/Translation.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <set>

namespace {

constexpr uint64_t NanosPerSecond = 1'000'000'000;
// CUE sheet times count CD frames, 75 to the second; a track's Start is such a count.
constexpr uint64_t CdFramesPerSecond = 75;

// An empty text is no number, so "", "1:" and "3." are refused further on.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Decimal digits as a number, nothing when it would pass 10^15 (more than 30,000 years).
std::optional<uint64_t> Number(std::string_view text) {
    // Fifteen digits at most keep value below 10^15, so value * 10 + digit never passes 2^64.
    if (!AllDigits(text) || text.size() > 15)
        return std::nullopt;
    uint64_t value = 0;
    for (const char c : text)
        value = value * 10 + static_cast<uint64_t>(c - '0');
    return value;
}

// "s" or "s.fff" (up to nine decimals) in nanoseconds.
std::optional<uint64_t> SecondsInNanos(std::string_view text) {
    const size_t dot = text.find('.');
    const std::optional<uint64_t> whole = Number(text.substr(0, dot));
    // A whole part above 18,446,744,073 seconds would not fit once multiplied by 10^9.
    if (!whole || *whole > UINT64_MAX / NanosPerSecond)
        return std::nullopt;
    uint64_t nanos = *whole * NanosPerSecond;
    if (dot != std::string_view::npos) {
        const std::string_view fraction = text.substr(dot + 1);
        if (!AllDigits(fraction) || fraction.size() > 9)
            return std::nullopt;
        uint64_t part = *Number(fraction);
        // Pads the decimals to nine places: "25" becomes 250,000,000 ns.
        for (size_t i = fraction.size(); i < 9; ++i)
            part *= 10;
        nanos += part;
    }
    return nanos;
}

bool IsCue(const ChunkId& id, const char (&text)[5]) {
    return std::equal(id.begin(), id.end(), text);
}

// The text of a labl entry: up to its first zero byte.
std::string LabelText(const std::vector<uint8_t>& rest) {
    const auto end = std::find(rest.begin(), rest.end(), uint8_t{0});
    return std::string(rest.begin(), end);
}

// Replaces '/', control bytes, DEL and a leading '.' with '_', so a title is never a path, a
// hidden name, "." or "..": "../x" becomes "_._x". Bytes from 0x80 up pass unchanged.
std::string SafeTitle(const std::string& title) {
    std::string safe;
    for (const char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        safe += (c == '/' || byte < 0x20 || byte == 0x7F) ? '_' : c;
    }
    if (safe.starts_with('.'))
        safe[0] = '_';
    return safe;
}

// The file name without its folder or a final ".wav" in any case: "/music/Live.WAV" gives "Live";
// a name of just ".wav" stays whole.
std::string BaseNameOf(const std::string& sourceName) {
    std::string name = std::filesystem::path(sourceName).filename().string();
    if (name.size() > 4) {
        std::string tail = name.substr(name.size() - 4);
        std::transform(tail.begin(), tail.end(), tail.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
        if (tail == ".wav")
            name.resize(name.size() - 4);
    }
    return name;
}

} // namespace

// "=N" is frame N as given, "Ns" seconds, otherwise "[[h:]m:]s", decimals allowed on the seconds.
// Example: "1:02.5" at 44,100 Hz is 62 s plus 500,000,000 ns, so 62 × 44,100 + 22,050 = 2,756,250.
// The audio's length is not checked here.
std::optional<uint64_t> ParseSplitTime(std::string_view text, uint32_t sampleRate) {
    if (text.starts_with('='))
        return Number(text.substr(1));
    uint64_t nanos = 0;
    // The seconds-only form has no limit of 60: "90s" is ninety seconds.
    if (text.ends_with('s')) {
        const std::optional<uint64_t> seconds = SecondsInNanos(text.substr(0, text.size() - 1));
        if (!seconds)
            return std::nullopt;
        nanos = *seconds;
    } else {
        // Up to three parts, h:m:s; the last may have decimals.
        std::vector<std::string_view> parts;
        // Splits on every colon; "1::2" yields an empty part, which the digit checks refuse.
        for (size_t start = 0;;) {
            const size_t colon = text.find(':', start);
            parts.push_back(text.substr(start, colon - start));
            if (colon == std::string_view::npos)
                break;
            start = colon + 1;
        }
        if (parts.size() > 3)
            return std::nullopt;
        const std::optional<uint64_t> seconds = SecondsInNanos(parts.back());
        // Seconds stay below 60 only after a colon: "1:60" is refused, a lone "75" is 75 s.
        if (!seconds || (parts.size() > 1 && *seconds >= 60 * NanosPerSecond))
            return std::nullopt;
        uint64_t unit = 60;
        uint64_t wholeSeconds = 0;
        // Walks the remaining parts right to left with units 60, then 3,600; only the middle part
        // of a three-part time is held below 60, so "90:00" is ninety minutes.
        for (size_t i = parts.size() - 1; i-- > 0; unit *= 60) {
            const std::optional<uint64_t> value = Number(parts[i]);
            if (!value || (i > 0 && *value >= 60))
                return std::nullopt;
            wholeSeconds += *value * unit;
        }
        if (wholeSeconds > UINT64_MAX / NanosPerSecond - 1)
            return std::nullopt;
        nanos = *seconds + wholeSeconds * NanosPerSecond;
    }
    // Whole seconds and the rest apart, so that nothing overflows.
    const uint64_t seconds = nanos / NanosPerSecond;
    const uint64_t rest = nanos % NanosPerSecond;
    // Keeps seconds × rate within half of 2^64, leaving room for the rounded fraction; a rate of 0
    // yields 0.
    if (seconds > UINT64_MAX / std::max<uint32_t>(sampleRate, 1) / 2)
        return std::nullopt;
    // Adding half a second's nanoseconds before dividing rounds the fraction to the nearest frame.
    return seconds * sampleRate + (rest * sampleRate + NanosPerSecond / 2) / NanosPerSecond;
}

// Formats frames as h:mm:ss.mmm, milliseconds truncated, hours unpadded: 2,756,250 at 44,100 Hz is
// "0:01:02.500". A rate of 0 counts as 1.
std::string SplitTimeText(uint64_t frame, uint32_t sampleRate) {
    const uint64_t rate = std::max<uint32_t>(sampleRate, 1);
    const uint64_t seconds = frame / rate;
    const uint64_t millis = frame % rate * 1000 / rate;
    const auto padded = [](uint64_t n, size_t width) {
        const std::string digits = std::to_string(n);
        return std::string(digits.size() < width ? width - digits.size() : 0, '0') + digits;
    };
    return std::to_string(seconds / 3600) + ":" + padded(seconds / 60 % 60, 2) + ":" +
           padded(seconds % 60, 2) + "." + padded(millis, 3);
}

// Each distinct marker frame starts a piece that runs to the next start, or to its region's end if
// earlier; the first piece begins at 0, taking the audio before the first marker. A marker past
// the end is an error, one exactly at the end is ignored.
std::vector<SplitPiece> PiecesAtMarkers(const SourceMarkers& markers, uint64_t frames,
                                        const std::string& sourceName) {
    // Per start frame: the first point's label and the region's end, if it has one.
    struct Start {
        std::string Title;
        std::optional<uint64_t> RegionEnd;
    };
    std::map<uint64_t, Start> starts;
    for (const SourceCue& cue : markers.Cues) {
        std::string label;
        std::optional<uint64_t> regionEnd;
        for (const SourceNote& note : markers.Notes) {
            if (note.CueId != cue.Id)
                continue;
            // The first labl note with non-empty text names the cue.
            if (IsCue(note.Id, "labl") && label.empty())
                label = LabelText(note.Rest);
            else if (IsCue(note.Id, "ltxt") && note.Rest.size() >= 4 && U32At(note.Rest, 0) > 0)
                regionEnd = uint64_t{cue.Frame} + U32At(note.Rest, 0);
        }
        if (cue.Frame > frames)
            throw WaveError(
                label.empty()
                    ? FillIn(Translated("Marker %1 of %2 lies past the end of its audio."),
                             {std::to_string(cue.Id), UserFileName(sourceName)})
                    : FillIn(Translated("Marker %1 (\"%2\") of %3 lies past the end of its audio."),
                             {std::to_string(cue.Id), label, UserFileName(sourceName)}));
        if (cue.Frame == frames)
            continue; // starts nothing
        // Of markers sharing a frame, the one listed first keeps its title and region.
        if (!starts.contains(cue.Frame))
            starts[cue.Frame] = {label, regionEnd};
    }
    if (starts.empty())
        throw WaveError(
            FillIn(Translated("%1 has no markers to split at."), {UserFileName(sourceName)}));
    std::vector<SplitPiece> pieces;
    for (auto it = starts.begin(); it != starts.end(); ++it) {
        const auto next = std::next(it);
        const uint64_t nextStart = next == starts.end() ? frames : next->first;
        SplitPiece piece;
        piece.FirstFrame = pieces.empty() ? 0 : it->first;
        // With 9,000 frames and markers at 1,000 and 5,000, the second a 2,000-frame region: [0,
        // 5,000) and [5,000, 7,000); frames from 7,000 go into no piece.
        piece.EndFrame = std::min(nextStart, it->second.RegionEnd.value_or(nextStart));
        piece.Title = it->second.Title;
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// Points must rise strictly inside the audio; each ends the last piece and starts a new one. {100,
// 300} in 500 frames give [0, 100), [100, 300), [300, 500); no points give one whole piece.
std::vector<SplitPiece> PiecesAtFrames(const std::vector<uint64_t>& points, uint64_t frames,
                                       uint32_t sampleRate) {
    std::vector<SplitPiece> pieces{{0, frames, {}, {}}};
    for (const uint64_t point : points) {
        if (point == 0 || point >= frames)
            throw WaveError(
                FillIn(Translated("The split at %1 does not lie inside the audio, which lasts %2."),
                       {SplitTimeText(point, sampleRate), SplitTimeText(frames, sampleRate)}));
        if (point <= pieces.back().FirstFrame)
            throw WaveError(
                FillIn(Translated("The split at %1 does not come after the one before it."),
                       {SplitTimeText(point, sampleRate)}));
        pieces.back().EndFrame = point;
        pieces.push_back({point, frames, {}, {}});
    }
    return pieces;
}

// 400 in 1,000 frames gives [0, 400), [400, 800), [800, 1,000). A length of 0 counts as 1; empty
// audio still yields one piece [0, 0).
std::vector<SplitPiece> PiecesEvery(uint64_t length, uint64_t frames) {
    std::vector<SplitPiece> pieces;
    const uint64_t step = std::max<uint64_t>(length, 1);
    for (uint64_t first = 0; first < frames || pieces.empty(); first += step)
        pieces.push_back({first, std::min(frames, first + step), {}, {}});
    return pieces;
}

// Every FILE the sheet names must have the source's file name, folders ignored. Each track's time
// moves onto a marker less than one CD frame away, counted in MarkerStarts; the first piece starts
// at 0, taking audio before track one.
CueSheetSplit PiecesAtCueSheet(const CueSheetContents& sheet, const std::string& sheetName,
                               const std::string& sourceName, uint32_t sampleRate, uint64_t frames,
                               const SourceMarkers& markers) {
    const std::string ownName = std::filesystem::path(sourceName).filename().string();
    for (const std::string& file : sheet.Files) {
        if (std::filesystem::path(file).filename().string() != ownName)
            throw WaveError(
                FillIn(Translated("%1 names \"%2\", not %3."), {sheetName, file, ownName}));
    }
    CueSheetSplit split;
    for (const CueSheetTrack& track : sheet.Tracks) {
        // The first sample frame of the CD frame: the one the sheet's writer rounded down from.
        const uint64_t scaled = CheckedMul<uint64_t>(track.Start, sampleRate);
        // Rounds up: a Start of one CD frame at 32,000 Hz is 426.67 frames, so frame 427.
        uint64_t first = scaled / CdFramesPerSecond + (scaled % CdFramesPerSecond != 0);
        // The file's own point nearest to the sheet's time, when it lies within a CD frame.
        std::optional<uint64_t> nearest;
        // Both times are scaled by 75 × rate, so sampleRate is one CD frame; only strictly nearer
        // markers qualify, and of equal ones the first listed wins.
        uint64_t nearestDistance = sampleRate;
        // Markers at or before the previous track's start are passed over, so two tracks never
        // take one marker.
        const uint64_t after = split.Pieces.empty() ? 0 : split.Pieces.back().FirstFrame;
        for (const SourceCue& cue : markers.Cues) {
            if (!split.Pieces.empty() && cue.Frame <= after)
                continue; // the track before took it, or it lies before that track
            const uint64_t marker = CheckedMul<uint64_t>(cue.Frame, CdFramesPerSecond);
            const uint64_t distance = marker > scaled ? marker - scaled : scaled - marker;
            if (distance < nearestDistance) {
                nearest = cue.Frame;
                nearestDistance = distance;
            }
        }
        if (nearest && *nearest != first) {
            first = *nearest;
            ++split.MarkerStarts;
        }
        if (first >= frames)
            throw WaveError(FillIn(
                Translated("%1, line %2: track %3 starts at %4, after the end of the audio (%5)."),
                {sheetName, std::to_string(track.Line), std::to_string(track.Number),
                 SplitTimeText(first, sampleRate), SplitTimeText(frames, sampleRate)}));
        if (!split.Pieces.empty()) {
            if (first <= split.Pieces.back().FirstFrame)
                throw WaveError(FillIn(
                    Translated("%1, line %2: track %3 does not start after the track before it."),
                    {sheetName, std::to_string(track.Line), std::to_string(track.Number)}));
            split.Pieces.back().EndFrame = first;
        }
        split.Pieces.push_back({split.Pieces.empty() ? 0 : first, frames, track.Title, {}});
    }
    return split;
}

void CheckCdAudio(const WaveFormat& format, const std::string& sourceName) {
    if (format.SampleRate != 44100 || format.Bits != 16 || format.Channels != 2 ||
        format.Kind != SampleKind::Integer)
        throw WaveError(FillIn(Translated("%1 is not CD audio (44,100 Hz, 16-bit, stereo)."),
                               {UserFileName(sourceName)}));
}

// Moves each boundary but 0 and the end onto the nearest multiple of CdFrameSamples, halves
// rounding up, capped at the end; a piece emptied by two boundaries meeting is an error.
void SnapToCdFrames(std::vector<SplitPiece>& pieces, uint64_t frames) {
    const auto snap = [&](uint64_t frame) {
        if (frame == 0 || frame == frames)
            return frame;
        const uint64_t snapped = (frame + CdFrameSamples / 2) / CdFrameSamples * CdFrameSamples;
        return std::min(snapped, frames);
    };
    for (SplitPiece& piece : pieces) {
        piece.FirstFrame = snap(piece.FirstFrame);
        piece.EndFrame = snap(piece.EndFrame);
        if (piece.EndFrame <= piece.FirstFrame)
            throw WaveError(FillIn(Translated("Two splits fall on one CD frame at %1."),
                                   {SplitTimeText(piece.FirstFrame, 44100)}));
    }
}

// The titled template needs every title to survive SafeTitle non-empty, which holds trivially for
// no pieces.
std::string DefaultNameTemplate(const std::vector<SplitPiece>& pieces) {
    const bool titled = std::all_of(pieces.begin(), pieces.end(), [](const SplitPiece& piece) {
        return !SafeTitle(piece.Title).empty();
    });
    return titled ? "%n - %t.wav" : "%f-%n.wav";
}

// Example: "%f-%n.wav" for piece 3 of 12 of "/x/Live.WAV" gives "Live-03.wav", %n padded to the
// width of count. A '/' in the template, an unknown or trailing %, or a result empty, "." or ".."
// is refused.
std::string PieceName(const std::string& nameTemplate, size_t number, size_t count,
                      const std::string& title, const std::string& sourceName) {
    if (nameTemplate.find('/') != std::string::npos)
        throw WaveError(
            FillIn(Translated("The name template \"%1\" must give a file name, not a path."),
                   {nameTemplate}));
    std::string name;
    for (size_t i = 0; i < nameTemplate.size(); ++i) {
        if (nameTemplate[i] != '%') {
            name += nameTemplate[i];
            continue;
        }
        const char code = i + 1 < nameTemplate.size() ? nameTemplate[++i] : '\0';
        if (code == 'n') {
            const std::string digits = std::to_string(number);
            const size_t width = std::to_string(count).size();
            name += std::string(digits.size() < width ? width - digits.size() : 0, '0') + digits;
        } else if (code == 't') {
            name += SafeTitle(title);
        } else if (code == 'f') {
            name += BaseNameOf(sourceName);
        } else if (code == '%') {
            name += '%';
        } else {
            throw WaveError(FillIn(
                Translated("The name template \"%1\" holds a % that is not %n, %t, %f or %%."),
                {nameTemplate}));
        }
    }
    if (name.empty() || name == "." || name == "..")
        throw WaveError(
            FillIn(Translated("The name template \"%1\" gives no file name."), {nameTemplate}));
    return name;
}

void NamePieces(std::vector<SplitPiece>& pieces, const std::string& nameTemplate,
                const std::string& folder, const std::string& sourceName) {
    for (size_t i = 0; i < pieces.size(); ++i)
        pieces[i].FileName =
            (std::filesystem::path(folder) /
             PieceName(nameTemplate, i + 1, pieces.size(), pieces[i].Title, sourceName))
                .string();
}

// Each piece's folder (or "." for a bare name) must exist and be a folder, and names must differ.
// An existing file, a dangling link included since lstat sees the link, is refused unless replace
// is set; one that stat resolves to the source's device and inode is refused even then, unless the
// source could not be stat'ed.
void CheckPiecePlaces(const std::vector<SplitPiece>& pieces, const std::string& sourceName,
                      bool replace) {
    struct stat source {};
    const bool sourceKnown = ::stat(sourceName.c_str(), &source) == 0;
    std::set<std::string> names;
    for (const SplitPiece& piece : pieces) {
        const std::filesystem::path path(piece.FileName);
        const std::string folder = path.parent_path().empty() ? "." : path.parent_path().string();
        struct stat place {};
        if (::stat(folder.c_str(), &place) != 0)
            RaiseFileCreateError(UserFileName(piece.FileName), errno);
        if (!S_ISDIR(place.st_mode))
            RaiseFileCreateError(UserFileName(piece.FileName), ENOTDIR);
        if (!names.insert(UserFileName(piece.FileName)).second)
            throw WaveError(FillIn(Translated("Two pieces would be named %1."),
                                   {UserFileName(piece.FileName)}));
        struct stat existing {};
        if (::lstat(piece.FileName.c_str(), &existing) != 0)
            continue;
        struct stat target {};
        if (sourceKnown && ::stat(piece.FileName.c_str(), &target) == 0 &&
            target.st_dev == source.st_dev && target.st_ino == source.st_ino)
            throw WaveError(FillIn(Translated("A piece cannot be the file being split: %1."),
                                   {UserFileName(piece.FileName)}));
        if (!replace)
            throw PieceExistsError(
                FillIn(Translated("%1 exists already."), {UserFileName(piece.FileName)}));
    }
}
