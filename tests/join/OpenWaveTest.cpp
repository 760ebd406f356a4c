#include "join/OpenWave.h"
#include "platform/Exception.h"
#include "playback/WaveOut.h"

#include "RiffFiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

using namespace testing_support;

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

TWaveFormat Format(uint16_t channels, uint32_t sampleRate) {
    return {1,
            TSampleKind::Integer,
            16,
            16,
            channels,
            0,
            sampleRate,
            sampleRate * channels * 2u,
            static_cast<uint16_t>(channels * 2)};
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
    CheckFormat("a.wav", Format(2, 44100), tracks, false);
    tracks.AddTrack("/x/a.wav", 100, 176400, Format(2, 44100));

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
        EXPECT_EQ(ErrorOf([&] { CheckFormat("b.wav", Format(c.channels, c.rate), tracks, false); }),
                  c.message)
            << c.channels << " " << c.rate;
    EXPECT_EQ(tracks.Format, Format(2, 44100)) << "a refusal keeps the reference";

    // Only 2 channels read as Stereo: four channels among mono files is "Mono" against "Mono".
    tracks.Format = Format(1, 44100);
    EXPECT_EQ(ErrorOf([&] { CheckFormat("q.wav", Format(4, 44100), tracks, false); }),
              "q.wav is a Mono WAV file. It should be Mono like the other files.");

    // An empty list takes any format as the new reference.
    tracks.DeleteTrack(0);
    EXPECT_EQ(tracks.Format, TWaveFormat{});
    CheckFormat("m.wav", Format(1, 8000), tracks, false);
    tracks.AddTrack("/x/m.wav", 100, 16000, Format(1, 8000));
    EXPECT_EQ(tracks.Format, Format(1, 8000));
}

