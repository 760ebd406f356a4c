// brindle-join --markers and --cue-sheet as a script would run them, with the joined file then
// read by other programs: sox, ffprobe and ffmpeg, and Python's wave module. A check whose
// program is not installed is skipped.

#include "MarkerReader.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Bytes in a second: 44,100 frames of 4 bytes, the unit the durations below are counted in.
constexpr uint32_t B = 176'400;

class TrackMarkersToolsTest : public ::testing::Test {
protected:
    // Runs a shell command line; returns its exit code, its output in `out`.
    int Shell(const std::string& command, std::string* out = nullptr) {
        const ShellRun run = RunShell(command, dir.Path().string());
        if (out)
            *out = run.out;
        // err is replaced by each run's error output, so a check of err must follow the run it is
        // about.
        err = run.err;
        return run.exitCode;
    }
    int Join(const std::vector<std::string>& args) {
        // The program's path and each argument are quoted one by one, so names with spaces and
        // single quotes, like "Cadenza 'solo'.wav", reach it as single arguments.
        std::string command = Quoted(BRINDLE_JOIN_PATH);
        for (const std::string& arg : args)
            command += " " + Quoted(arg);
        return Shell(command);
    }
    // Three tracks joined with a gap of one second, once plain and once with markers and sheet.
    void JoinBoth() {
        // Tracks of 2.5 s, 1.3 s and 3 s, each written with its own seed.
        audio.push_back(WriteWav(dir.File("Opening.wav"), {}, 2 * B + B / 2, 1));
        audio.push_back(WriteWav(dir.File("Cadenza 'solo'.wav"), {}, B + 3 * B / 10, 2));
        audio.push_back(WriteWav(dir.File("Finale.wav"), {}, 3 * B, 3));
        const std::vector<std::string> inputs = {
            dir.File("Opening.wav"), dir.File("Cadenza 'solo'.wav"), dir.File("Finale.wav")};
        // The same inputs and gap without markers, so plain.wav is the reference the marked file's
        // audio must match.
        std::vector<std::string> plain = {"--gap", "1", "-o", dir.File("plain.wav")};
        plain.insert(plain.end(), inputs.begin(), inputs.end());
        ASSERT_EQ(Join(plain), 0) << err;
        std::vector<std::string> marked = {
            "--gap", "1", "--markers", "--cue-sheet", dir.File("sheet.cue"), "-o", marked_};
        marked.insert(marked.end(), inputs.begin(), inputs.end());
        ASSERT_EQ(Join(marked), 0) << err;
        // The expected audio: B zero bytes, one second of silence, between consecutive tracks and
        // none before the first.
        for (size_t i = 0; i < audio.size(); ++i) {
            if (i > 0)
                joined.insert(joined.end(), B, 0);
            joined.insert(joined.end(), audio[i].begin(), audio[i].end());
        }
    }

    TempDir dir;
    std::string err;
    // Initialized from dir, so dir must stay declared above it: members are built in declaration
    // order.
    std::string marked_ = dir.File("marked.wav");
    std::vector<Bytes> audio;
    Bytes joined;
    // 8.8 s × 44,100 = 388,080 frames in the joined audio, gaps included.
    const uint32_t frames = 88 * 44'100 / 10; // 2.5 + 1 + 1.3 + 1 + 3 seconds
};

