/*
 * Writes and reads CUE sheets for a joined WAV. CueSheetText lists one track per TrackSpan, with
 * frame positions turned into mm:ss:ff CD time, and CueSheetBeside names the sheet after the WAV.
 * CueSheetFile writes in two calls, Prepare then Commit, through its replacement writer;
 * WriteCueSheet makes both calls. ReadCueSheet parses line by line, collecting FILE names and
 * tracks and checking that index times keep their order; any error is thrown with the sheet name
 * and line number. ReadCueSheetFile loads at most 1 MiB and passes it to ReadCueSheet.
 */
#include "join/CueSheet.h"

#include "platform/Checked.h"
#include "platform/Exception.h"
#include "platform/PosixFile.h"
#include "platform/Translation.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include <unistd.h>

namespace {

// CD audio has 75 frames per second.
constexpr uint64_t CdFramesPerSecond = 75;

// The reader below has no escapes, so a double quote becomes a single quote and control characters
// become spaces, keeping the word intact.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"')
            out += '\'';
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            out += ' ';
        else
            out += c;
    }
    return out + "\"";
}

std::string TwoDigits(uint64_t n) {
    // Pads only up to two digits: 100 minutes prints as "100".
    return (n < 10 ? "0" : "") + std::to_string(n);
}

[[noreturn]] void RaiseWriteError(const std::string& fileName, int errnoValue) {
    throw FileError(FillIn(Translated("Cannot write file \"%1\". %2"),
                           {UserFileName(fileName), SystemErrorText(errnoValue)}));
}

} // namespace

std::string CueTime(uint64_t frame, uint32_t sampleRate) {
    // Rounds down to whole CD frames: frame 100000 at 44100 Hz gives 7500000 / 44100 = 170 CD
    // frames, so 2 seconds and 20 frames, printed as "00:02:20".
    const uint64_t cdFrames =
        CheckedDiv<uint64_t>(CheckedMul(frame, CdFramesPerSecond), sampleRate);
    const uint64_t seconds = cdFrames / CdFramesPerSecond;
    return TwoDigits(seconds / 60) + ":" + TwoDigits(seconds % 60) + ":" +
           TwoDigits(cdFrames % CdFramesPerSecond);
}

std::string CueSheetText(const std::string& wavFileName, const std::vector<TrackSpan>& spans,
                         uint32_t sampleRate) {
    // Only the file name goes into FILE, matching a sheet placed next to the WAV by
    // CueSheetBeside.
    const std::string name = std::filesystem::path(wavFileName).filename().string();
    std::string text = "FILE " + Quoted(name) + " WAVE\n";
    for (size_t i = 0; i < spans.size(); ++i) {
        const TrackSpan& span = spans[i];
        text += "  TRACK " + TwoDigits(i + 1) + " AUDIO\n";
        text += "    TITLE " + Quoted(span.Label) + "\n";
        // INDEX 00 is written only when the gap starts strictly before the track; an equal frame
        // means no pregap.
        if (span.GapFrame < span.FirstFrame)
            text += "    INDEX 00 " + CueTime(span.GapFrame, sampleRate) + "\n";
        text += "    INDEX 01 " + CueTime(span.FirstFrame, sampleRate) + "\n";
    }
    return text;
}

std::string CueSheetBeside(const std::string& wavFileName) {
    std::filesystem::path cue(wavFileName);
    // Replacing the extension of a ".cue" name would give the same name, so the extension is
    // appended instead: "x.cue" becomes "x.cue.cue".
    if (cue.extension() == ".cue")
        return wavFileName + ".cue";
    cue.replace_extension(".cue");
    return cue.string();
}

void CheckCueSheetCanName(const std::string& wavFileName) {
    const std::string name = std::filesystem::path(wavFileName).filename().string();
    // These are the characters Quoted would change, so a name holding any of them could not be
    // written as it stands; it is rejected before anything is written.
    if (std::any_of(name.begin(), name.end(), [](char c) {
            return c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        }))
        throw WaveError(FillIn(Translated("The CUE sheet cannot name %1: a name in it cannot hold "
                                          "a double quote or a line break."),
                               {UserFileName(wavFileName)}));
}

