#include "join/OpenWave.h"

#include "platform/Checked.h"
#include "platform/Exception.h"
#include "platform/PosixFile.h"

#include <cstdio>
#include <utility>

namespace {

std::string ChannelCountText(uint32_t channels) {
    return std::to_string(channels) + (channels == 1 ? " channel" : " channels");
}

// "24-bit", "32-bit float"; "32-bit integer" where integers are told from floats.
std::string SampleText(const WaveFormat& format, bool nameInteger = false) {
    const std::string bits = std::to_string(format.Bits) + "-bit";
    if (format.Kind == SampleKind::Float)
        return bits + " float";
    return nameInteger ? bits + " integer" : bits;
}

std::string MaskText(uint32_t mask) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", mask);
    return text;
}

} // namespace

std::string ChannelText(int32_t channels) {
    return channels == 2 ? "Stereo" : "Mono";
}

std::string RateText(int64_t sampleRate) {
    return std::to_string(sampleRate) + " Hz";
}

std::string FormatText(const WaveFormat& format) {
    std::string rate = std::to_string(format.SampleRate);
    for (auto at = static_cast<std::ptrdiff_t>(rate.size()) - 3; at > 0; at -= 3)
        rate.insert(static_cast<size_t>(at), ",");
    return rate + " Hz \u00B7 " + SampleText(format) + " \u00B7 " +
           ChannelCountText(format.Channels);
}

void CheckFormat(const std::string& shortName, const WaveFormat& format, const TrackList& tracks,
                 bool allFormats) {
    if (tracks.Count == 0)
        return;
    const WaveFormat& ref = tracks.Format;
    const auto refuse = [&](const std::string& is, const std::string& shouldBe) {
        throw WaveError(shortName + is + " WAV file. It should be " + shouldBe +
                        " like the other files.");
    };
    // Channels first: a file that differs in both reports only its channels.
    if (format.Channels != ref.Channels) {
        const auto monoOrStereo = [](uint32_t channels) {
            return channels == 1 || channels == 2;
        };
        if (allFormats && !(monoOrStereo(format.Channels) && monoOrStereo(ref.Channels)))
            throw WaveError(shortName + " has " + ChannelCountText(format.Channels) +
                            ". It should have " + std::to_string(ref.Channels) +
                            " like the other files.");
        refuse(" is a " + ChannelText(format.Channels), ChannelText(ref.Channels));
    }
    if (allFormats && (format.Kind != ref.Kind || format.Bits != ref.Bits)) {
        const bool kinds = format.Kind != ref.Kind;
        refuse(" is a " + SampleText(format, kinds), SampleText(ref, kinds));
    }
    if (format.SampleRate != ref.SampleRate)
        refuse(" is a " + RateText(format.SampleRate), RateText(ref.SampleRate));
    // A mask of 0 places the channels as the plain format does.
    if (allFormats && format.ChannelMask != ref.ChannelMask && format.ChannelMask != 0 &&
        ref.ChannelMask != 0)
        throw WaveError(shortName + " has the channel mask " + MaskText(format.ChannelMask) +
                        ". It should have " + MaskText(ref.ChannelMask) + " like the other files.");
}

std::string RecoveredMessage(const std::string& name) {
    return name + " was not finished by its recorder: its audio is read to the end of the file.";
}

WaveInfo AddWaveFile(const std::string& name, TrackList& tracks, bool allFormats) {
    // A title holds at most 255 characters; a cut path would name a file that does not exist.
    if (name.size() > ShortString::MaxLength)
        throw WaveError("The path of \"" + name + "\" is too long: a track's path can be at most " +
                        std::to_string(ShortString::MaxLength) + " bytes long.");
    WaveFile file;
    file.OpenForRead(name);
    const WaveInfo info = ReadWaveHeader(file, allFormats);
    CheckFormat(ShortFileName(name), info.Format, tracks, allFormats);
    if (tracks.Count == tracks.Capacity())
        throw WaveError("The track list is full: at most " + std::to_string(tracks.Capacity()) +
                        " tracks can be joined.");
    // "Division by zero" (no byte rate) and "Range check error" name no file; say which.
    AboutFile(name, [&] {
        // Without all formats a track holds at most 2 GB, as the join does.
        const int64_t size = allFormats ? RangeChecked<int64_t>(info.DataBytes)
                                        : RangeChecked<int32_t>(info.DataBytes);
        tracks.AddTrack(name, size, info.Format.BytesPerSec, info.Format);
    });
    file.Close();
    return info;
}