TEST_F(TrackMarkersToolsTest, JoinedFileCarriesMarkersAndTheSheetBesideTheSameAudio) {
    JoinBoth();
    EXPECT_EQ(ReadFileBytes(dir.File("plain.wav")), MakeWav({}, joined));
    const marker_reader::WaveFile wave = marker_reader::Read(ReadFileBytes(marked_));
    EXPECT_EQ(wave.audio, joined);
    ASSERT_EQ(wave.cues.size(), 3u);
    // Track 2 starts at 2.5 + 1 = 3.5 s and track 3 at 3.5 + 1.3 + 1 = 5.8 s, counted in frames.
    EXPECT_EQ(wave.cues[1].position, 35u * 44'100 / 10);
    EXPECT_EQ(wave.cues[2].position, 58u * 44'100 / 10);
    EXPECT_EQ(wave.labels.at(2), "Cadenza 'solo'");
    EXPECT_EQ(wave.regions.at(3).sampleLength, 3u * 44'100);
    // In CD frames 0.5 s is 37.5, rounded down to 37, and 0.8 s is exactly 60; single quotes in a
    // title stay as they are.
    EXPECT_EQ(FileText(dir.File("sheet.cue")), "FILE \"marked.wav\" WAVE\n"
                                               "  TRACK 01 AUDIO\n"
                                               "    TITLE \"Opening\"\n"
                                               "    INDEX 01 00:00:00\n"
                                               "  TRACK 02 AUDIO\n"
                                               "    TITLE \"Cadenza 'solo'\"\n"
                                               "    INDEX 00 00:02:37\n"
                                               "    INDEX 01 00:03:37\n"
                                               "  TRACK 03 AUDIO\n"
                                               "    TITLE \"Finale\"\n"
                                               "    INDEX 00 00:04:60\n"
                                               "    INDEX 01 00:05:60\n");
}

TEST_F(TrackMarkersToolsTest, SoxReadsTheJoinedFile) {
    if (!Installed("sox"))
        GTEST_SKIP() << "sox is not installed";
    JoinBoth();
    std::string out;
    // sox --i -c prints the channel count and -s the sample count per channel, which must equal
    // the joined frames.
    ASSERT_EQ(Shell("sox --i -c " + Quoted(marked_), &out), 0) << err;
    EXPECT_EQ(out, "2\n");
    ASSERT_EQ(Shell("sox --i -s " + Quoted(marked_), &out), 0) << err;
    EXPECT_EQ(out, std::to_string(frames) + "\n");
    // The raw bytes sox decodes must equal the joined audio, so the chunks after the data add no
    // samples.
    ASSERT_EQ(Shell("sox " + Quoted(marked_) + " -t raw " + Quoted(dir.File("sox.raw"))), 0) << err;
    EXPECT_EQ(ReadFileBytes(dir.File("sox.raw")), joined);
}

TEST_F(TrackMarkersToolsTest, FfprobeAndFfmpegReadTheJoinedFile) {
    if (!Installed("ffprobe") || !Installed("ffmpeg"))
        GTEST_SKIP() << "ffmpeg is not installed";
    JoinBoth();
    std::string out;
    // duration_ts, the stream's length in its time base, is expected to equal the frame count.
    ASSERT_EQ(Shell("ffprobe -v error -show_entries stream=channels,sample_rate,duration_ts "
                    "-of default=noprint_wrappers=1 " +
                        Quoted(marked_),
                    &out),
              0)
        << err;
    EXPECT_EQ(out, "sample_rate=44100\nchannels=2\nduration_ts=" + std::to_string(frames) + "\n");
    // Decoding to raw 16-bit little-endian must give back exactly the joined audio.
    ASSERT_EQ(Shell("ffmpeg -v error -i " + Quoted(marked_) + " -f s16le -c:a pcm_s16le " +
                    Quoted(dir.File("ffmpeg.raw"))),
              0)
        << err;
    EXPECT_EQ(ReadFileBytes(dir.File("ffmpeg.raw")), joined);
}

TEST_F(TrackMarkersToolsTest, PythonWaveReadsTheJoinedFile) {
    if (!Installed("python3"))
        GTEST_SKIP() << "python3 is not installed";
    JoinBoth();
    // Prints channels, sample width in bytes, rate and frame count, then writes every frame raw to
    // the file named by the second argument.
    const std::string script =
        "import sys, wave\n"
        "w = wave.open(sys.argv[1], 'rb')\n"
        "print(w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes())\n"
        "open(sys.argv[2], 'wb').write(w.readframes(w.getnframes()))\n";
    std::string out;
    ASSERT_EQ(Shell("python3 -c " + Quoted(script) + " " + Quoted(marked_) + " " +
                        Quoted(dir.File("python.raw")),
                    &out),
              0)
        << err;
    EXPECT_EQ(out, "2 2 44100 " + std::to_string(frames) + "\n");
    EXPECT_EQ(ReadFileBytes(dir.File("python.raw")), joined);
}

TEST_F(TrackMarkersToolsTest, OptionMistakesAreRefused) {
    WriteWav(dir.File("a.wav"), {}, B);
    // A --cue-sheet with no value after it ends with exit code 2 and the usage hint.
    EXPECT_EQ(Join({"-o", dir.File("o.wav"), dir.File("a.wav"), "--cue-sheet"}), 2);
    EXPECT_EQ(err, "brindle-join: option --cue-sheet needs a value\n"
                   "Try 'brindle-join --help' for more information.\n");
    // An empty value given with = is refused the same way, with exit code 2.
    EXPECT_EQ(Join({"--cue-sheet=", "-o", dir.File("o.wav"), dir.File("a.wav")}), 2);
    // The sheet may not replace the joined file or a source.
    EXPECT_EQ(Join({"--cue-sheet", dir.File("o.wav"), "-o", dir.File("o.wav"), dir.File("a.wav")}),
              1);
    // A sheet named as a source is refused like one named as the output; neither refused run
    // leaves o.wav or changes a.wav.
    EXPECT_EQ(Join({"--cue-sheet", dir.File("a.wav"), "-o", dir.File("o.wav"), dir.File("a.wav")}),
              1);
    EXPECT_FALSE(fs::exists(dir.File("o.wav")));
    EXPECT_EQ(ReadFileBytes(dir.File("a.wav")), MakeWav({}, PatternAudio(B)));

    std::string help;
    // --help must list both options.
    ASSERT_EQ(Shell(Quoted(BRINDLE_JOIN_PATH) + " --help", &help), 0);
    EXPECT_NE(help.find("  --markers "), std::string::npos) << help;
    EXPECT_NE(help.find("  --cue-sheet=FILE "), std::string::npos) << help;
}

// Up to 999 inputs with --all-formats, marked; a CUE sheet of more than 99 refused before
// anything is written. Skipped by a brindle-join that has no --all-formats.
TEST_F(TrackMarkersToolsTest, AllFormatsJoinsNineHundredNinetyNineInputsAndRefusesLongSheets) {
    // The help text decides whether this build has --all-formats; without it the test is skipped.
    std::string help;
    ASSERT_EQ(Shell(Quoted(BRINDLE_JOIN_PATH) + " --help", &help), 0);
    if (help.find("--all-formats") == std::string::npos)
        GTEST_SKIP() << "this brindle-join has no --all-formats";
    std::vector<std::string> inputs;
    Bytes all;
    // 1000 inputs of 8 bytes, two frames each; all gathers the audio of the first 999 only.
    for (uint32_t i = 1; i <= 1000; ++i) {
        inputs.push_back(dir.File("t" + std::to_string(i) + ".wav"));
        const Bytes audio = WriteWav(inputs.back(), {}, 8, i);
        if (i < 1000)
            all.insert(all.end(), audio.begin(), audio.end());
    }
    std::vector<std::string> args = {"--all-formats", "--markers", "-o", marked_};
    args.insert(args.end(), inputs.begin(), inputs.end());
    // With 1000 inputs the join fails with exit code 1 and writes no output.
    EXPECT_EQ(Join(args), 1);
    EXPECT_EQ(err, "brindle-join: The track list is full: at most 999 tracks can be joined.\n");
    EXPECT_FALSE(fs::exists(marked_));

    // Dropping the last input leaves 999, joined with no gap, so track 999 starts at frame 998 × 2
    // = 1,996.
    args.pop_back();
    ASSERT_EQ(Join(args), 0) << err;
    const marker_reader::WaveFile wave = marker_reader::Read(ReadFileBytes(marked_));
    EXPECT_EQ(wave.audio, all);
    ASSERT_EQ(wave.cues.size(), 999u);
    EXPECT_EQ(wave.cues[998].position, 998u * 2);
    EXPECT_EQ(wave.labels.at(999), "t999");

    // 100 tracks fit the list but not a sheet: refused with exit code 1 before the joined file or
    // the sheet is written.
    const std::vector<std::string> hundred(inputs.begin(), inputs.begin() + 100);
    args = {"--all-formats", "--cue-sheet", dir.File("sheet.cue"), "-o", dir.File("new.wav")};
    args.insert(args.end(), hundred.begin(), hundred.end());
    EXPECT_EQ(Join(args), 1);
    EXPECT_EQ(err, "brindle-join: A CUE sheet holds at most 99 tracks.\n");
    EXPECT_FALSE(fs::exists(dir.File("new.wav")));
    EXPECT_FALSE(fs::exists(dir.File("sheet.cue")));
}

} // namespace