void CueSheetFile::Prepare(const std::string& fileName, const std::string& text) {
    FileName = fileName;
    const WriteResult result = Replacement.Prepare(fileName, text, 0666);
    // A failure before the file was created is reported as a create error, and one after as a
    // write error.
    if (result.Error != 0 && !result.Created)
        RaiseFileCreateError(UserFileName(fileName), result.Error);
    if (result.Error != 0)
        RaiseWriteError(fileName, result.Error);
}

void CueSheetFile::Commit() {
    const WriteResult result = Replacement.Commit();
    if (result.Error != 0 && !result.Created)
        RaiseFileCreateError(UserFileName(FileName), result.Error);
    if (result.Error != 0)
        RaiseWriteError(FileName, result.Error);
}

void WriteCueSheet(const std::string& fileName, const std::string& text) {
    CueSheetFile sheet;
    sheet.Prepare(fileName, text);
    sheet.Commit();
}

namespace {

// A sheet line's words: blanks separate them, a double-quoted word may hold blanks.
std::vector<std::string> SheetWords(const std::string& line, bool& unclosedQuote) {
    std::vector<std::string> words;
    unclosedQuote = false;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            // A quoted word ends at the next quote, and text right after the closing quote starts
            // a new word: "a"b gives a and b.
            const size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                unclosedQuote = true;
                return words;
            }
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

bool ReadDigits(const std::string& text, uint64_t& value) {
    // At most 9 digits keeps each part below 10^9, so the minute-to-frame arithmetic below stays
    // far inside 64 bits.
    if (text.empty() || text.size() > 9)
        return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
}

// "mm:ss:ff" in CD frames; the minutes may pass 99.
bool ReadCueTime(const std::string& text, uint64_t& cdFrames) {
    const size_t first = text.find(':');
    // Both colons must be present; a third colon stays inside the frames part and fails the digit
    // check.
    const size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    if (second == std::string::npos)
        return false;
    uint64_t minutes = 0;
    uint64_t seconds = 0;
    uint64_t frames = 0;
    if (!ReadDigits(text.substr(0, first), minutes) ||
        !ReadDigits(text.substr(first + 1, second - first - 1), seconds) ||
        !ReadDigits(text.substr(second + 1), frames) || seconds >= 60 ||
        frames >= CdFramesPerSecond)
        return false;
    // Example: "01:02:03" gives (60 + 2) * 75 + 3 = 4653 CD frames.
    cdFrames = (minutes * 60 + seconds) * CdFramesPerSecond + frames;
    return true;
}

} // namespace