TEST(OpenWave, AddsTheFileAsATrackTitledWithItsPath) {
    TempDir dir;
    const std::string a = dir.File("a.wav"), b = dir.File("b.wav");
    WriteWav(a, {}, 441000);
    WriteWav(b, {.channels = 1, .sampleRate = 22050}, 1000);
    TTrackList tracks;
    AddWaveFile(a, tracks, false);
    AddWaveFile(a, tracks, false); // the same file twice is two tracks
    ASSERT_EQ(tracks.Count, 2);
    tracks.SetCurrent(1);
    EXPECT_EQ(tracks.CurrentTitle(), a);
    EXPECT_EQ(tracks.CurrentSize(), 441000);
    EXPECT_EQ(tracks.CurrentLength(), 25);
    EXPECT_EQ(tracks.CurrentStart(), 25);

    const int descriptors = OpenDescriptors();
    EXPECT_EQ(ErrorOf([&] { AddWaveFile(b, tracks, false); }),
              "b.wav is a Mono WAV file. It should be Stereo like the other files.");
    EXPECT_EQ(ErrorOf([&] {
                  AddWaveFile(dir.File("none.wav"), tracks, false);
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
    for (int i = 0; i < TTrackList::MaxTracks; ++i)
        AddWaveFile(a, tracks, false);
    EXPECT_EQ(ErrorOf([&] { AddWaveFile(a, tracks, false); }),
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
    AddWaveFile(longest, tracks, false);
    EXPECT_EQ(tracks.CurrentTitle(), longest);
    EXPECT_EQ(ErrorOf([&] { AddWaveFile(tooLong, tracks, false); }),
              "The path of \"" + tooLong +
                  "\" is too long: a track's path can be at most 255 bytes long.");
    EXPECT_EQ(tracks.Count, 1);
}

namespace {

// brindle-join's exit code and what it printed to stderr.
std::pair<int, std::string> RunJoin(const TempDir& dir, const std::string& input,
                                    const std::string& output) {
    const std::string err = dir.File("stderr");
    const std::string command = std::string("'") + BRINDLE_JOIN_PATH + "' --quiet -o '" + output +
                                "' '" + input + "' 2>'" + err + "' </dev/null";
    const int status = std::system(command.c_str());
    const Bytes text = ReadFileBytes(err);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(text.begin(), text.end())};
}

} // namespace

// The same files opened into the track list, played by the preview's engine and joined by
// brindle-join: one reader decides, so all three accept or refuse each file alike, open and
// brindle-join with the same message and the preview with its own text for the same refusal;
// only the preview's own rule (mono or stereo) refuses more. Accepted files give all three the
// same audio.
TEST(OpenWave, OpenPreviewAndBrindleJoinAgreeOnEveryFile) {
    const Bytes audio = PatternAudio(48, 7);
    const Bytes data = RiffChunk("data", audio);
    const std::string invalid = "Error: invalid WAV header";
    const std::string zeros(4, '\0');
    struct Case {
        const char* name;
        Bytes file;
        std::string openMessage;    // open and brindle-join; empty: accepted
        std::string previewMessage; // empty: accepted
        uint32_t dataStart = 0;
        bool lifted = false; // a refusal that joining every format lifts
    };
    const Case cases[] = {
        {"canonical", RiffWave({FmtChunk({}), data}), "", "", 44},
        {"mono", RiffWave({FmtChunk({.channels = 1}), data}), "", "", 44},
        {"ids in other letter cases, FMT among them",
         RiffWave({FmtChunk({}, "FMT "), data}, "riff", "Wave"), "", "", 44},
        {"extra format bytes, fact, an odd LIST and a DATA chunk before the audio",
         RiffWave({FmtChunk({.size = 18}), RiffChunk("FACT", Bytes(4, 1)),
                   RiffChunk("LIST", Bytes(25, 2)), RiffChunk("DATA", Bytes(2, 3)), data}),
         "", "", 20 + 18 + 12 + 34 + 10 + 8},
        {"6 channels", RiffWave({FmtChunk({.channels = 6}), data}), "",
         "Error: WAV file must be 1 or 2 channels"},
        {"empty", {}, "WAV Header error: RIFF expected, " + zeros + " found.", invalid},
        {"RIFX", RiffWave({FmtChunk({}), data}, "RIFX"),
         "WAV Header error: RIFF expected, RIFX found.", invalid},
        {"RIFF size of 2 GB", RiffWave({FmtChunk({}), data}, "RIFF", "WAVE", 0x80000000u),
         "WAV file must be smaller than 2Gb.", "WAV file must be smaller than 2Gb.", 0, true},
        {"AVI", RiffWave({FmtChunk({}), data}, "RIFF", "AVI "),
         "WAV Header error: WAVE expected, AVI  found.", invalid},
        {"no fmt chunk", RiffWave({data}), "WAV Header error: FMT  expected, DATA found.", invalid},
        {"extensible", RiffWave({FmtChunk({.tag = 0xFFFE, .size = 40}), data}),
         "WAV file must be Windows PCM format.", "WAV file must be Windows PCM format."},
        {"24-bit", RiffWave({FmtChunk({.bits = 24}), data}),
         "Wave file is 24-bit format. It should be 16-bit format.",
         "Error: WAV file must be 16-bit format", 0, true},
        {"only a DATA chunk", RiffWave({FmtChunk({}), RiffChunk("DATA", audio)}),
         "WAV Header error: DATA expected, " + zeros + " found.", invalid},
        {"a chunk size of 2^31",
         RiffWave({FmtChunk({}), RiffChunk("LIST", Bytes(4, 4), 0x80000000u), data}),
         "Range check error", "Range check error"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = dir.File("in.wav");
        WriteFileBytes(name, c.file);

        TTrackList tracks;
        EXPECT_EQ(ErrorOf([&] { AddWaveFile(name, tracks, false); }), c.openMessage);

        const std::string output = dir.File("out.wav");
        const auto [exitCode, printed] = RunJoin(dir, name, output);
        if (c.openMessage.empty()) {
            EXPECT_EQ(exitCode, 0) << printed;
            const Bytes joined = ReadFileBytes(output);
            ASSERT_GE(joined.size(), WaveHeaderSize);
            EXPECT_EQ(Bytes(joined.begin() + WaveHeaderSize, joined.end()), audio);
            ASSERT_EQ(tracks.Count, 1);
            EXPECT_EQ(tracks.CurrentSize(), static_cast<int64_t>(audio.size()));
        } else {
            EXPECT_EQ(exitCode, 1);
            EXPECT_EQ(printed, "brindle-join: " + name + ": " + PrintableText(c.openMessage) +
                                   "\n" +
                                   (c.lifted ? "Use --all-formats to join such a file.\n" : ""));
        }

        TWaveOut player;
        EXPECT_EQ(ErrorOf([&] { player.OpenWaveFile(name); }), c.previewMessage);
        ASSERT_EQ(player.FileOpen, c.previewMessage.empty());
        if (c.previewMessage.empty()) {
            EXPECT_EQ(player.DataStart, static_cast<int32_t>(c.dataStart));
            EXPECT_EQ(player.DataEnd - player.DataStart, static_cast<int64_t>(audio.size()));
            Bytes played(audio.size());
            EXPECT_EQ(player.WaveFile.Read(played.data(), played.size()), played.size());
            EXPECT_EQ(played, audio);
        }
        std::filesystem::remove(output);
    }
}
