#include "join/OpenWave.h"
#include "join/SaveRules.h"
#include "platform/Exception.h"
#include "playback/PlaybackHeader.h"
#include "wave/ByteFile.h"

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

WaveFormat Format(uint16_t channels, uint32_t sampleRate) {
    return {1,
            SampleKind::Integer,
            16,
            16,
            channels,
            0,
            sampleRate,
            sampleRate * channels * 2u,
            static_cast<uint16_t>(channels * 2)};
}

WaveFormat AnyFormat(uint16_t channels, uint16_t bits, SampleKind kind = SampleKind::Integer,
                     uint32_t sampleRate = 48000, uint32_t mask = 0) {
    const auto align = static_cast<uint16_t>(channels * bits / 8);
    return {static_cast<uint16_t>(mask != 0                   ? 0xFFFE
                                  : kind == SampleKind::Float ? 3
                                                              : 1),
            kind,
            bits,
            bits,
            channels,
            mask,
            sampleRate,
            sampleRate * align,
            align};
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
    TrackList tracks;
    CheckFormat("a.wav", Format(2, 44100), tracks, FormatPolicy::Plain());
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
        EXPECT_EQ(ErrorOf([&] {
                      CheckFormat("b.wav", Format(c.channels, c.rate), tracks,
                                  FormatPolicy::Plain());
                  }),
                  c.message)
            << c.channels << " " << c.rate;
    EXPECT_EQ(tracks.Format(), Format(2, 44100)) << "a refusal keeps the reference";

    // Only 2 channels read as Stereo: four channels among mono files is "Mono" against "Mono".
    tracks.SetFormat(Format(1, 44100));
    EXPECT_EQ(
        ErrorOf([&] { CheckFormat("q.wav", Format(4, 44100), tracks, FormatPolicy::Plain()); }),
        "q.wav is a Mono WAV file. It should be Mono like the other files.");

    // An empty list takes any format as the new reference.
    tracks.DeleteTrack(0);
    EXPECT_EQ(tracks.Format(), WaveFormat{});
    CheckFormat("m.wav", Format(1, 8000), tracks, FormatPolicy::Plain());
    tracks.AddTrack("/x/m.wav", 100, 16000, Format(1, 8000));
    EXPECT_EQ(tracks.Format(), Format(1, 8000));
}