CueSheetContents ReadCueSheet(const std::string& text, const std::string& sheetName) {
    CueSheetContents sheet;
    int lineNumber = 0;
    const auto fail = [&](const std::string& what) {
        throw WaveError(sheetName + ", line " + std::to_string(lineNumber) + ": " + what);
    };
    const auto checkLastTrack = [&] {
        // A track whose Start is still UINT64_MAX never got an INDEX 01; the error is reported at
        // that track's line.
        if (!sheet.Tracks.empty() && sheet.Tracks.back().Line != 0 &&
            sheet.Tracks.back().Start == UINT64_MAX) {
            lineNumber = sheet.Tracks.back().Line;
            fail("track " + std::to_string(sheet.Tracks.back().Number) + " has no INDEX 01.");
        }
    };
    // Skips a UTF-8 byte order mark.
    size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (at < text.size()) {
        // A last line without a newline gets npos from find, and min turns that into the text's
        // end.
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        bool unclosedQuote = false;
        const std::vector<std::string> words = SheetWords(line, unclosedQuote);
        if (unclosedQuote)
            fail("a double quote is not closed.");
        if (words.empty())
            continue;
        std::string command = words[0];
        // Commands are matched without regard to ASCII case.
        for (char& c : command)
            c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (command == "FILE") {
            if (words.size() < 2)
                fail("FILE names no file.");
            sheet.Files.push_back(words[1]);
        } else if (command == "TRACK") {
            uint64_t number = 0;
            if (words.size() < 2 || !ReadDigits(words[1], number) || number == 0 || number > 99)
                fail("TRACK needs a number from 1 to 99.");
            if (sheet.Files.empty())
                fail("TRACK comes before any FILE.");
            checkLastTrack();
            CueSheetTrack track;
            track.Number = static_cast<int>(number);
            track.Start = UINT64_MAX; // until its INDEX 01
            track.Line = lineNumber;
            sheet.Tracks.push_back(std::move(track));
        } else if (command == "TITLE") {
            // A TITLE before any track is ignored.
            if (words.size() >= 2 && !sheet.Tracks.empty())
                sheet.Tracks.back().Title = words[1];
        } else if (command == "INDEX") {
            if (sheet.Tracks.empty())
                fail("INDEX comes before any TRACK.");
            uint64_t number = 0;
            uint64_t time = 0;
            if (words.size() < 3 || !ReadDigits(words[1], number))
                fail("INDEX needs a number and a time.");
            if (!ReadCueTime(words[2], time))
                fail("\"" + words[2] + "\" is no time of the form mm:ss:ff.");
            CueSheetTrack& track = sheet.Tracks.back();
            // TRACK checked the previous track's INDEX 01 before this one was added, so before
            // holds a real start time.
            const uint64_t before =
                sheet.Tracks.size() > 1 ? sheet.Tracks[sheet.Tracks.size() - 2].Start : 0;
            // Index numbers other than 0 and 1 pass the checks above but are otherwise ignored.
            if (number == 0) {
                if (time < before)
                    fail("INDEX 00 of track " + std::to_string(track.Number) +
                         " lies before the track before it.");
                // INDEX 00 may come after INDEX 01 in the text, but must not lie later in time.
                if (track.Start != UINT64_MAX && time > track.Start)
                    fail("INDEX 00 of track " + std::to_string(track.Number) +
                         " lies after its INDEX 01.");
                track.HasPregap = true;
                track.Pregap = time;
            } else if (number == 1) {
                if (track.Start != UINT64_MAX)
                    fail("track " + std::to_string(track.Number) + " has a second INDEX 01.");
                // Two tracks may share a CD frame: a track shorter than one.
                if (time < before)
                    fail("INDEX 01 of track " + std::to_string(track.Number) +
                         " lies before the track before it.");
                if (track.HasPregap && time < track.Pregap)
                    fail("INDEX 01 of track " + std::to_string(track.Number) +
                         " lies before its INDEX 00.");
                track.Start = time;
            }
        }
    }
    checkLastTrack();
    if (sheet.Tracks.empty()) {
        lineNumber = std::max(lineNumber, 1);
        fail("the sheet holds no TRACK.");
    }
    return sheet;
}

CueSheetContents ReadCueSheetFile(const std::string& fileName) {
    constexpr int64_t MaxSheetBytes = 1 << 20;
    int64_t size = 0;
    const UniqueFd fd = OpenFileForReading(fileName, size);
    if (size > MaxSheetBytes)
        throw WaveError(UserFileName(fileName) + " is too large for a CUE sheet.");
    // Reads at most the size found on opening; if the file is shorter by then, the loop ends at a
    // zero read and the text is trimmed.
    std::string text(static_cast<size_t>(std::max<int64_t>(size, 0)), '\0');
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t got = ::read(fd.Get(), text.data() + done, text.size() - done);
        // A read interrupted by a signal is simply retried.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            RaiseFileReadError(fileName, SystemErrorText(errno));
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    text.resize(done);
    return ReadCueSheet(text, UserFileName(fileName));
}
