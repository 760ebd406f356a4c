#include "join/CueSheet.h"

#include "platform/Checked.h"
#include "platform/Exception.h"
#include "platform/PosixFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    throw EFileError("Cannot write file \"" + UserFileName(fileName) + "\". " +
                     SystemErrorText(errnoValue));
}

} // namespace

std::string CueTime(uint64_t frame, uint32_t sampleRate) {
    const uint64_t cdFrames =
        CheckedDiv<uint64_t>(CheckedMul(frame, CdFramesPerSecond), sampleRate);
    const uint64_t seconds = cdFrames / CdFramesPerSecond;
    return TwoDigits(seconds / 60) + ":" + TwoDigits(seconds % 60) + ":" +
           TwoDigits(cdFrames % CdFramesPerSecond);
}

std::string CueSheetText(const std::string& wavFileName, const std::vector<TTrackSpan>& spans,
                         uint32_t sampleRate) {
    const std::string name = std::filesystem::path(wavFileName).filename().string();
    std::string text = "FILE " + Quoted(name) + " WAVE\n";
    for (size_t i = 0; i < spans.size(); ++i) {
        const TTrackSpan& span = spans[i];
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

void WriteCueSheet(const std::string& fileName, const std::string& text) {
    // O_NONBLOCK: a FIFO without a reader is refused instead of blocking the open.
    const int fd =
        ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        RaiseFileCreateError(UserFileName(fileName), errno);
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    int failure = 0;
    for (size_t done = 0; done < text.size() && failure == 0;) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR)
            failure = errno;
        else if (n == 0)
            failure = EIO;
    }
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure != 0) {
        if (regular) // a partial sheet would be taken for a whole one; a device stays
            ::unlink(fileName.c_str());
        RaiseWriteError(fileName, failure);
    }
}
