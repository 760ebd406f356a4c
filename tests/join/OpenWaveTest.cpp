#include "join/OpenWave.h"
#include "platform/Exception.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

using testing_support::TempDir;
using testing_support::WavSpec;
using testing_support::WriteWav;

namespace {

// The message of the error f raises; empty when it raises none.
template <typename F> std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "";
}

TWaveHeader Header(uint16_t channels, uint32_t sampleRate) {
    TWaveHeader header;
    header.Channels = channels;
    header.SampleRate = sampleRate;
    return header;
}

int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

} // namespace

TEST(OpenWave, FormatTexts) {
    EXPECT_EQ(ChannelText(2), "Stereo");
    for (int32_t channels : {0, 1, 3, 4, 6})
        EXPECT_EQ(ChannelText(channels), "Mono") << channels;
    EXPECT_EQ(RateText(44100), "44100 Hz");
    EXPECT_EQ(RateText(8000), "8000 Hz");
}

TEST(OpenWave, CheckFormatComparesWithTheFirstTrack) {
    TTrackList tracks;
    int32_t channels = 0, rate = 0;
    CheckFormat("a.wav", Header(2, 44100), tracks, channels, rate);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 44100);
    tracks.AddTrack("/x/a.wav", 100, 176400);

    struct Case {
        uint16_t channels;
        uint32_t rate;
        const char* message;
    };
    for (const Case& c : {
             Case{2, 44100, ""},
             Case{1, 44100, "b.wav is a Mono WAV file. It should be Stereo like the other files."},
             Case{2, 22050,
                  "b.wav is a 22050 Hz WAV file. It should be 44100 Hz like the other files."},
             Case{1, 22050, "b.wav is a Mono WAV file. It should be Stereo like the other files."},
         })
        EXPECT_EQ(ErrorOf([&] {
                      CheckFormat("b.wav", Header(c.channels, c.rate), tracks, channels, rate);
                  }),
                  c.message)
            << c.channels << " " << c.rate;
    EXPECT_EQ(channels, 2) << "a refusal keeps the reference";

    // Only 2 channels read as Stereo: four channels among mono files is "Mono" against "Mono".
    channels = 1;
    EXPECT_EQ(ErrorOf([&] { CheckFormat("q.wav", Header(4, 44100), tracks, channels, rate); }),
              "q.wav is a Mono WAV file. It should be Mono like the other files.");

    // An empty list takes any format as the new reference.
    tracks.DeleteTrack(0);
    CheckFormat("m.wav", Header(1, 8000), tracks, channels, rate);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, 8000);
}

TEST(OpenWave, AddsTheFileAsATrackTitledWithItsPath) {
    TempDir dir;
    const std::string a = dir.File("a.wav"), b = dir.File("b.wav");
    WriteWav(a, {}, 441000);
    WriteWav(b, {.channels = 1, .sampleRate = 22050}, 1000);
    TTrackList tracks;
    int32_t channels = 0, rate = 0;
    AddWaveFile(a, tracks, channels, rate);
    AddWaveFile(a, tracks, channels, rate); // the same file twice is two tracks
    ASSERT_EQ(tracks.Count, 2);
    tracks.SetCurrent(1);
    EXPECT_EQ(tracks.CurrentTitle(), a);
    EXPECT_EQ(tracks.CurrentSize(), 441000);
    EXPECT_EQ(tracks.CurrentLength(), 25);
    EXPECT_EQ(tracks.CurrentStart(), 25);

    const int descriptors = OpenDescriptors();
    EXPECT_EQ(ErrorOf([&] { AddWaveFile(b, tracks, channels, rate); }),
              "b.wav is a Mono WAV file. It should be Stereo like the other files.");
    EXPECT_EQ(ErrorOf([&] {
                  AddWaveFile(dir.File("none.wav"), tracks, channels, rate);
              }).rfind("Cannot open file \"" + dir.File("none.wav") + "\". ", 0),
              0u);
    EXPECT_EQ(OpenDescriptors(), descriptors) << "a refused file is closed";
    EXPECT_EQ(tracks.Count, 2);
}

TEST(OpenWave, RefusesWhatTheListCannotHold) {
    TempDir dir;
    const std::string a = dir.File("a.wav");
    WriteWav(a, {}, 1764);
    TTrackList tracks;
    int32_t channels = 0, rate = 0;
    for (int i = 0; i < TTrackList::MaxTracks; ++i)
        AddWaveFile(a, tracks, channels, rate);
    EXPECT_EQ(ErrorOf([&] { AddWaveFile(a, tracks, channels, rate); }),
              "The track list is full: at most 64 tracks can be joined.");
    EXPECT_EQ(tracks.Count, 64);

    // A path of 256 bytes names a real, readable file, but would be stored cut to 255.
    tracks = TTrackList();
    const std::filesystem::path folder = dir.Path() / std::string(200, 'd');
    std::filesystem::create_directory(folder);
    const std::string fileName = std::string(254 - folder.string().size(), 'f');
    const std::string longest = (folder / fileName).string(), tooLong = longest + "x";
    ASSERT_EQ(longest.size(), 255u);
    WriteWav(longest, {}, 1764);
    WriteWav(tooLong, {}, 1764);
    AddWaveFile(longest, tracks, channels, rate);
    EXPECT_EQ(tracks.CurrentTitle(), longest);
    EXPECT_EQ(ErrorOf([&] { AddWaveFile(tooLong, tracks, channels, rate); }),
              "The path of \"" + tooLong +
                  "\" is too long: a track's path can be at most 255 bytes long.");
    EXPECT_EQ(tracks.Count, 1);
}
