#include "join/OpenWave.h"

#include "platform/Checked.h"
#include "platform/Exception.h"

#include <utility>

std::string ChannelText(int32_t channels) {
    return channels == 2 ? "Stereo" : "Mono";
}

std::string RateText(int64_t sampleRate) {
    return std::to_string(sampleRate) + " Hz";
}

void CheckFormat(const std::string& shortName, const TWaveHeader& header, const TTrackList& tracks,
                 int32_t& refChannels, int32_t& refSampleRate) {
    if (tracks.Count == 0) {
        refChannels = header.Channels;
        refSampleRate = RangeChecked<int32_t>(header.SampleRate);
        return;
    }
    // Channels first: a file that differs in both reports only its channels.
    if (std::cmp_not_equal(header.Channels, refChannels))
        throw EWaveError(shortName + " is a " + ChannelText(header.Channels) +
                         " WAV file. It should be " + ChannelText(refChannels) +
                         " like the other files.");
    if (std::cmp_not_equal(header.SampleRate, refSampleRate))
        throw EWaveError(shortName + " is a " + RateText(header.SampleRate) +
                         " WAV file. It should be " + RateText(refSampleRate) +
                         " like the other files.");
}

void AddWaveFile(const std::string& name, TTrackList& tracks, int32_t& refChannels,
                 int32_t& refSampleRate) {
    // A title holds at most 255 characters; a cut path would name a file that does not exist.
    if (name.size() > TShortString::MaxLength)
        throw EWaveError("The path of \"" + name +
                         "\" is too long: a track's path can be at most " +
                         std::to_string(TShortString::MaxLength) + " bytes long.");
    TWaveFile file;
    file.OpenForRead(name);
    ReadWaveHeader(file);
    const auto slash = name.find_last_of('/');
    CheckFormat(slash == std::string::npos ? name : name.substr(slash + 1), file.Header, tracks,
                refChannels, refSampleRate);
    if (tracks.Count == tracks.Capacity())
        throw EWaveError("The track list is full: at most " + std::to_string(tracks.Capacity()) +
                         " tracks can be joined.");
    // "Division by zero" (no byte rate) and "Range check error" name no file; say which.
    AboutFile(name, [&] { tracks.AddTrack(name, file.Header.DataSize, file.Header.BytesPerSec); });
    file.Close();
}
