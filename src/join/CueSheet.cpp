#include "join/CueSheet.h"

#include "platform/Checked.h"
#include "platform/Exception.h"
#include "platform/PosixFile.h"
#include "platform/Translation.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr uint64_t CdFramesPerSecond = 75;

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
    return (n < 10 ? "0" : "") + std::to_string(n);
}

[[noreturn]] void RaiseWriteError(const std::string& fileName, int errnoValue) {
    throw FileError(FillIn(Translated("Cannot write file \"%1\". %2"),
                           {UserFileName(fileName), SystemErrorText(errnoValue)}));
}

} // namespace

std::string CueTime(uint64_t frame, uint32_t sampleRate) {
    const uint64_t cdFrames =
        CheckedDiv<uint64_t>(CheckedMul(frame, CdFramesPerSecond), sampleRate);
    const uint64_t seconds = cdFrames / CdFramesPerSecond;
    return TwoDigits(seconds / 60) + ":" + TwoDigits(seconds % 60) + ":" +
           TwoDigits(cdFrames % CdFramesPerSecond);
}

std::string CueSheetText(const std::string& wavFileName, const std::vector<TrackSpan>& spans,
                         uint32_t sampleRate) {
    const std::string name = std::filesystem::path(wavFileName).filename().string();
    std::string text = "FILE " + Quoted(name) + " WAVE\n";
    for (size_t i = 0; i < spans.size(); ++i) {
        const TrackSpan& span = spans[i];
        text += "  TRACK " + TwoDigits(i + 1) + " AUDIO\n";
        text += "    TITLE " + Quoted(span.Label) + "\n";
        if (span.GapFrame < span.FirstFrame)
            text += "    INDEX 00 " + CueTime(span.GapFrame, sampleRate) + "\n";
        text += "    INDEX 01 " + CueTime(span.FirstFrame, sampleRate) + "\n";
    }
    return text;
}

std::string CueSheetBeside(const std::string& wavFileName) {
    std::filesystem::path cue(wavFileName);
    if (cue.extension() == ".cue")
        return wavFileName + ".cue";
    cue.replace_extension(".cue");
    return cue.string();
}

void CheckCueSheetCanName(const std::string& wavFileName) {
    const std::string name = std::filesystem::path(wavFileName).filename().string();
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