// With every format on, the list's format is matched whole and the refusal names what differs.
TEST(OpenWave, AllFormatsMatchesTheWholeFormat) {
    using enum SampleKind;
    TrackList tracks;
    const WaveFormat first = AnyFormat(2, 24);
    CheckFormat("a.wav", AnyFormat(6, 8), tracks,
                FormatPolicy::EveryFormat()); // an empty list takes any format
    tracks.AddTrack("/x/a.wav", 600, first.BytesPerSec, first);
    struct Case {
        const char* name;
        WaveFormat format;
        std::string message;
    } cases[] = {
        {"the same", first, ""},
        {"another mask where the first states none", AnyFormat(2, 24, Integer, 48000, 3), ""},
        {"16-bit", AnyFormat(2, 16),
         "b.wav is a 16-bit WAV file. It should be 24-bit like the "
         "other files."},
        {"6 channels", AnyFormat(6, 24),
         "b.wav has 6 channels. It should have 2 like the other "
         "files."},
        {"1 channel", AnyFormat(1, 24),
         "b.wav is a Mono WAV file. It should be Stereo like the "
         "other files."},
        {"channels before bits", AnyFormat(6, 16),
         "b.wav has 6 channels. It should have 2 like "
         "the other files."},
        {"float", AnyFormat(2, 32, Float),
         "b.wav is a 32-bit float WAV file. It should be "
         "24-bit integer like the other files."},
        {"rate", AnyFormat(2, 24, Integer, 44100),
         "b.wav is a 44100 Hz WAV file. It should be "
         "48000 Hz like the other files."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            ErrorOf([&] { CheckFormat("b.wav", c.format, tracks, FormatPolicy::EveryFormat()); }),
            c.message)
            << c.name;

    // Many channels: counts on both sides; another channel mask when both state one.
    tracks = TrackList();
    tracks.AddTrack("/x/s.wav", 600, 1, AnyFormat(6, 24, Integer, 48000, 0x3F));
    EXPECT_EQ(ErrorOf([&] {
                  CheckFormat("b.wav", AnyFormat(2, 24), tracks, FormatPolicy::EveryFormat());
              }),
              "b.wav has 2 channels. It should have 6 like the other files.");
    EXPECT_EQ(ErrorOf([&] {
                  CheckFormat("b.wav", AnyFormat(6, 24, Integer, 48000, 0x60F), tracks,
                              FormatPolicy::EveryFormat());
              }),
              "b.wav has the channel mask 0x60F. It should have 0x3F like the other files.");
    tracks = TrackList();
    tracks.AddTrack("/x/f.wav", 600, 1, AnyFormat(1, 32, Float));
    EXPECT_EQ(ErrorOf([&] {
                  CheckFormat("b.wav", AnyFormat(1, 32), tracks, FormatPolicy::EveryFormat());
              }),
              "b.wav is a 32-bit integer WAV file. It should be 32-bit float like the other "
              "files.");
    // Off, bits are not compared (only 16-bit files get this far) and channels read as today.
    EXPECT_EQ(
        ErrorOf([&] { CheckFormat("b.wav", AnyFormat(4, 32), tracks, FormatPolicy::Plain()); }),
        "b.wav is a Mono WAV file. It should be Mono like the other files.");
}

TEST(OpenWave, FormatTextNamesRateSamplesAndChannels) {
    using enum SampleKind;
    EXPECT_EQ(FormatText(AnyFormat(6, 24)), "48,000 Hz \u00B7 24-bit \u00B7 6 channels");
    EXPECT_EQ(FormatText(AnyFormat(1, 32, Float, 44100)),
              "44,100 Hz \u00B7 32-bit float \u00B7 1 channel");
    EXPECT_EQ(FormatText(AnyFormat(2, 16, Integer, 8000)),
              "8,000 Hz \u00B7 16-bit \u00B7 2 channels");
    EXPECT_EQ(FormatText(AnyFormat(2, 64, Float, 192000)),
              "192,000 Hz \u00B7 64-bit float \u00B7 2 channels");
    EXPECT_EQ(FormatText(AnyFormat(2, 8, Integer, 1234567)),
              "1,234,567 Hz \u00B7 8-bit \u00B7 2 channels");
}

TEST(OpenWave, AddsTheFileAsATrackTitledWithItsPath) {
    TempDir dir;
    const std::string a = dir.File("a.wav"), b = dir.File("b.wav");
    WriteWav(a, {}, 441000);
    WriteWav(b, {.channels = 1, .sampleRate = 22050}, 1000);
    TrackList tracks;
    AddWaveFile(a, tracks, FormatPolicy::Plain());
    AddWaveFile(a, tracks, FormatPolicy::Plain()); // the same file twice is two tracks
    ASSERT_EQ(tracks.Count(), 2);
    EXPECT_EQ(tracks.At(1).Title, a);
    EXPECT_EQ(tracks.At(1).Size, 441000);
    EXPECT_EQ(tracks.At(1).Length, 25);
    EXPECT_EQ(tracks.At(1).Start, 25);

    const int descriptors = OpenDescriptors();
    EXPECT_EQ(ErrorOf([&] { AddWaveFile(b, tracks, FormatPolicy::Plain()); }),
              "b.wav is a Mono WAV file. It should be Stereo like the other files.");
    EXPECT_EQ(ErrorOf([&] {
                  AddWaveFile(dir.File("none.wav"), tracks, FormatPolicy::Plain());
              }).rfind("Cannot open file \"" + dir.File("none.wav") + "\". ", 0),
              0u);
    EXPECT_EQ(OpenDescriptors(), descriptors) << "a refused file is closed";
    EXPECT_EQ(tracks.Count(), 2);
}

TEST(OpenWave, RefusesWhatTheListCannotHold) {
    TempDir dir;
    const std::string a = dir.File("a.wav");
    WriteWav(a, {}, 1764);
    TrackList tracks;
    for (int i = 0; i < FormatPolicy::Plain().MaxTracks(); ++i)
        AddWaveFile(a, tracks, FormatPolicy::Plain());
    EXPECT_EQ(ErrorOf([&] { AddWaveFile(a, tracks, FormatPolicy::Plain()); }),
              "The track list is full: at most 64 tracks can be joined.");
    EXPECT_EQ(tracks.Count(), 64);

    // A path of 256 bytes names a real, readable file, but would be stored cut to 255.
    tracks = TrackList();
    const std::filesystem::path folder = dir.Path() / std::string(200, 'd');
    std::filesystem::create_directory(folder);
    const std::string fileName = std::string(254 - folder.string().size(), 'f');
    const std::string longest = (folder / fileName).string(), tooLong = longest + "x";
    ASSERT_EQ(longest.size(), 255u);
    WriteWav(longest, {}, 1764);
    WriteWav(tooLong, {}, 1764);
    AddWaveFile(longest, tracks, FormatPolicy::Plain());
    EXPECT_EQ(tracks.At(tracks.Count() - 1).Title, longest);
    EXPECT_EQ(ErrorOf([&] { AddWaveFile(tooLong, tracks, FormatPolicy::Plain()); }),
              "The path of \"" + tooLong +
                  "\" is too long: a track's path can be at most 255 bytes long.");
    EXPECT_EQ(tracks.Count(), 1);
}

namespace {

// brindle-join's exit code and what it printed to stderr.
std::pair<int, std::string> RunJoin(const TempDir& dir, const std::string& input,
                                    const std::string& output) {
    const ShellRun run =
        RunShell(Quoted(BRINDLE_JOIN_PATH) + " --quiet -o " + Quoted(output) + " " + Quoted(input),
                 dir.Path().string());
    return {run.exitCode, run.err};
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
        // A refusal that joining every format lifts: what the file is.
        const char* lifted = nullptr;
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
        {"6 channels", RiffWave({FmtChunk({.channels = 6}), data}),
         "WAV file has 6 channels. It should be Mono or Stereo.",
         "Error: WAV file must be 1 or 2 channels", 0, "a 16-bit WAV file with 6 channels"},
        {"empty", {}, "WAV Header error: RIFF expected, " + zeros + " found.", invalid},
        {"RIFX", RiffWave({FmtChunk({}), data}, "RIFX"),
         "WAV Header error: RIFF expected, RIFX found.", invalid},
        {"RIFF size of 2 GB past the end of the file",
         RiffWave({FmtChunk({}), data}, "RIFF", "WAVE", 0x80000000u), "", "", 44},
        {"AVI", RiffWave({FmtChunk({}), data}, "RIFF", "AVI "),
         "WAV Header error: WAVE expected, AVI  found.", invalid},
        {"no fmt chunk", RiffWave({data}), "WAV Header error: FMT  expected, DATA found.", invalid},
        {"extensible", RiffWave({FmtChunk({.tag = 0xFFFE, .size = 40}), data}),
         "WAV file must be Windows PCM format.", "WAV file must be Windows PCM format."},
        {"24-bit", RiffWave({FmtChunk({.bits = 24}), data}),
         "Wave file is 24-bit format. It should be 16-bit format.",
         "Error: WAV file must be 16-bit format", 0, "a 24-bit WAV file"},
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

        TrackList tracks;
        EXPECT_EQ(ErrorOf([&] { AddWaveFile(name, tracks, FormatPolicy::Plain()); }),
                  c.openMessage);

        const std::string output = dir.File("out.wav");
        const auto [exitCode, printed] = RunJoin(dir, name, output);
        if (c.openMessage.empty()) {
            EXPECT_EQ(exitCode, 0) << printed;
            const Bytes joined = ReadFileBytes(output);
            ASSERT_GE(joined.size(), WaveHeaderSize);
            EXPECT_EQ(Bytes(joined.begin() + WaveHeaderSize, joined.end()), audio);
            ASSERT_EQ(tracks.Count(), 1);
            EXPECT_EQ(tracks.At(tracks.Count() - 1).Size, static_cast<int64_t>(audio.size()));
        } else {
            EXPECT_EQ(exitCode, 1);
            EXPECT_EQ(printed, "brindle-join: " + name + ": " + PrintableText(c.openMessage) +
                                   "\n" +
                                   (c.lifted ? "It is " + std::string(c.lifted) +
                                                   ". Use --all-formats to join such a file.\n"
                                             : ""));
        }

        // What the preview's player reads: the same header reading, then the audio from there.
        ByteFile file;
        file.Open(name);
        WaveInfo info;
        EXPECT_EQ(ErrorOf([&] { info = GetWaveHeader(file, FormatPolicy::Plain()); }),
                  c.previewMessage);
        if (c.previewMessage.empty()) {
            EXPECT_EQ(info.DataOffset, c.dataStart);
            EXPECT_EQ(info.DataBytes, audio.size());
            Bytes played(audio.size());
            EXPECT_EQ(file.Read(played.data(), played.size()), played.size());
            EXPECT_EQ(played, audio);
        }
        std::filesystem::remove(output);
    }
}

namespace {

// Runs a shell command; true when it exited with 0.
bool Succeeds(const std::string& command) {
    const int status = std::system(("(" + command + ") 2>/dev/null >/dev/null").c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What a shell command printed on stdout.
std::string Output(const TempDir& dir, const std::string& command) {
    const std::string out = dir.File("stdout");
    Succeeds(command + " >'" + out + "'");
    const Bytes text = ReadFileBytes(out);
    return std::string(text.begin(), text.end());
}

bool BrindleJoinHasAllFormats(const TempDir& dir) {
    return Output(dir, std::string("'") + BRINDLE_JOIN_PATH + "' --help").find("--all-formats") !=
           std::string::npos;
}

class NoProgress : public IJoinProgress {
public:
    void SetCaption(const std::string&) override {}
    void SetRange(int32_t) override {}
    void SetPosition(int32_t) override {}
};

// A broadcast WAV as field recorders write it: bext (602 bytes, its origination fields filled),
// an iXML of odd size with its pad byte, then fmt and data.
Bytes FieldRecorderWav(const Bytes& audio) {
    Bytes bext(602, 0);
    const std::string originator = "Field recorder";
    std::copy(originator.begin(), originator.end(), bext.begin() + 256);
    const std::string date = "2026-12-17"
                             "10:20:30";
    std::copy(date.begin(), date.end(), bext.begin() + 320);
    const std::string xml = "<?xml version=\"1.0\"?><BWFXML><SCENE>1</SCENE></BWFXML>";
    return RiffWave({RiffChunk("bext", bext), RiffChunk("iXML", Bytes(xml.begin(), xml.end())),
                     FmtChunk({.channels = 2, .bits = 24, .sampleRate = 48000}),
                     RiffChunk("data", audio)});
}

} // namespace

// Files of today's recorders and editors, made by sox and ffmpeg (and one built as field
// recorders write it): with every format on, open and the preview read the same format and the
// same audio, the frame count is the one sox or ffprobe counts, and the join holds exactly the
// audio sox decodes from each. Off, each is refused with its reason and the hint that every
// format joins it: in the list's error and in brindle-join's second line.
TEST(OpenWave, RealFilesOfEveryFormatOpenPreviewAndJoinAlike) {
    TempDir dir;
    if (!Succeeds("command -v sox") || !Succeeds("command -v ffmpeg") ||
        !Succeeds("command -v ffprobe"))
        GTEST_SKIP() << "sox or ffmpeg is not installed";
    const std::string sine = "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=0.25";
    struct Case {
        const char* name;
        std::string make; // a command writing the file; empty: built here
        SampleKind kind;
        uint16_t bits;
        uint16_t channels;
        WaveContainer container = WaveContainer::Riff;
    } cases[] = {
        {"sox 24-bit", "sox -n -r 48000 -b 24 -c 2 OUT synth 0.25 sine 440", SampleKind::Integer,
         24, 2},
        {"sox 32-bit", "sox -n -r 48000 -b 32 -e signed-integer -c 2 OUT synth 0.25 sine 440",
         SampleKind::Integer, 32, 2},
        {"sox float", "sox -n -r 48000 -b 32 -e floating-point -c 2 OUT synth 0.25 sine 440",
         SampleKind::Float, 32, 2},
        {"sox 8-bit", "sox -n -r 48000 -b 8 -c 2 OUT synth 0.25 sine 440", SampleKind::Integer, 8,
         2},
        {"ffmpeg 6 channels", "ffmpeg -nostdin -y " + sine + " -ac 6 -c:a pcm_s16le OUT",
         SampleKind::Integer, 16, 6},
        {"ffmpeg 64-bit float", "ffmpeg -nostdin -y " + sine + " -ac 2 -c:a pcm_f64le OUT",
         SampleKind::Float, 64, 2},
        {"ffmpeg -rf64 always", "ffmpeg -nostdin -y " + sine + " -ac 2 -rf64 always OUT",
         SampleKind::Integer, 16, 2, WaveContainer::Rf64},
        {"ffmpeg -rf64 auto", "ffmpeg -nostdin -y " + sine + " -ac 2 -rf64 auto OUT",
         SampleKind::Integer, 16, 2},
        {"ffmpeg -write_bext 1",
         "ffmpeg -nostdin -y " + sine + " -ac 2 -c:a pcm_s24le -write_bext 1 OUT",
         SampleKind::Integer, 24, 2},
        {"field recorder: bext, iXML, fmt, data", "", SampleKind::Integer, 24, 2},
    };
    const bool joinTakesAllFormats = BrindleJoinHasAllFormats(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = dir.File("in.wav");
        std::filesystem::remove(name);
        if (c.make.empty()) {
            WriteFileBytes(name, FieldRecorderWav(PatternAudio(48000 * 6 / 4)));
        } else {
            std::string command = c.make;
            command.replace(command.find("OUT"), 3, "'" + name + "'");
            ASSERT_TRUE(Succeeds(command)) << command;
        }
        // sox and ffprobe count the frames on their own.
        const std::string counted =
            Output(dir, "ffprobe -v error -select_streams a:0 -show_entries stream=duration_ts "
                        "-of default=nw=1:nk=1 '" +
                            name + "'");

        TrackList tracks;
        const WaveInfo info = AddWaveFile(name, tracks, FormatPolicy::EveryFormat());
        EXPECT_EQ(info.Format.Kind, c.kind);
        EXPECT_EQ(info.Format.Bits, c.bits);
        EXPECT_EQ(info.Format.Channels, c.channels);
        EXPECT_EQ(info.Format.SampleRate, 48000u);
        EXPECT_EQ(info.Container, c.container);
        EXPECT_FALSE(info.Recovered);
        EXPECT_EQ(tracks.Format(), info.Format);
        EXPECT_EQ(tracks.At(tracks.Count() - 1).Size, static_cast<int64_t>(info.DataBytes));
        EXPECT_EQ(std::to_string(info.DataBytes / info.Format.BlockAlign) + "\n", counted);

        ByteFile preview;
        preview.Open(name);
        const WaveInfo played = GetWaveHeader(preview, FormatPolicy::EveryFormat());
        EXPECT_EQ(played.Format, info.Format);
        EXPECT_EQ(played.DataOffset, info.DataOffset);
        EXPECT_EQ(played.DataBytes, info.DataBytes);
        EXPECT_EQ(preview.Position(), static_cast<int64_t>(info.DataOffset));

        // Two tracks of the same file, joined: the audio sox decodes, twice.
        AddWaveFile(name, tracks, FormatPolicy::EveryFormat());
        NoProgress progress;
        JoinEngine engine(progress);
        SaveJob job;
        job.OutputName = dir.File("joined.wav");
        job.Formats = FormatPolicy::EveryFormat();
        SaveTracks(engine, tracks, job);
        const std::string raw = dir.File("in.raw");
        ASSERT_TRUE(Succeeds("ffmpeg -nostdin -y -i '" + name + "' -map 0:a -c copy -f data '" +
                             raw + "'"));
        Bytes decoded = ReadFileBytes(raw);
        decoded.insert(decoded.end(), decoded.begin(), decoded.end());
        const Bytes joined = ReadFileBytes(job.OutputName);
        ASSERT_GE(joined.size(), decoded.size());
        EXPECT_EQ(Bytes(joined.end() - static_cast<std::ptrdiff_t>(decoded.size()), joined.end()),
                  decoded);

        // Off: 16-bit stereo PCM behind a JUNK chunk is taken as it is; every other is refused,
        // saying that every format joins it.
        TrackList plain;
        if (std::string(c.name) == "ffmpeg -rf64 auto") {
            EXPECT_NO_THROW(AddWaveFile(name, plain, FormatPolicy::Plain()));
            continue;
        }
        try {
            AddWaveFile(name, plain, FormatPolicy::Plain());
            ADD_FAILURE() << "accepted without all formats";
        } catch (const WaveRefusalError& e) {
            EXPECT_TRUE(e.AllFormatsWouldAccept) << e.Message();
        }
        const auto [exitCode, printed] = RunJoin(dir, name, dir.File("out.wav"));
        EXPECT_EQ(exitCode, 1);
        EXPECT_TRUE(printed.ends_with(". Use --all-formats to join such a file.\n")) << printed;
        if (joinTakesAllFormats) {
            const std::string command = std::string("'") + BRINDLE_JOIN_PATH +
                                        "' --quiet --all-formats -o '" + dir.File("cli.wav") +
                                        "' '" + name + "' '" + name + "'";
            EXPECT_TRUE(Succeeds(command));
            EXPECT_EQ(ReadFileBytes(dir.File("cli.wav")).size(), joined.size());
        }
    }
    if (!joinTakesAllFormats)
        std::printf("brindle-join has no --all-formats yet: its joins of these files untested\n");
}

// An unfinished recording (data size 0, audio to the end of the file): with every format it is
// listed with its real length, said to be recovered, and joined whole; off, it is listed empty
// and the join says that it holds more audio than declared, also without deleting sources.
TEST(OpenWave, AnUnfinishedRecordingIsRecoveredWithAllFormats) {
    TempDir dir;
    const Bytes audio = PatternAudio(48000 * 6 / 10 + 5); // a cut frame at the end
    Bytes file = RiffWave(
        {FmtChunk({.channels = 2, .bits = 24, .sampleRate = 48000}), RiffChunk("data", audio, 0)},
        "RIFF", "WAVE", 36);
    file.pop_back(); // the pad byte of a chunk that was never closed
    const std::string name = dir.File("take.wav");
    WriteFileBytes(name, file);
    const uint64_t whole = audio.size() - audio.size() % 6;

    TrackList tracks;
    const WaveInfo info = AddWaveFile(name, tracks, FormatPolicy::EveryFormat());
    EXPECT_TRUE(info.Recovered);
    EXPECT_EQ(tracks.At(tracks.Count() - 1).Size, static_cast<int64_t>(whole));
    EXPECT_EQ(tracks.At(tracks.Count() - 1).Length, 1); // a tenth of a second
    EXPECT_EQ(RecoveredMessage(name),
              name +
                  " was not finished by its recorder: its audio is read to the end of the file.");
    ByteFile preview;
    preview.Open(name);
    EXPECT_EQ(GetWaveHeader(preview, FormatPolicy::EveryFormat()).DataBytes, whole);

    NoProgress progress;
    JoinEngine engine(progress);
    SaveJob job;
    job.Formats = FormatPolicy::EveryFormat();
    job.OutputName = dir.File("joined.wav");
    SaveReport report;
    SaveTracks(engine, tracks, job, &report);
    const Bytes joined = ReadFileBytes(job.OutputName);
    MemorySource joinedBytes(joined);
    const WaveInfo joinedInfo = ReadWave(joinedBytes, FormatPolicy::EveryFormat());
    ASSERT_TRUE(joinedInfo.Accepted());
    EXPECT_EQ(joinedInfo.DataBytes, whole);
    EXPECT_EQ(
        Bytes(joined.begin() + static_cast<std::ptrdiff_t>(joinedInfo.DataOffset), joined.end()),
        Bytes(audio.begin(), audio.begin() + static_cast<std::ptrdiff_t>(whole)));
    EXPECT_TRUE(report.HoldsMore.empty()) << "a cut frame is no audio";

    // Off (so 16-bit), the same kind of file.
    const std::string plainName = dir.File("take16.wav");
    WriteFileBytes(plainName, RiffWave({FmtChunk({}), RiffChunk("data", audio, 0)}));
    TrackList plain;
    EXPECT_FALSE(AddWaveFile(plainName, plain, FormatPolicy::Plain()).Recovered);
    EXPECT_EQ(plain.At(plain.Count() - 1).Size, 0);
    JoinEngine plainEngine(progress);
    job.Formats = FormatPolicy::Plain();
    SaveReport plainReport;
    SaveTracks(plainEngine, plain, job, &plainReport);
    EXPECT_EQ(plainReport.HoldsMore, std::vector<std::string>{plainName});
    EXPECT_EQ(KeptSourcesText(plainReport),
              plainName + " holds more audio than its header declares: only the declared audio "
                          "was joined.");
}

// Each path asks the one policy value: the open and the preview take as many channels as it
// says, the list as many tracks (a full one says whether another policy takes more), and the
// join writes the header it names.
TEST(OpenWave, OpenPreviewAndSaveHoldToOnePolicy) {
    TempDir dir;
    for (const FormatPolicy policy : {FormatPolicy::Plain(), FormatPolicy::EveryFormat()}) {
        SCOPED_TRACE(policy.ReadsEveryFormat() ? "every format" : "plain");
        const uint16_t most = policy.MaxChannels();
        for (const uint16_t channels : {most, static_cast<uint16_t>(most + 1)}) {
            SCOPED_TRACE(channels);
            const std::string name = dir.File(std::to_string(channels) + ".wav");
            WriteWav(name, {.channels = channels}, channels * 2u * 100);
            TrackList tracks;
            const bool taken = channels <= most;
            EXPECT_EQ(ErrorOf([&] { AddWaveFile(name, tracks, policy); }).empty(), taken);
            ByteFile preview;
            preview.Open(name);
            EXPECT_EQ(ErrorOf([&] { GetWaveHeader(preview, policy); }).empty(), taken);
        }

        const std::string a = dir.File("a.wav");
        WriteWav(a, {}, 1764);
        TrackList tracks(policy.MaxTracks());
        for (int i = 0; i < policy.MaxTracks(); ++i)
            AddWaveFile(a, tracks, policy);
        try {
            AddWaveFile(a, tracks, policy);
            ADD_FAILURE() << "a full list took another track";
        } catch (const TrackListFullError& e) {
            EXPECT_EQ(e.MoreWithAllFormats, policy == FormatPolicy::Plain());
        }

        NoProgress progress;
        JoinEngine engine(progress);
        SaveJob job;
        job.Formats = policy;
        job.OutputName = dir.File("joined.wav");
        SaveTracks(engine, tracks, job);
        const Bytes joined = ReadFileBytes(job.OutputName);
        MemorySource joinedBytes(joined);
        const WaveInfo info = ReadWave(joinedBytes, FormatPolicy::EveryFormat());
        ASSERT_TRUE(info.Accepted());
        EXPECT_EQ(info.DataBytes, 1764u * static_cast<uint64_t>(policy.MaxTracks()));
        EXPECT_EQ(info.DataOffset == WaveHeaderSize, policy.Header() == JoinedHeader::Canonical);
    }
}
