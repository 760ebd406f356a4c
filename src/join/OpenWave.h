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

// Sets the reference format when `tracks` is empty; otherwise raises EWaveError when the
// header's channels, then its sample rate, differ from it ("b.wav is a Mono WAV file. It should
// be Stereo like the other files.").
void CheckFormat(const std::string& shortName, const TWaveHeader& header, const TTrackList& tracks,
                 int32_t& refChannels, int32_t& refSampleRate);

// Opens `name`, reads and checks its header, checks its format and appends it as a track
// (title = name). The file is closed on every way out. Raises on any refusal, including a full
// list and a path too long to be stored as a title; the list is then unchanged.
void AddWaveFile(const std::string& name, TTrackList& tracks, int32_t& refChannels,
                 int32_t& refSampleRate);
