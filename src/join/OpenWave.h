#pragma once
// Adding a WAV file to the track list: its header read and checked, its format compared with
// the reference format of the list (the format of the first track added to an empty list).
// Shared by the main window's open commands and the command-line joiner.

#include "join/TrackList.h"
#include "wave/WaveLib.h"

#include <cstdint>
#include <string>

// "Stereo" for 2 channels, "Mono" for every other count.
std::string ChannelText(int32_t channels);
// The rate in decimal followed by " Hz".
std::string RateText(int64_t sampleRate);
// The format as the status bar shows it: "48,000 Hz · 24-bit · 6 channels", "44,100 Hz ·
// 32-bit float · 1 channel".
std::string FormatText(const WaveFormat& format);

// What a file of this format is, as a refusal names it: "a 24-bit WAV file", "a 32-bit float
// WAV file", "an 8-bit WAV file with 6 channels".
std::string FileKindText(const WaveFormat& format);

// Raises WaveError when `tracks` is not empty and `format` differs from the list's Format. Under
// the plain policy only the channels, then the sample rate, are compared ("b.wav is a Mono WAV
// file. It should be Stereo like the other files."). Under one that MatchesWholeFormat the
// whole format is, in this order: channels ("b.wav has 6 channels. It should have 2 like the other
// files.", or the Mono and Stereo text when both have 1 or 2), integer or float and bits ("b.wav is
// a 16-bit WAV file. It should be 24-bit like the other files."), the valid bits of a sample
// ("b.wav has 20 valid bits in each sample. It should have 24 like the other files."), sample rate,
// and the channel mask when both files state one.
void CheckFormat(const std::string& shortName, const WaveFormat& format, const TrackList& tracks,
                 FormatPolicy policy);

// "The track list is full: at most N tracks can be joined." MoreWithAllFormats: joining every
// format takes more tracks (so that callers can say how).
class TrackListFullError : public WaveError {
public:
    explicit TrackListFullError(int capacity);
    bool MoreWithAllFormats;
};

// "NAME was not finished by its recorder: its audio is read to the end of the file."
std::string RecoveredMessage(const std::string& name);

// Opens `name`, reads and checks its header and its format under `policy`, and appends it as a
// track (title = name); the first track of an empty list sets the list's Format. Returns what the
// reader found (Recovered: an unfinished recording listed with all of its audio). The file is
// closed on every way out. Raises on any refusal, including a full list and a path too long to be
// stored as a title; the list is then unchanged. A refusal that the reader of every format would
// lift is an WaveRefusalError saying so.
WaveInfo AddWaveFile(const std::string& name, TrackList& tracks, FormatPolicy policy);
