/*
 * Turns a WAV format into the texts the program shows and checks and adds files to a track list.
 * FormatText, FileKindText and the refusals are built from ChannelCountText and SampleText.
 * CheckFormat compares a file's format with the list's reference format in a fixed order and
 * raises WaveError naming the first difference. AddWaveFile checks the path length, opens the
 * file, reads its header, calls CheckFormat, checks the list's capacity and the track's size, and
 * only then appends the track, so that every refusal leaves the list as it was.
 */
#include "join/OpenWave.h"

#include "platform/Checked.h"
#include "platform/Exception.h"
#include "platform/PosixFile.h"
#include "platform/Translation.h"

#include <cstdio>
#include <utility>

namespace {

std::string ChannelCountText(uint32_t channels) {
    // TranslatedCount picks the singular or plural text for `channels`; FillIn then puts the
    // number in: 1 gives "1 channel", 6 gives "6 channels".
    return FillIn(TranslatedCount("%1 channel", "%1 channels", channels),
                  {std::to_string(channels)});
}

// "24-bit", "32-bit float"; "32-bit integer" where integers are told from floats.
std::string SampleText(const WaveFormat& format, bool nameInteger = false) {
    const std::string bits = std::to_string(format.Bits);
    if (format.Kind == SampleKind::Float)
        return FillIn(Translated("%1-bit float"), {bits});
    // nameInteger makes an integer format read "24-bit integer", so that it is told from "32-bit
    // float" when only the kinds differ.
    return FillIn(nameInteger ? Translated("%1-bit integer") : Translated("%1-bit"), {bits});
}

std::string MaskText(uint32_t mask) {
    // "0x" and at most eight hex digits of a 32-bit mask, with the terminator, fit in 16 chars.
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", mask);
    return text;
}

} // namespace

std::string ChannelText(int32_t channels) {
    return channels == 2 ? Translated("Stereo") : Translated("Mono");
}

std::string RateText(int64_t sampleRate) {
    return std::to_string(sampleRate) + " Hz";
}

std::string FormatText(const WaveFormat& format) {
    std::string rate = std::to_string(format.SampleRate);
    // Inserts a comma before every third digit from the right: "44100" gets one at index 2, giving
    // "44,100"; "192000" gets one at 3, and the loop stops at 0, so no comma leads.
    for (auto at = static_cast<std::ptrdiff_t>(rate.size()) - 3; at > 0; at -= 3)
        rate.insert(static_cast<size_t>(at), ",");
    return rate + " Hz \u00B7 " + SampleText(format) + " \u00B7 " +
           ChannelCountText(format.Channels);
}

std::string FileKindText(const WaveFormat& format) {
    const std::string sample = SampleText(format);
    // Only an 8-bit sample takes "an", as "eight" starts with a vowel sound.
    std::string text = (sample.starts_with("8-") ? "an " : "a ") + sample + " WAV file";
    if (format.Channels > 2)
        text += " with " + ChannelCountText(format.Channels);
    return text;
}

void CheckFormat(const std::string& shortName, const WaveFormat& format, const TrackList& tracks,
                 FormatPolicy policy) {
    // The first track added to an empty list sets the reference format, so there is nothing to
    // compare it with.
    if (tracks.Count() == 0)
        return;
    const WaveFormat& ref = tracks.Format();
    const auto refuse = [&](const std::string& is, const std::string& shouldBe) {
        throw WaveError(
            FillIn(Translated("%1 is a %2 WAV file. It should be %3 like the other files."),
                   {shortName, is, shouldBe}));
    };
    // Channels first: a file that differs in both reports only its channels.
    if (format.Channels != ref.Channels) {
        const auto monoOrStereo = [](uint32_t channels) {
            return channels == 1 || channels == 2;
        };
        // Under the whole-format policy, a count other than 1 or 2 on either side gets the numeric
        // message. Under the plain policy, and for mono against stereo, the Mono/Stereo wording is
        // used.
        if (policy.MatchesWholeFormat() &&
            !(monoOrStereo(format.Channels) && monoOrStereo(ref.Channels)))
            throw WaveError(FillIn(
                Translated("%1 has %2. It should have %3 like the other files."),
                {shortName, ChannelCountText(format.Channels), std::to_string(ref.Channels)}));
        refuse(ChannelText(format.Channels), ChannelText(ref.Channels));
    }
    if (policy.MatchesWholeFormat() && (format.Kind != ref.Kind || format.Bits != ref.Bits)) {
        const bool kinds = format.Kind != ref.Kind;
        // When the kinds differ, both texts name the kind: "24-bit integer" against "32-bit
        // float".
        refuse(SampleText(format, kinds), SampleText(ref, kinds));
    }
    // Samples of as many bits that hold another number of them are another format.
    if (policy.MatchesWholeFormat() && format.ValidBits != ref.ValidBits)
        throw WaveError(
            FillIn(Translated("%1 has %2 valid bits in each sample. It should have %3 "
                              "like the other files."),
                   {shortName, std::to_string(format.ValidBits), std::to_string(ref.ValidBits)}));
    // The sample rate is compared under every policy, after the channels.
    if (format.SampleRate != ref.SampleRate)
        refuse(RateText(format.SampleRate), RateText(ref.SampleRate));
    // A mask of 0 places the channels as the plain format does.
    if (policy.MatchesWholeFormat() && format.ChannelMask != ref.ChannelMask &&
        format.ChannelMask != 0 && ref.ChannelMask != 0)
        throw WaveError(
            FillIn(Translated("%1 has the channel mask %2. It should have %3 like the "
                              "other files."),
                   {shortName, MaskText(format.ChannelMask), MaskText(ref.ChannelMask)}));
}

TrackListFullError::TrackListFullError(int capacity)
    : WaveError(FillIn(Translated("The track list is full: at most %1 tracks can be joined."),
                       {std::to_string(capacity)})),
      MoreWithAllFormats(capacity < FormatPolicy::EveryFormat().MaxTracks()) {}

std::string RecoveredMessage(const std::string& name) {
    return FillIn(Translated("%1 was not finished by its recorder: its audio is read to the end of "
                             "the file."),
                  {name});
}

WaveInfo AddWaveFile(const std::string& name, TrackList& tracks, FormatPolicy policy) {
    // A title holds at most 255 characters; a cut path would name a file that does not exist.
    if (name.size() > TrackList::MaxTitleLength)
        throw WaveError(
            FillIn(Translated("The path of \"%1\" is too long: a track's path can be at "
                              "most %2 bytes long."),
                   {name, std::to_string(TrackList::MaxTitleLength)}));
    WaveFile file;
    file.OpenForRead(name);
    const WaveInfo info = ReadWaveHeader(file, policy);
    // The format is checked before the capacity, so a file that is both mismatched and too many
    // reports its format.
    CheckFormat(ShortFileName(name), info.Format, tracks, policy);
    if (tracks.Count() == tracks.Capacity())
        throw TrackListFullError(tracks.Capacity());
    // "Division by zero" (no byte rate) and "Range check error" name no file; say which.
    AboutFile(name, [&] {
        // The plain policy's track holds less than 2 GB, as its join does.
        const int64_t size =
            CheckRange(RangeChecked<int64_t>(info.DataBytes), 0, policy.MaxTrackBytes());
        tracks.AddTrack(name, size, info.Format.BytesPerSec, info.Format);
    });
    file.Close();
    return info;
}
