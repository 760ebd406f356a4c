// Runs the built brindle-join as a script would.

#include "RiffFiles.h"
#include "SaveFixture.h"
#include "TestFiles.h"
#include "wave/ByteFile.h"
#include "wave/WaveLib.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t B = 176'400;

class BrindleJoinTest : public ::testing::Test {
protected:
    ShellRun Run(const std::vector<std::string>& args, const std::string& environment = "") {
        std::string command = environment + " " + Quoted(BRINDLE_JOIN_PATH);
        for (const std::string& arg : args)
            command += " " + Quoted(arg);
        return RunShell(command, dir.Path().string());
    }
    std::string File(const std::string& name) const { return dir.File(name); }
    // A command line under bash (pipefail), in the test's folder.
    ShellRun Bash(const std::string& command) {
        const std::string folder = dir.Path().string();
        return RunShell("cd " + Quoted(folder) + " && bash -o pipefail -c " + Quoted(command),
                        folder);
    }

    TempDir dir;
};

TEST_F(BrindleJoinTest, JoinsInArgumentOrderWithTheGap) {
    const Bytes a = WriteWav(File("a.wav"), {}, 10 * B, 1);
    const Bytes b = WriteWav(File("b.wav"), {}, 10 * B, 2);
    const Bytes c = WriteWav(File("c.wav"), {}, 10 * B, 3);
    const ShellRun run =
        Run({"--gap", "2", "-o", File("out.wav"), File("b.wav"), File("a.wav"), File("c.wav")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "") << "no progress bar when stdout is not a terminal";
    EXPECT_EQ(run.err, "");

    Bytes expected = b;
    for (const Bytes* next : {&a, &c}) {
        expected.insert(expected.end(), 2 * B, 0);
        expected.insert(expected.end(), next->begin(), next->end());
    }
    const Bytes out = ReadFileBytes(File("out.wav"));
    EXPECT_EQ(out.size(), 5'997'644u);
    EXPECT_EQ(out, MakeWav({}, expected));
    EXPECT_TRUE(fs::exists(File("a.wav")));
}

TEST_F(BrindleJoinTest, DeleteSourcesRemovesEachInputOnceJoined) {
    const Bytes a = WriteWav(File("a.wav"), {}, B, 1);
    const Bytes b = WriteWav(File("b.wav"), {}, B, 2);
    const ShellRun run = Run({"--delete-sources", "--quiet", "-o", File("out.wav"), File("a.wav"),
                              File("b.wav"), File("a.wav")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(fs::exists(File("a.wav")));
    EXPECT_FALSE(fs::exists(File("b.wav")));
    Bytes expected = a;
    expected.insert(expected.end(), b.begin(), b.end());
    expected.insert(expected.end(), a.begin(), a.end());
    EXPECT_EQ(ReadFileBytes(File("out.wav")), MakeWav({}, expected));
}

TEST_F(BrindleJoinTest, RefusalsExitWithOneAndTheMessage) {
    WriteWav(File("a.wav"), {}, B, 1);
    WavSpec mono;
    mono.channels = 1;
    WriteWav(File("mono.wav"), mono, B);
    WavSpec eightBit;
    eightBit.bitsPerSample = 8;
    WriteWav(File("8bit.wav"), eightBit, B);
    // 1.2 GB of audio, sparse: twice is more than a joined file may hold.
    const uint32_t size = 1'200'000'000;
    WriteFileBytes(File("huge.wav"), MakeWav({}, {}));
    fs::resize_file(File("huge.wav"), 44 + size);
    {
        std::fstream patch(File("huge.wav"), std::ios::in | std::ios::out | std::ios::binary);
        Bytes sizes;
        PutU32(sizes, 36 + size);
        patch.seekp(4);
        patch.write(reinterpret_cast<const char*>(sizes.data()), 4);
        sizes.clear();
        PutU32(sizes, size);
        patch.seekp(40);
        patch.write(reinterpret_cast<const char*>(sizes.data()), 4);
    }
    const std::vector<std::string> full(65, File("a.wav"));
    WriteFileBytes(File("empty.wav"), {});
    WavSpec noRate;
    noRate.sampleRate = 0; // and so no byte rate
    WriteWav(File("norate.wav"), noRate, B);
    fs::create_symlink(File("out.wav"), File("book.cue"));

    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"-o", File("out.wav"), File("a.wav"), File("none.wav")},
         "Cannot open file \"" + File("none.wav") + "\". No such file or directory"},
        {{"-o", File("out.wav"), File("a.wav"), File("mono.wav")},
         "mono.wav is a Mono WAV file. It should be Stereo like the other files."},
        {{"-o", File("out.wav"), File("8bit.wav")},
         File("8bit.wav") + ": Wave file is 8-bit format. It should be 16-bit format.\n"
                            "It is an 8-bit WAV file. Use --all-formats to join such a file."},
        {{"-o", File("out.wav"), File("a.wav"), File("empty.wav")},
         File("empty.wav") + ": WAV Header error: RIFF expected, \\0\\0\\0\\0 found."},
        {{"-o", File("out.wav"), File("norate.wav")},
         File("norate.wav") +
             ": WAV file has a sample rate of 0 Hz. It should be 1 to 3072000 Hz."},
        {{"-o", File("a.wav"), File("a.wav")},
         "The output file cannot be one of the tracks being joined."},
        {{"-o", File("out.wav"), File("huge.wav"), File("huge.wav")},
         "The total WAV file size cannot be larger than 2Gb."},
        // /proc never has room; the check comes before anything is created there.
        {{"-o", "/proc/brindle-out.wav", File("a.wav")},
         "There is not enough free disk space to save the file."},
        {{"-o", "/dev/full", File("a.wav")},
         "/dev/full: Error writing file (No space left on device)"},
        // A sheet that is the joined file through a symlink: nothing written, nothing deleted.
        {{"--markers", "--cue-sheet", File("book.cue"), "--delete-sources", "-o", File("out.wav"),
          File("a.wav")},
         "The CUE sheet cannot be the joined file itself."},
        {{"--cue-sheet", File("gone/out.cue"), "--delete-sources", "-o", File("out.wav"),
          File("a.wav")},
         "Cannot create file \"" + File("gone/out.cue") + "\". No such file or directory"},
        {{"-o", File("missing/out.wav"), File("a.wav")},
         "Cannot create file \"" + File("missing/out.wav") + "\". No such file or directory"},
    };
    for (const Case& c : cases) {
        const ShellRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.message;
        EXPECT_EQ(run.err, "brindle-join: " + c.message + "\n");
        EXPECT_FALSE(fs::exists(File("out.wav"))) << c.message;
    }
    std::vector<std::string> args{"-o", File("out.wav")};
    args.insert(args.end(), full.begin(), full.end());
    const ShellRun run = Run(args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "brindle-join: The track list is full: at most 64 tracks can be joined.\n"
                       "Use --all-formats to join up to 999 tracks.\n");
    EXPECT_EQ(ReadFileBytes(File("a.wav")), MakeWav({}, PatternAudio(B, 1)));
}

// Starts brindle-join with args, its stderr going to errFile and `env` added to its
// environment; returns its process id.
pid_t Spawn(std::vector<std::string> args, const std::string& errFile,
            std::vector<std::string> env = {}) {
    return SpawnProgram(BRINDLE_JOIN_PATH, std::move(args), errFile, std::move(env));
}

// Waits until the output holds more than `audioBytes` bytes of audio (its header is written
// once the checks have passed).
void WaitForAudio(const std::string& output, uintmax_t audioBytes = 0) {
    std::error_code error;
    const auto copying = [&] {
        const auto size = fs::file_size(output, error);
        return !error && size > 44 + audioBytes;
    };
    for (int i = 0; i < 5000 && !copying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The hidden files a join leaves beside its output while it runs (its temporary output, its
// claim on the name).
std::vector<std::string> HiddenNames(const std::string& folder) {
    std::vector<std::string> hidden;
    for (const std::string& name : FolderNames(folder))
        if (name.starts_with("."))
            hidden.push_back(name);
    return hidden;
}

// The join's output under its hidden name while it runs; empty when there is none.
std::string TempOutput(const std::string& folder) {
    for (const std::string& name : HiddenNames(folder))
        if (name.find(".brindle-") != std::string::npos && !name.ends_with("-lock"))
            return folder + "/" + name;
    return {};
}

// Asks `done` every millisecond until it holds or 30 s have passed; its last answer.
bool PollUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool held = done();
    while (!held && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        held = done();
    }
    return held;
}

// Waits until `name` holds more than `bytes` bytes.
bool WaitForSize(const std::function<std::string()>& name, uintmax_t bytes) {
    return PollUntil([&] {
        std::error_code error;
        const std::string file = name();
        return !file.empty() && fs::file_size(file, error) > bytes && !error;
    });
}

TEST_F(BrindleJoinTest, CtrlCCancelsLikeTheCancelButton) {
    // One 26 MB source listed sixteen times: a join long enough to be interrupted.
    const Bytes audio = WriteWav(File("a.wav"), {}, 150 * B);
    std::vector<std::string> args{"--quiet", "-o", File("out.wav")};
    args.insert(args.end(), 16, File("a.wav"));
    const pid_t pid = Spawn(args, File("stderr"));
    ASSERT_GT(pid, 0);
    // Past the first two-second stretch, so that the cut keeps at least one.
    WaitForAudio(File("out.wav"), 2 * B);
    kill(pid, SIGINT);
    EXPECT_EQ(ExitCodeOf(pid), 1);
    EXPECT_EQ(FileText(File("stderr")), "brindle-join: Copying Cancelled\n");

    // A valid WAV file of whole two-second stretches copied so far.
    const Bytes out = ReadFileBytes(File("out.wav"));
    ASSERT_GT(out.size(), 44u);
    const size_t copied = out.size() - 44;
    EXPECT_EQ(copied % (2 * B), 0u);
    EXPECT_LT(copied, 16 * audio.size());
    Bytes expected;
    while (expected.size() < copied)
        expected.insert(expected.end(), audio.begin(), audio.end());
    expected.resize(copied);
    EXPECT_EQ(out, MakeWav({}, expected));
}

// kill, a closed terminal and a second Ctrl+C while the first one's ending runs all end the
// join as Cancel does: a valid output whose header announces exactly the audio in it, every
// input not wholly joined kept, exit status 1.
TEST_F(BrindleJoinTest, TermHangUpAndASecondCtrlCEndTheJoinLikeCancel) {
    const std::vector<std::vector<int>> endings = {{SIGTERM}, {SIGHUP}, {SIGINT, SIGINT}};
    const int inputs = 4;
    std::vector<Bytes> audio(inputs);
    for (const std::vector<int>& signals : endings) {
        SCOPED_TRACE(signals.front() == SIGTERM  ? "SIGTERM"
                     : signals.front() == SIGHUP ? "SIGHUP"
                                                 : "two Ctrl+C");
        std::vector<std::string> args{"--quiet", "--delete-sources", "--gap", "1",
                                      "-o",      File("out.wav")};
        for (int i = 0; i < inputs; ++i) {
            const std::string name = File("in" + std::to_string(i) + ".wav");
            if (!fs::exists(name))
                audio[i] = WriteWav(name, {}, 150 * B, i + 1); // 26 MB each
            args.push_back(name);
        }
        fs::remove(File("out.wav"));
        const pid_t pid = Spawn(args, File("stderr"));
        ASSERT_GT(pid, 0);
        WaitForAudio(File("out.wav"));
        for (const int signal : signals)
            kill(pid, signal);
        EXPECT_EQ(ExitCodeOf(pid), 1);
        EXPECT_EQ(FileText(File("stderr")), "brindle-join: Copying Cancelled\n");

        const Bytes out = ReadFileBytes(File("out.wav"));
        ASSERT_GE(out.size(), 44u);
        Bytes expected;
        for (int i = 0; i < inputs && expected.size() < out.size() - 44; ++i) {
            if (i > 0)
                expected.insert(expected.end(), B, 0);
            expected.insert(expected.end(), audio[i].begin(), audio[i].end());
            const bool whole = expected.size() <= out.size() - 44;
            if (!whole) {
                EXPECT_TRUE(fs::exists(File("in" + std::to_string(i) + ".wav"))) << i;
            }
        }
        expected.resize(out.size() - 44);
        EXPECT_EQ(out, MakeWav({}, expected)) << "the header announces what the file holds";
        EXPECT_LT(expected.size(), inputs * audio[0].size()) << "the join did not finish";
        EXPECT_TRUE(fs::exists(File("in" + std::to_string(inputs - 1) + ".wav")));
    }
}

// Sources too short for a progress step, with long gaps between them: a Ctrl+C is honoured
// between two sources or in a gap all the same, and only the sources wholly joined are gone.
TEST_F(BrindleJoinTest, CtrlCBetweenShortSourcesOrInAGapCancels) {
    constexpr int Inputs = 64;
    constexpr uint32_t SourceBytes = 9 * B / 10; // 0.9 s
    std::vector<Bytes> audio;
    std::vector<std::string> args{"--quiet", "--delete-sources", "--gap", "10",
                                  "-o",      File("out.wav")};
    for (int i = 0; i < Inputs; ++i) {
        args.push_back(File("in" + std::to_string(i) + ".wav"));
        audio.push_back(WriteWav(args.back(), {}, SourceBytes, i + 1));
    }
    // Each source is synced before it is deleted: on a disk where that takes 20 ms the join lasts
    // over a second, so the Ctrl+C lands between two sources or in a gap, not after the end.
    const pid_t pid =
        Spawn(args, File("stderr"),
              {std::string("LD_PRELOAD=") + BRINDLE_SLOW_COPY, SanitizerOptionsForPreload(),
               "BRINDLE_SLOW_COPY_RATE=1000000000000", "BRINDLE_SLOW_SYNC_MS=20"});
    ASSERT_GT(pid, 0);
    WaitForAudio(File("out.wav"));
    // Once the first source is copied and deleted, the join is between sources.
    PollUntil([&] { return !fs::exists(File("in0.wav")); });
    kill(pid, SIGINT);
    EXPECT_EQ(ExitCodeOf(pid), 1);
    EXPECT_EQ(FileText(File("stderr")), "brindle-join: Copying Cancelled\n");

    int deleted = 0;
    while (deleted < Inputs && !fs::exists(File("in" + std::to_string(deleted) + ".wav")))
        ++deleted;
    ASSERT_LT(deleted, Inputs) << "the join was not cancelled";
    for (int i = deleted; i < Inputs; ++i)
        EXPECT_EQ(ReadFileBytes(File("in" + std::to_string(i) + ".wav")), MakeWav({}, audio[i]))
            << i;
    // The sources deleted, with the gaps between them; a gap begun after the last of them is
    // either whole or gone.
    Bytes expected;
    for (int i = 0; i < deleted; ++i) {
        if (i > 0)
            expected.insert(expected.end(), 10 * B, 0);
        expected.insert(expected.end(), audio[i].begin(), audio[i].end());
    }
    const Bytes out = ReadFileBytes(File("out.wav"));
    if (out.size() == 44 + expected.size() + 10 * B && deleted > 0)
        expected.insert(expected.end(), 10 * B, 0);
    EXPECT_EQ(out, MakeWav({}, expected));
}

// On a slow disk (a USB stick at 1 MB/s, a poor network share at 100 KB/s) a Ctrl+C ends the
// join soon: the copy moves in runs sized from the speed it measures, starting small.
TEST_F(BrindleJoinTest, OnASlowDiskCtrlCEndsTheJoinSoon) {
    for (const int rate : {1'000'000, 100'000}) {
        SCOPED_TRACE(rate);
        const Bytes a = WriteWav(File("a.wav"), {}, 5 * B, 1); // 882 KB
        const Bytes b = WriteWav(File("b.wav"), {}, 5 * B, 2);
        fs::remove(File("out.wav"));
        const pid_t pid =
            Spawn({"--quiet", "-o", File("out.wav"), File("a.wav"), File("b.wav")}, File("stderr"),
                  {std::string("LD_PRELOAD=") + BRINDLE_SLOW_COPY, SanitizerOptionsForPreload(),
                   "BRINDLE_SLOW_COPY_RATE=" + std::to_string(rate)});
        ASSERT_GT(pid, 0);
        // The first audio is coming in, under the output's hidden name until a step is made.
        ASSERT_TRUE(WaitForSize([&] { return TempOutput(dir.Path().string()); }, 44));
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // runs at the disk's pace
        const auto requested = std::chrono::steady_clock::now();
        kill(pid, SIGINT);
        EXPECT_EQ(ExitCodeOf(pid), 1);
        const auto took = std::chrono::steady_clock::now() - requested;
        EXPECT_EQ(FileText(File("stderr")), "brindle-join: Copying Cancelled\n");
        // The target is 100 ms; the bound leaves room for a busy machine, and is still far below
        // one run of a fixed megabyte (a second at 1 MB/s) or of 64 KB at 100 KB/s.
        EXPECT_LT(took, std::chrono::milliseconds(300))
            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
        // No step was made: nothing took the output's name, and nothing is left.
        EXPECT_FALSE(fs::exists(File("out.wav")));
        EXPECT_EQ(HiddenNames(dir.Path().string()), std::vector<std::string>());
    }
}

// A recorder that crashed leaves a data size of 0 with its audio behind it; one that passed
// 4 GiB leaves sizes that wrapped. Only the declared audio is joined, and neither file is
// deleted: each is named once, the join itself succeeds.
TEST_F(BrindleJoinTest, SourcesHoldingMoreThanTheyDeclareAreJoinedByTheirHeaderAndKept) {
    const Bytes good = WriteWav(File("good.wav"), {}, B, 1);
    const Bytes zeroAudio = PatternAudio(B, 2);
    Bytes zero = MakeWav({}, zeroAudio);
    std::fill_n(zero.begin() + 40, 4, 0);
    WriteFileBytes(File("zero.wav"), zero);
    // 4 GiB + 100 bytes, sparse, whose data chunk declares 1,000,000 bytes.
    const Bytes bigAudio = WriteWav(File("big.wav"), {}, 1'000'000, 3);
    const uint64_t bigLength = (uint64_t{1} << 32) + 100;
    fs::resize_file(File("big.wav"), bigLength);

    const ShellRun run = Run({"-q", "--delete-sources", "-o", File("out.wav"), File("good.wav"),
                              File("big.wav"), File("zero.wav")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, File("big.wav") +
                           " was not deleted: it holds more audio than its header declares.\n" +
                           File("zero.wav") +
                           " was not deleted: it holds more audio than its header declares.\n");
    EXPECT_FALSE(fs::exists(File("good.wav")));
    EXPECT_EQ(ReadFileBytes(File("zero.wav")), zero);
    EXPECT_EQ(fs::file_size(File("big.wav")), bigLength);
    Bytes expected = good;
    expected.insert(expected.end(), bigAudio.begin(), bigAudio.end());
    EXPECT_EQ(ReadFileBytes(File("out.wav")), MakeWav({}, expected));
}

// Without deleting, the same sources are joined by their headers and named once the join is
// done, each on a line of its own; the exit status stays 0.
TEST_F(BrindleJoinTest, SourcesHoldingMoreThanTheyDeclareAreNamedAfterAnyJoin) {
    const Bytes good = WriteWav(File("good.wav"), {}, B, 1);
    Bytes zero = MakeWav({}, PatternAudio(B, 2));
    std::fill_n(zero.begin() + 40, 4, 0);
    WriteFileBytes(File("zero.wav"), zero);
    Bytes twice = MakeWav({}, PatternAudio(B, 3));
    const Bytes second = RiffChunk("data", PatternAudio(8, 4));
    twice.insert(twice.end(), second.begin(), second.end());
    WriteFileBytes(File("twice.wav"), twice);

    const ShellRun run =
        Run({"-q", "-o", File("out.wav"), File("zero.wav"), File("good.wav"), File("twice.wav")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, File("zero.wav") +
                           " holds more audio than its header declares: only the declared audio "
                           "was joined.\n" +
                           File("twice.wav") +
                           " holds more audio than its header declares: only the declared audio "
                           "was joined.\n");
    Bytes expected = good;
    expected.insert(expected.end(), twice.begin() + 44, twice.end() - 16);
    EXPECT_EQ(ReadFileBytes(File("out.wav")), MakeWav({}, expected));
    EXPECT_TRUE(fs::exists(File("good.wav")));
}

// Two brindle-join processes onto one output: the second is refused, naming the output,
// before it writes or deletes anything; the first goes on to a whole join.
TEST_F(BrindleJoinTest, ASecondJoinOntoTheSameOutputIsRefused) {
    const Bytes audio = WriteWav(File("a.wav"), {}, 150 * B); // 26 MB
    const Bytes other = WriteWav(File("b.wav"), {}, B, 2);
    std::vector<std::string> args{"--quiet", "-o", File("out.wav")};
    args.insert(args.end(), 4, File("a.wav"));
    const pid_t first = Spawn(args, File("stderr1"));
    ASSERT_GT(first, 0);
    WaitForAudio(File("out.wav"));
    kill(first, SIGSTOP); // still copying, held there while the second one starts
    const ShellRun second =
        Run({"--quiet", "--delete-sources", "-o", File("out.wav"), File("b.wav")});
    kill(first, SIGCONT);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.err, "brindle-join: " + File("out.wav") +
                              " is being written by another join. Try again once it has ended.\n");
    EXPECT_EQ(ReadFileBytes(File("b.wav")), MakeWav({}, other));
    EXPECT_EQ(ExitCodeOf(first), 0);
    Bytes expected;
    for (int i = 0; i < 4; ++i)
        expected.insert(expected.end(), audio.begin(), audio.end());
    EXPECT_EQ(ReadFileBytes(File("out.wav")), MakeWav({}, expected));
}

// A 6 MB disk holds a 1 s source and gets the output; two 17 s sources lie on another disk.
// Deleting them gives no room on the output's disk, so the join is refused before anything is
// written or deleted.
TEST_F(BrindleJoinTest, OnlySourcesOnTheOutputsDiskMakeRoomWhenDeleted) {
    if (std::system("unshare -m true 2>/dev/null") != 0)
        GTEST_SKIP() << "cannot make a mount namespace here";
    const Bytes big = WriteWav(File("big1.wav"), {}, 17 * B, 1);
    WriteWav(File("big2.wav"), {}, 17 * B, 2);
    WriteWav(File("one.wav"), {}, B, 3);
    fs::create_directory(File("small"));
    const std::string script =
        "mount -t tmpfs -o size=6m brindle-test " + Quoted(File("small")) + " || exit 99; cp " +
        Quoted(File("one.wav")) + " " + Quoted(File("small/one.wav")) + "; " +
        Quoted(BRINDLE_JOIN_PATH) + " -q --delete-sources -o " + Quoted(File("small/out.wav")) +
        " " + Quoted(File("big1.wav")) + " " + Quoted(File("big2.wav")) + " " +
        Quoted(File("small/one.wav")) + " 2>" + Quoted(File("stderr")) + "; s=$?; ls -A " +
        Quoted(File("small")) + " >" + Quoted(File("listing")) + "; exit $s";
    const int status = std::system(("unshare -m sh -c " + Quoted(script)).c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 99)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    EXPECT_EQ(code, 1);
    EXPECT_EQ(FileText(File("stderr")),
              "brindle-join: There is not enough free disk space to save the file.\n");
    EXPECT_EQ(FileText(File("listing")), "one.wav\n");
    EXPECT_EQ(ReadFileBytes(File("big1.wav")), MakeWav({}, big));
    EXPECT_TRUE(fs::exists(File("big2.wav")));
}

// Before the first source goes, the output and its folder are on the disk, so that a power cut
// cannot lose both the source and the new file's name.
TEST_F(BrindleJoinTest, TheOutputAndItsFolderAreSyncedBeforeASourceIsDeleted) {
    if (std::system("command -v strace >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is not installed";
    WriteWav(File("a.wav"), {}, B, 1);
    WriteWav(File("b.wav"), {}, B, 2);
    const std::string command =
        "strace -f -y -e trace=fsync,fdatasync,unlink,unlinkat -o " + Quoted(File("trace")) + " " +
        Quoted(BRINDLE_JOIN_PATH) + " -q --delete-sources -o " + Quoted(File("out.wav")) + " " +
        Quoted(File("a.wav")) + " " + Quoted(File("b.wav")) + " 2>/dev/null";
    if (std::system(command.c_str()) != 0 || !fs::exists(File("trace")))
        GTEST_SKIP() << "strace cannot trace here";
    std::istringstream trace(FileText(File("trace")));
    const std::string folder = "<" + dir.Path().string() + ">";
    const std::string file = "<" + File("out.wav") + ">";
    bool fileSynced = false;
    bool folderSynced = false;
    bool deleted = false;
    for (std::string line; std::getline(trace, line);) {
        const bool sync = line.find("sync(") != std::string::npos;
        if (sync && line.find(file) != std::string::npos)
            fileSynced = true;
        if (sync && line.find(folder + ")") != std::string::npos)
            folderSynced = true;
        if (line.find("unlink") != std::string::npos && line.find("a.wav") != std::string::npos) {
            deleted = true;
            EXPECT_TRUE(fileSynced) << line;
            EXPECT_TRUE(folderSynced) << line;
        }
    }
    EXPECT_TRUE(deleted) << FileText(File("trace"));
}

// The recipe the installed README gives for a killed join (its indented block after "After kill
// -9"), which the project's README repeats, done to joins killed outright: 16-bit, every format,
// and RF64 (sparse sources past 4 GiB in all).
TEST_F(BrindleJoinTest, TheReadmeRecipeRepairsAKilledJoin) {
    const std::string installed = FileText(BRINDLE_DOC_README);
    std::string recipe;
    std::istringstream lines(installed.substr(installed.find("After kill -9")));
    bool inBlock = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("    ")) {
            inBlock = true;
            recipe += line.substr(4) + "\n";
        } else if (inBlock && !line.empty()) {
            break;
        } else if (inBlock) {
            recipe += "\n";
        }
    }
    while (recipe.ends_with("\n\n"))
        recipe.pop_back();
    ASSERT_NE(recipe.find("truncate"), std::string::npos) << installed;
    EXPECT_NE(FileText(BRINDLE_README).find("```sh\n" + recipe + "```\n"), std::string::npos)
        << "the README's recipe is not the installed one";
    std::ofstream(File("repair.sh")) << recipe;

    WriteWav(File("a.wav"), {}, 150 * B);
    constexpr uint64_t Sparse = 2'200'000'000;
    Bytes head = MakeWav({}, {});
    for (int i = 0; i < 4; ++i) {
        head[40 + i] = static_cast<uint8_t>(Sparse >> (8 * i));
        head[4 + i] = static_cast<uint8_t>((Sparse + 36) >> (8 * i));
    }
    WriteFileBytes(File("sparse.wav"), head);
    fs::resize_file(File("sparse.wav"), 44 + Sparse);
    struct Case {
        std::vector<std::string> args;
        WaveContainer container;
    } cases[] = {
        {std::vector<std::string>(16, File("a.wav")), WaveContainer::Riff},
        {[&] {
             std::vector<std::string> args(16, File("a.wav"));
             args.insert(args.begin(), "--all-formats");
             return args;
         }(),
         WaveContainer::Riff},
        {{"--all-formats", File("sparse.wav"), File("sparse.wav")}, WaveContainer::Rf64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        fs::remove(File("joined.wav"));
        std::vector<std::string> args{"--quiet", "-o", File("joined.wav")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const pid_t pid = Spawn(args, File("stderr"));
        ASSERT_GT(pid, 0);
        WaitForAudio(File("joined.wav"), 4096);
        kill(pid, SIGKILL);
        EXPECT_EQ(ExitCodeOf(pid), -1);
        const uintmax_t killed = fs::file_size(File("joined.wav"));

        const std::string repair = "cd " + Quoted(dir.Path().string()) + " && sh repair.sh";
        ASSERT_EQ(std::system(repair.c_str()), 0);
        const Bytes out = ReadFileBytes(File("joined.wav"));
        MemorySource bytes(out);
        const WaveInfo info = ReadWave(bytes, FormatPolicy::EveryFormat());
        ASSERT_TRUE(info.Accepted());
        EXPECT_FALSE(info.Recovered) << "the header's sizes are the file's";
        EXPECT_EQ(info.Container, c.container);
        EXPECT_EQ(info.DataOffset + info.DataBytes, out.size());
        EXPECT_EQ(info.DataBytes % 4, 0u);
        EXPECT_GT(out.size(), killed - 4) << "only a cut frame goes";
        const Bytes source = ReadFileBytes(File("a.wav"));
        Bytes expected;
        if (c.container == WaveContainer::Riff) {
            while (expected.size() < info.DataBytes)
                expected.insert(expected.end(), source.begin() + 44, source.end());
        }
        expected.resize(info.DataBytes); // the sparse sources' audio is silence
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(),
                               out.begin() + static_cast<std::ptrdiff_t>(info.DataOffset)));
    }
}

TEST_F(BrindleJoinTest, SortJoinsTheInputsByNameOrByRecordingTime) {
    // Names, recording times (bext, else modification time) and the order given all differ.
    struct Input {
        const char* name;
        std::string recorded; // the bext date and time fields, empty for none
        std::time_t modified;
    } inputs[] = {
        {"take10.wav", "", 1'000},
        {"Take1.wav", "2020-01-0110:00:00", 3'000},
        {"take2.wav", "2019-12-3123:00:00", 2'000},
    };
    std::vector<std::string> args;
    std::vector<Bytes> audio;
    for (const Input& in : inputs) {
        audio.push_back(PatternAudio(B / 10, static_cast<uint32_t>(audio.size() + 1)));
        Bytes bext(602, 0);
        std::copy(in.recorded.begin(), in.recorded.end(), bext.begin() + 320);
        WriteFileBytes(File(in.name), RiffWave({FmtChunk({}), RiffChunk("bext", bext),
                                                RiffChunk("data", audio.back())}));
        const struct timespec times[2] = {{in.modified, 0}, {in.modified, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, File(in.name).c_str(), times, 0), 0);
        args.push_back(File(in.name));
    }
    const auto joined = [&](std::initializer_list<int> order) {
        Bytes expected;
        for (const int i : order)
            expected.insert(expected.end(), audio[i].begin(), audio[i].end());
        return MakeWav({}, expected);
    };
    struct Case {
        std::vector<std::string> options;
        Bytes expected;
    } cases[] = {
        {{"--sort", "name"}, joined({1, 2, 0})},
        {{"--sort=name"}, joined({1, 2, 0})},
        // Modification times (the one without bext) are read on the local clock: in UTC here.
        {{"--sort", "time"}, joined({0, 2, 1})},
        {{}, joined({0, 1, 2})},
    };
    for (const Case& c : cases) {
        std::vector<std::string> all = c.options;
        all.insert(all.end(), {"--quiet", "-o", File("out.wav")});
        all.insert(all.end(), args.begin(), args.end());
        const ShellRun run = Run(all, "TZ=UTC");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(ReadFileBytes(File("out.wav")), c.expected)
            << (c.options.empty() ? "unsorted" : c.options[0]);
    }
}

TEST_F(BrindleJoinTest, UsageErrorsAreOneLineAndAHintWithExitTwo) {
    WriteWav(File("a.wav"), {}, B);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{}, "no output file given (-o OUTPUT)"},
        {{File("a.wav")}, "no output file given (-o OUTPUT)"},
        {{"-o", File("out.wav")}, "no input files given"},
        {{"-o"}, "option -o needs a value"},
        {{File("a.wav"), "--output"}, "option --output needs a value"},
        {{"--output=", File("a.wav")}, "option --output needs a file name"},
        {{"-o", File("out.wav"), "--output=" + File("b.wav"), File("a.wav")},
         "only one output file can be given"},
        {{"--gap", "11", "-o", File("out.wav"), File("a.wav")},
         "the gap must be a whole number of seconds from 0 to 10, not '11'"},
        {{"--gap=-1", "-o", File("out.wav"), File("a.wav")},
         "the gap must be a whole number of seconds from 0 to 10, not '-1'"},
        {{"--gap=", "-o", File("out.wav"), File("a.wav")},
         "the gap must be a whole number of seconds from 0 to 10, not ''"},
        {{"--gap", "1.5", "-o", File("out.wav"), File("a.wav")},
         "the gap must be a whole number of seconds from 0 to 10, not '1.5'"},
        {{"--cue-sheet=", "-o", File("out.wav"), File("a.wav")},
         "option --cue-sheet needs a file name"},
        {{"--loud", "-o", File("out.wav"), File("a.wav")}, "unknown option '--loud'"},
        {{"--gapx=1", "-o", File("out.wav"), File("a.wav")}, "unknown option '--gapx=1'"},
        {{"--quiet=1", "-o", File("out.wav"), File("a.wav")}, "option '--quiet' takes no value"},
        {{"--all=1", "-o", File("out.wav"), File("a.wav")},
         "option '--all-formats' takes no value"},
        {{"-qv", "-o", File("out.wav"), File("a.wav")}, "unknown option '-v'"},
        {{"-o", "-", "--delete-sources", File("a.wav")},
         "--delete-sources cannot be used with -o -: the inputs would be gone before their "
         "audio is safe"},
        {{"--cue=x.cue", "-o", "-", File("a.wav")},
         "--cue-sheet cannot be used with -o -: the sheet would name no file"},
        {{"-v", "-o", File("out.wav"), File("a.wav")}, "unknown option '-v'"},
        {{"--sort", "size", "-o", File("out.wav"), File("a.wav")},
         "the sort order must be name or time, not 'size'"},
        {{"--sort=Name", "-o", File("out.wav"), File("a.wav")},
         "the sort order must be name or time, not 'Name'"},
        {{"-o", File("out.wav"), File("a.wav"), "--sort"}, "option --sort needs a value"},
    };
    for (const Case& c : cases) {
        const ShellRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_EQ(run.err, "brindle-join: " + c.message +
                               "\nTry 'brindle-join --help' for more information.\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(File("out.wav"))) << c.message;
    }
}

TEST_F(BrindleJoinTest, HelpAndVersionGoToStandardOutput) {
    for (const char* option : {"--version", "-V"}) {
        const ShellRun run = Run({"--gap", "3", option, "--loud"});
        EXPECT_EQ(run.exitCode, 0) << option;
        EXPECT_EQ(run.out, std::string("brindle-join ") + BRINDLE_PROJECT_VERSION + "\n");
        EXPECT_EQ(run.err, "");
    }
    for (const char* option : {"--help", "-h"}) {
        const ShellRun run = Run({option, "--loud"});
        EXPECT_EQ(run.exitCode, 0) << option;
        EXPECT_EQ(run.out.rfind("Usage: brindle-join [OPTION]... -o OUTPUT [--] INPUT...\n", 0),
                  0u);
        // Every form the parser takes, each at the start of its own option line.
        for (const char* form :
             {"  -o, --output=OUTPUT ", "  --gap=SECONDS ", "  --delete-sources ",
              "  --all-formats ", "  --markers ", "  --cue-sheet=FILE ", "  --sort=ORDER ",
              "  -q, --quiet ", "  -h, --help ", "  -V, --version ", "  -- "})
            EXPECT_NE(run.out.find(std::string("\n") + form), std::string::npos) << form;
        EXPECT_EQ(run.err, "");
    }
}

// --all-formats is taken wherever it stands; the 16-bit PCM files every setting joins keep their
// audio byte for byte, under a header that reserves room for 64-bit sizes (a JUNK chunk).
TEST_F(BrindleJoinTest, AllFormatsIsAccepted) {
    const Bytes a = WriteWav(File("a.wav"), {}, B, 1);
    const Bytes b = WriteWav(File("b.wav"), {}, B, 2);
    Bytes audio = a;
    audio.insert(audio.end(), b.begin(), b.end());
    // The audio lies within its blocks as in the first source (at 44): a JUNK chunk pads the
    // 80 bytes of header up to the next block's byte 44.
    struct statfs fs {};
    ASSERT_EQ(::statfs(File("").c_str(), &fs), 0);
    const auto block = static_cast<size_t>(fs.f_bsize);
    const Bytes expected =
        RiffWave({RiffChunk("JUNK", Bytes(28, 0)), FmtChunk({}),
                  RiffChunk("JUNK", Bytes(block + 44 - 80 - 8, 0)), RiffChunk("data", audio)});
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--all-formats", "-q", "-o", File("out.wav"), File("a.wav"),
                                   File("b.wav")},
          std::vector<std::string>{"-q", "-o", File("out.wav"), File("a.wav"), "--all-formats",
                                   File("b.wav")}}) {
        const ShellRun run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(ReadFileBytes(File("out.wav")), expected);
    }
}

// Frames of an odd number of bytes (8-bit mono, 24-bit in three channels) are joined whole: every
// source's whole frames follow each other, a cut frame at a source's end is left out.
TEST_F(BrindleJoinTest, AllFormatsJoinsFramesOfAnOddSizeWhole) {
    struct Case {
        uint16_t channels;
        uint16_t bits;
        uint32_t aBytes, bBytes; // data sizes as declared
        uint32_t frame;
    } cases[] = {{1, 8, 1001, 777, 1}, {3, 24, 9 * 101 + 4, 9 * 57, 9}};
    for (const Case& c : cases) {
        const Bytes a = PatternAudio(c.aBytes, 3);
        const Bytes b = PatternAudio(c.bBytes, 4);
        const FmtSpec fmt{.channels = c.channels, .bits = c.bits, .sampleRate = 8000};
        WriteFileBytes(File("a.wav"), RiffWave({FmtChunk(fmt), RiffChunk("data", a)}));
        WriteFileBytes(File("b.wav"), RiffWave({FmtChunk(fmt), RiffChunk("data", b)}));
        const ShellRun run =
            Run({"--all-formats", "-q", "-o", File("out.wav"), File("a.wav"), File("b.wav")});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        Bytes expected(a.begin(), a.end() - a.size() % c.frame);
        expected.insert(expected.end(), b.begin(), b.end() - b.size() % c.frame);
        const Bytes out = ReadFileBytes(File("out.wav"));
        MemorySource outBytes(out);
        const WaveInfo info = ReadWave(outBytes, FormatPolicy::EveryFormat());
        ASSERT_TRUE(info.Accepted()) << c.bits;
        EXPECT_EQ(info.DataBytes, expected.size()) << c.bits;
        EXPECT_EQ(
            Bytes(out.begin() + static_cast<std::ptrdiff_t>(info.DataOffset),
                  out.begin() + static_cast<std::ptrdiff_t>(info.DataOffset + info.DataBytes)),
            expected)
            << c.bits;
    }
}

// The other spellings of the options join exactly as the short ones do.
TEST_F(BrindleJoinTest, LongFormsAndTheEndOfOptionsJoinTheSame) {
    const Bytes a = WriteWav(File("-a.wav"), {}, B, 1);
    const Bytes b = WriteWav(File("b.wav"), {}, B, 2);
    // "-a.wav" as a user types it, in the folder that holds it.
    const fs::path before = fs::current_path();
    fs::current_path(dir.Path());
    const ShellRun run = Run({"--output=" + File("out.wav"), "-q", "--gap=1",
                              "--cue-sheet=" + File("out.cue"), File("b.wav"), "--", "-a.wav"});
    fs::current_path(before);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    Bytes expected = b;
    expected.insert(expected.end(), B, 0);
    expected.insert(expected.end(), a.begin(), a.end());
    EXPECT_EQ(ReadFileBytes(File("out.wav")), MakeWav({}, expected));
    EXPECT_TRUE(fs::exists(File("out.cue")));
}

// -o - writes the joined file to standard output, and a pipe or FIFO named by -o takes it the
// same way: byte for byte what a file gets, markers and every format included, read by sox.
TEST_F(BrindleJoinTest, StandardOutputAndFifosGetTheFileAsAFileDoes) {
    WriteWav(File("a.wav"), {}, 3 * B / 2, 1);
    WriteWav(File("b.wav"), {}, 2 * B + 4, 2);
    const std::string join = Quoted(BRINDLE_JOIN_PATH);
    ASSERT_EQ(::mkfifo(File("fifo").c_str(), 0600), 0);
    for (const std::string options : {"", "--markers", "--all-formats --markers --gap 1"}) {
        SCOPED_TRACE(options);
        const std::string inputs = " a.wav b.wav";
        ShellRun run = Bash(join + " -q " + options + " -o joined.wav" + inputs);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        run = Bash(join + " " + options + " -o -" + inputs + " | cmp - joined.wav");
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        run = Bash("cat fifo > from-fifo.wav & " + join + " " + options + " -o fifo" + inputs +
                   " && wait && cmp from-fifo.wav joined.wav");
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        if (Installed("sox")) {
            run = Bash(join + " " + options + " -o -" + inputs +
                       " | sox -t wav - out.flac && sox --i -s out.flac && "
                       "sox --i -s joined.wav");
            EXPECT_EQ(run.exitCode, 0) << run.err;
            const auto lines = run.out.find('\n');
            ASSERT_NE(lines, std::string::npos);
            EXPECT_EQ(run.out.substr(0, lines + 1), run.out.substr(lines + 1));
        }
    }
}

// Past 4 GiB the header that goes down a pipe is RF64 with every size right before the first
// byte, and the stream is exactly as long as it says: sparse sources of 2.2 GB each.
TEST_F(BrindleJoinTest, AJoinPast4GiBGoesDownAPipeAsRf64) {
    if (!Installed("python3"))
        GTEST_SKIP() << "python3 is not installed";
    constexpr uint64_t Audio = 2'200'000'000;
    for (const char* name : {"s1.wav", "s2.wav"}) {
        Bytes head = MakeWav({}, {});
        for (int i = 0; i < 4; ++i) {
            head[40 + i] = static_cast<uint8_t>(Audio >> (8 * i));
            head[4 + i] = static_cast<uint8_t>((Audio + 36) >> (8 * i));
        }
        WriteFileBytes(File(name), head);
        fs::resize_file(File(name), 44 + Audio);
    }
    const std::string count = "import struct,sys\n"
                              "i=sys.stdin.buffer\n"
                              "h=i.read(48)\n"
                              "n=48\n"
                              "while True:\n"
                              "    b=i.read(1<<22)\n"
                              "    if not b: break\n"
                              "    n+=len(b)\n"
                              "riff,data,frames=struct.unpack('<QQQ',h[20:44])\n"
                              "print(h[:4].decode(),h[12:16].decode(),riff+8==n,data,frames,n)\n";
    std::ofstream(File("count.py")) << count;
    const ShellRun run =
        Bash(Quoted(BRINDLE_JOIN_PATH) + " --all-formats -o - s1.wav s2.wav | python3 count.py");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const uint64_t data = 2 * Audio;
    const std::string sizes =
        "RF64 ds64 True " + std::to_string(data) + " " + std::to_string(data / 4) + " ";
    ASSERT_TRUE(run.out.starts_with(sizes)) << run.out;
    // The audio lies within its 4 KiB blocks as the first source's does, as in a file.
    const uint64_t headBytes = std::stoull(run.out.substr(sizes.size())) - data;
    EXPECT_EQ(headBytes % 4096, 44u) << run.out;
}

// The forms getopt_long takes: grouped short options, values attached, long options shortened.
TEST_F(BrindleJoinTest, GnuOptionFormsJoinTheSame) {
    const Bytes a = WriteWav(File("a.wav"), {}, B, 1);
    const Bytes b = WriteWav(File("b.wav"), {}, B, 2);
    Bytes gapped = a;
    gapped.insert(gapped.end(), B, 0);
    gapped.insert(gapped.end(), b.begin(), b.end());
    Bytes plain = a;
    plain.insert(plain.end(), b.begin(), b.end());
    struct Case {
        std::vector<std::string> args;
        Bytes audio;
    } cases[] = {
        {{"-o" + File("out.wav"), File("a.wav"), File("b.wav")}, plain},
        {{"-qo", File("out.wav"), File("a.wav"), File("b.wav")}, plain},
        {{"--out=" + File("out.wav"), "--ga", "1", File("a.wav"), File("b.wav")}, gapped},
        {{File("a.wav"), "--outp", File("out.wav"), File("b.wav"), "--g=1", "--qui"}, gapped},
        {{"--del", "-o", File("out.wav"), File("a.wav"), File("b.wav")}, plain},
    };
    for (const Case& c : cases) {
        fs::remove(File("out.wav"));
        const ShellRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, 0) << c.args[0] << ": " << run.err;
        EXPECT_EQ(ReadFileBytes(File("out.wav")), MakeWav({}, c.audio)) << c.args[0];
    }
    EXPECT_FALSE(fs::exists(File("a.wav"))) << "--del is --delete-sources";
}

// The help fits a terminal of 80 columns; standard output that cannot take it is an error.
TEST_F(BrindleJoinTest, HelpFitsSeventyNineColumnsAndAWriteErrorSaysSo) {
    const ShellRun help = Run({"--help"});
    ASSERT_EQ(help.exitCode, 0);
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 79u) << line;
    for (const char* option : {"--help", "--version"}) {
        const ShellRun run = Bash(Quoted(BRINDLE_JOIN_PATH) + " " + option + " >/dev/full");
        EXPECT_EQ(run.exitCode, 2) << option;
        EXPECT_EQ(run.err, "brindle-join: write error (No space left on device)\n") << option;
    }
}

// The progress goes to standard error when it is a terminal: one line, redrawn, never wider
// than the terminal, long names elided, with the overall position and the time left; the
// joined file meanwhile on standard output.
TEST_F(BrindleJoinTest, ProgressOnATerminalFitsItsWidth) {
    if (!Installed("python3"))
        GTEST_SKIP() << "python3 is not installed";
    const std::string longName = std::string(87, 'n') + ".wav"; // 91 characters
    const std::string first = "1-" + longName;
    const std::string second = "2-" + longName;
    const Bytes a = WriteWav(File(first), {}, 6 * B, 1);
    const Bytes b = WriteWav(File(second), {}, 6 * B, 2);
    Bytes audio = a;
    audio.insert(audio.end(), b.begin(), b.end());
    constexpr int Columns = 60;
    const auto frames = [](const std::string& shown, int& newlines) {
        std::vector<std::string> drawn;
        std::string frame;
        newlines = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown.compare(i, 3, "\033[K") == 0) {
                i += 2;
            } else if (shown[i] == '\r' || shown[i] == '\n') {
                newlines += shown[i] == '\n';
                if (!frame.empty())
                    drawn.push_back(frame);
                frame.clear();
            } else {
                frame += shown[i];
            }
        }
        if (!frame.empty())
            drawn.push_back(frame);
        return drawn;
    };
    // To standard output; then to a file on a slow disk, long enough to guess the time left.
    const std::string run = Quoted(BRINDLE_PTY_RUN) + " " + std::to_string(Columns) + " ";
    const std::string inputs = " " + Quoted(first) + " " + Quoted(second);
    struct Case {
        std::string command;
        std::string output;
    } cases[] = {
        {run + "stdout.wav " + Quoted(BRINDLE_JOIN_PATH) + " -o -" + inputs, "stdout.wav"},
        {std::string("LD_PRELOAD=") + BRINDLE_SLOW_COPY + " " + SanitizerOptionsForPreload() +
             " BRINDLE_SLOW_COPY_RATE=1000000 " + run + "none " + Quoted(BRINDLE_JOIN_PATH) +
             " -o out.wav" + inputs,
         "out.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const ShellRun shown = Bash(c.command);
        ASSERT_EQ(shown.exitCode, 0) << shown.err;
        EXPECT_EQ(ReadFileBytes(File(c.output)), MakeWav({}, audio));
        int newlines = 0;
        const std::vector<std::string> drawn = frames(shown.out, newlines);
        EXPECT_EQ(newlines, 1) << "one line, ended once the join is done";
        ASSERT_FALSE(drawn.empty());
        bool firstTrack = false;
        bool timeLeft = false;
        for (const std::string& frame : drawn) {
            EXPECT_LT(frame.size(), static_cast<std::size_t>(Columns)) << frame;
            EXPECT_NE(frame.find("..."), std::string::npos) << frame;
            firstTrack = firstTrack || frame.find(" track 1/2, ") != std::string::npos;
            timeLeft = timeLeft || (frame.find(" left") != std::string::npos &&
                                    frame.find(" 100 %") == std::string::npos);
        }
        EXPECT_TRUE(firstTrack);
        EXPECT_TRUE(drawn.back().ends_with("] track 2/2, 100 %, 0:00 left")) << drawn.back();
        if (c.output == "out.wav") {
            EXPECT_TRUE(timeLeft) << "a guess of the time left while the join runs";
        }
    }
    // Not a terminal: nothing at all.
    const ShellRun quiet = Run({"-o", File("plain.wav"), File(first), File(second)});
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.out, "");
}

} // namespace

// The help, a usage error and an error of the engine in the user's language (Russian here);
// the option forms of the help stay as they are, so the bash completion reads them alike; under
// LANG=C everything stays English.
TEST_F(BrindleJoinTest, SpeaksTheLanguageOfTheLocale) {
    if (RunShell("(locale -a | grep -qx ru_RU.utf8)", dir.Path().string()).exitCode != 0)
        GTEST_SKIP() << "the locale ru_RU.UTF-8 is not generated (scripts/deps.sh generates it)";
    const std::string russian = "env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=ru_RU.UTF-8";
    const std::string english = "env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=C";
    // The option forms of a help text: each option line up to its description.
    const auto optionForms = [](const std::string& help) {
        std::vector<std::string> forms;
        std::istringstream lines(help);
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("  -"))
                forms.push_back(line.substr(0, line.find("  ", 2)));
        return forms;
    };

    const ShellRun help = Run({"--help"}, russian);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("Использование: brindle-join [ПАРАМЕТР]... -o OUTPUT"))
        << help.out;
    EXPECT_NE(help.out.find("  --gap=SECONDS          секунды тишины перед каждым входным"),
              std::string::npos)
        << help.out;
    const ShellRun englishHelp = Run({"--help"}, english);
    EXPECT_TRUE(englishHelp.out.starts_with("Usage: brindle-join [OPTION]... -o OUTPUT"));
    EXPECT_EQ(optionForms(help.out), optionForms(englishHelp.out));
    EXPECT_FALSE(optionForms(help.out).empty());

    const ShellRun usage = Run({"--gap", "11", "-o", File("out.wav"), File("a.wav")}, russian);
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_EQ(usage.err, "brindle-join: пауза должна быть целым числом секунд от 0 до 10, а не "
                         "«11»\nПопробуйте «brindle-join --help» для получения дополнительной "
                         "информации.\n");

    const ShellRun missing = Run({"-o", File("out.wav"), File("missing.wav")}, russian);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.starts_with("brindle-join: Не удаётся открыть файл «" +
                                        File("missing.wav") + "»."))
        << missing.err;
    const ShellRun missingInEnglish = Run({"-o", File("out.wav"), File("missing.wav")}, english);
    EXPECT_TRUE(missingInEnglish.err.starts_with("brindle-join: Cannot open file \"" +
                                                 File("missing.wav") + "\"."))
        << missingInEnglish.err;
}

// Ctrl+C while the join still checks its sources (each opening made slow), or while
// the first source's first two seconds are copied (a slow disk): the file at the output's name
// stays byte for byte, nothing else is left, every source stays, and the join ends at once.
TEST_F(BrindleJoinTest, ACancelBeforeTheFirstAudioChangesNothing) {
    const Bytes old = WriteWav(File("joined.wav"), {}, 5 * B, 9);
    std::vector<std::string> inputs;
    for (int i = 0; i < 300; ++i) {
        inputs.push_back(File("s" + std::to_string(i) + ".wav"));
        WriteWav(inputs.back(), {}, i == 0 ? 3 * B : 4 * 1024, static_cast<uint32_t>(i));
    }
    struct Moment {
        const char* name;
        bool checking;
    };
    for (const Moment moment : {Moment{"checking", true}, Moment{"copying", false}}) {
        SCOPED_TRACE(moment.name);
        std::vector<std::string> args{"-q", "--all-formats", "--delete-sources", "-o",
                                      File("joined.wav")};
        args.insert(args.end(), inputs.begin(), inputs.end());
        pid_t join = -1;
        if (moment.checking) {
            // 10 ms more for every opening of a source: seconds of checks.
            join = Spawn(args, File("stderr"),
                         {std::string("LD_PRELOAD=") + BRINDLE_SLOW_COPY,
                          SanitizerOptionsForPreload(), "BRINDLE_SLOW_OPEN_MS=10"});
            ASSERT_GT(join, 0);
            // The checks are under way once a source past the first ten is open.
            const std::set<std::string> later(inputs.begin() + 10, inputs.end());
            const auto opening = [&] {
                std::error_code error;
                for (const auto& fd :
                     fs::directory_iterator("/proc/" + std::to_string(join) + "/fd", error)) {
                    const fs::path target = fs::read_symlink(fd.path(), error);
                    if (!error && later.contains(target.string()))
                        return true;
                }
                return false;
            };
            ASSERT_TRUE(PollUntil(opening)) << "the checks did not start";
        } else {
            join = Spawn(args, File("stderr"),
                         {std::string("LD_PRELOAD=") + BRINDLE_SLOW_COPY,
                          SanitizerOptionsForPreload(), "BRINDLE_SLOW_COPY_RATE=100000"});
            ASSERT_GT(join, 0);
            // The first source's audio is coming in under the hidden name.
            ASSERT_TRUE(WaitForSize([&] { return TempOutput(dir.Path().string()); }, 44));
        }
        const auto requested = std::chrono::steady_clock::now();
        kill(join, SIGINT);
        const int code = ExitCodeOf(join);
        const auto took = std::chrono::steady_clock::now() - requested;
        EXPECT_EQ(code, 1);
        EXPECT_NE(FileText(File("stderr")).find("brindle-join: Copying Cancelled\n"),
                  std::string::npos)
            << FileText(File("stderr"));
        // The target is 100 ms; the bound leaves room for strace and a busy machine.
        EXPECT_LT(took, std::chrono::milliseconds(400))
            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
        EXPECT_EQ(ReadFileBytes(File("joined.wav")), MakeWav({}, old));
        EXPECT_EQ(HiddenNames(dir.Path().string()), std::vector<std::string>());
        for (const std::string& input : inputs)
            EXPECT_TRUE(fs::exists(input)) << input;
    }
}

// Sizes that run past the end of the file, as programs writing to a pipe and recorders that
// were killed leave them: the track is the whole frames the file holds, in both modes, and the
// user is told once. Deleting keeps such a file.
TEST_F(BrindleJoinTest, ADeclaredSizePastTheEndJoinsWhatTheFileHolds) {
    struct Placeholder {
        const char* maker;
        uint32_t riffSize;
        uint32_t dataSize;
    };
    const Placeholder placeholders[] = {
        {"sox to a pipe", 0x7FFFF024, 0x7FFFF000},
        {"ffmpeg to a pipe", 0xFFFFFFFF, 0xFFFFFFFF},
        {"arecord killed", 0x80000024, 0x80000000},
        {"a copy coming in", 36 + 10 * B, 10 * B},
    };
    const Bytes held = PatternAudio(B / 2 + 3, 5); // half a second and part of a frame
    const Bytes whole(held.begin(), held.end() - 3);
    for (const Placeholder& p : placeholders) {
        for (const bool allFormats : {false, true}) {
            SCOPED_TRACE(std::string(p.maker) + (allFormats ? ", every format" : ""));
            Bytes file = MakeWav({}, held);
            for (int i = 0; i < 4; ++i) {
                file[4 + i] = static_cast<uint8_t>(p.riffSize >> (8 * i));
                file[40 + i] = static_cast<uint8_t>(p.dataSize >> (8 * i));
            }
            WriteFileBytes(File("cut.wav"), file);
            const Bytes other = WriteWav(File("other.wav"), {}, B, 6);
            std::vector<std::string> args{"-q",
                                          "--delete-sources",
                                          "-o",
                                          File("out.wav"),
                                          File("cut.wav"),
                                          File("other.wav")};
            if (allFormats)
                args.insert(args.begin(), "--all-formats");
            const ShellRun run = Run(args);
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.err,
                      File("cut.wav") +
                          " was not deleted: it holds less audio than its header declares.\n" +
                          File("cut.wav") +
                          " is shorter than its header says: the audio it holds was joined.\n");
            EXPECT_EQ(ReadFileBytes(File("cut.wav")), file);
            EXPECT_FALSE(fs::exists(File("other.wav")));
            const Bytes out = ReadFileBytes(File("out.wav"));
            MemorySource bytes(out);
            const WaveInfo info = ReadWave(bytes, FormatPolicy::EveryFormat());
            ASSERT_TRUE(info.Accepted());
            EXPECT_FALSE(info.CutShort);
            Bytes expected = whole;
            expected.insert(expected.end(), other.begin(), other.end());
            ASSERT_EQ(info.DataBytes, expected.size());
            EXPECT_EQ(
                Bytes(out.begin() + static_cast<std::ptrdiff_t>(info.DataOffset),
                      out.begin() + static_cast<std::ptrdiff_t>(info.DataOffset + info.DataBytes)),
                expected);
        }
    }
}

// The same with the files sox and ffmpeg write to a pipe themselves.
TEST_F(BrindleJoinTest, FilesWrittenToAPipeBySoxAndFfmpegJoinWhatTheyHold) {
    const std::vector<std::pair<std::string, std::string>> makers = {
        {"sox", "sox -n -r 44100 -c 2 -b 16 -t wav - synth 0.5 sine 440 | cat >"},
        {"ffmpeg", "ffmpeg -loglevel error -f lavfi -i sine=d=0.5 -ac 2 -f wav - | cat >"}};
    for (const auto& [tool, command] : makers) {
        SCOPED_TRACE(tool);
        if (!Installed(tool))
            continue;
        ASSERT_EQ(std::system((command + Quoted(File("pipe.wav"))).c_str()), 0);
        const Bytes file = ReadFileBytes(File("pipe.wav"));
        const ShellRun run = Run({"-q", "-o", File("out.wav"), File("pipe.wav")});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err,
                  File("pipe.wav") +
                      " is shorter than its header says: the audio it holds was joined.\n");
        MemorySource source(file);
        const WaveInfo info = ReadWave(source);
        ASSERT_TRUE(info.Accepted());
        EXPECT_EQ(info.DataBytes, 22'050u * 4); // half a second of stereo
        EXPECT_EQ(ReadFileBytes(File("out.wav")),
                  MakeWav({}, Bytes(file.end() - 22'050 * 4, file.end())));
    }
}

// A source in a folder the user may not change is joined and kept: the join names it with the
// system's reason and ends with status 1, the other sources deleted.
TEST_F(BrindleJoinTest, ASourceThatCannotBeDeletedIsNamedAndFailsTheRun) {
    // Root may delete in any folder: the join then runs as nobody.
    const std::string as =
        ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
    if (::geteuid() == 0 && !Installed("setpriv"))
        GTEST_SKIP() << "setpriv is not installed";
    fs::permissions(dir.Path(), fs::perms::all);
    fs::create_directory(File("kept"));
    const Bytes a = WriteWav(File("kept/a.wav"), {}, B, 1);
    const Bytes b = WriteWav(File("b.wav"), {}, B, 2);
    fs::permissions(File("kept"), fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(File("b.wav"), fs::perms::all);
    const ShellRun run = Run(
        {"-q", "--delete-sources", "-o", File("out.wav"), File("kept/a.wav"), File("b.wav")}, as);
    fs::permissions(File("kept"), fs::perms::all);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, File("kept/a.wav") + " could not be deleted: Permission denied.\n");
    EXPECT_EQ(ReadFileBytes(File("kept/a.wav")), MakeWav({}, a));
    EXPECT_FALSE(fs::exists(File("b.wav")));
    Bytes both = a;
    both.insert(both.end(), b.begin(), b.end());
    EXPECT_EQ(ReadFileBytes(File("out.wav")), MakeWav({}, both));
}

// A CUE sheet that cannot be put in place once the file is joined (the disk fails the rename)
// is an error that says the joined file is whole; no sheet and no temporary file are left.
TEST_F(BrindleJoinTest, ACueSheetThatFailsAfterTheJoinSaysTheFileIsComplete) {
    if (!Installed("strace"))
        GTEST_SKIP() << "strace is not installed";
    const Bytes a = WriteWav(File("a.wav"), {}, B, 1);
    const ShellRun run =
        Run({"-q", "--cue-sheet", File("book.cue"), "-o", File("book.wav"), File("a.wav")},
            // The joined file takes its name first, the sheet second. A sanitized build's leak
            // check cannot run under a tracer.
            "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "
            "strace -f -o /dev/null -e trace=rename -e inject=rename:error=EIO:when=2");
    if (run.err.find("strace:") != std::string::npos)
        GTEST_SKIP() << "strace cannot trace here: " << run.err;
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "brindle-join: Cannot write file \"" + File("book.cue") +
                           "\". Input/output error\nThe joined file " + File("book.wav") +
                           " is complete.\n");
    EXPECT_EQ(ReadFileBytes(File("book.wav")), MakeWav({}, a));
    EXPECT_EQ(HiddenNames(dir.Path().string()), std::vector<std::string>());
    EXPECT_FALSE(fs::exists(File("book.cue")));
}

// Deleting a source that has another name (a hard link) frees none of its room, so the join
// does not count on it: on a disk with room for one source more, such a join is refused before
// anything is written; once the other name is gone, the same join runs.
TEST_F(BrindleJoinTest, ASourceWithAnotherNameGivesNoRoomBack) {
    const std::string small = File("small");
    if (!MountSmallDisk(small, "8m"))
        GTEST_SKIP() << "cannot mount a small file system here (no mount or user namespace)";
    const std::string s1 = small + "/s1.wav", s2 = small + "/s2.wav", out = small + "/out.wav";
    const Bytes a = WriteWav(s1, {}, 2'000'000, 1);
    const Bytes b = WriteWav(s2, {}, 2'000'000, 2);
    fs::create_hard_link(s1, small + "/s1 again.wav");
    const std::vector<std::string> args{"-q", "--delete-sources", "-o", out, s1, s2};

    ShellRun run = Run(args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "brindle-join: There is not enough free disk space to save the file.\n");
    EXPECT_EQ(ReadFileBytes(s1), MakeWav({}, a));
    EXPECT_EQ(ReadFileBytes(s2), MakeWav({}, b));
    EXPECT_FALSE(fs::exists(out));

    fs::remove(small + "/s1 again.wav");
    run = Run(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(fs::exists(s1));
    EXPECT_FALSE(fs::exists(s2));
    Bytes both = a;
    both.insert(both.end(), b.begin(), b.end());
    EXPECT_EQ(ReadFileBytes(out), MakeWav({}, both));
    ::umount(small.c_str());
}

// The body of the first chunk named id before the audio of a WAV file, or nothing.
std::optional<Bytes> HeadChunk(const Bytes& file, const std::string& id) {
    for (size_t at = 12; at + 8 <= file.size();) {
        const std::string found(file.begin() + static_cast<std::ptrdiff_t>(at),
                                file.begin() + static_cast<std::ptrdiff_t>(at + 4));
        const uint32_t size = uint32_t{file[at + 4]} | uint32_t{file[at + 5]} << 8 |
                              uint32_t{file[at + 6]} << 16 | uint32_t{file[at + 7]} << 24;
        if (found == "data")
            return std::nullopt;
        if (found == id)
            return Bytes(file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                         file.begin() + static_cast<std::ptrdiff_t>(at + 8 + size));
        at += 8 + size + size % 2;
    }
    return std::nullopt;
}

// One set of rules in both modes: a file the plain mode refuses but every format takes says what
// it is and how to join it; with every format, another number of valid bits is another format,
// float output carries its length in a fact chunk, and a bext chunk after the first source's
// audio is carried.
TEST_F(BrindleJoinTest, EveryFormatFollowsTheSameRules) {
    const auto wave = [&](const std::string& name, const std::vector<Bytes>& chunks) {
        WriteFileBytes(File(name), RiffWave(chunks));
        return File(name);
    };
    const Bytes audio = PatternAudio(6 * 100, 3);
    const std::string ext16 =
        wave("ext16.wav", {ExtensibleFmtChunk(1, 2, 16, 44100, 3, 16), RiffChunk("data", audio)});
    ShellRun run = Run({"-q", "-o", File("out.wav"), ext16});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "brindle-join: " + ext16 +
                           ": WAV file is in the extensible format. It should be in the plain PCM "
                           "format.\nIt is a 16-bit WAV file. Use --all-formats to join such a "
                           "file.\n");
    run = Run({"-q", "--all-formats", "-o", File("out.wav"), ext16});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(HeadChunk(ReadFileBytes(File("out.wav")), "fact"),
              std::optional<Bytes>({150, 0, 0, 0}))
        << "an extensible file's length in frames";

    const std::string valid24 =
        wave("valid24.wav", {ExtensibleFmtChunk(1, 2, 24, 48000, 3, 24), RiffChunk("data", audio)});
    const std::string valid20 =
        wave("valid20.wav", {ExtensibleFmtChunk(1, 2, 24, 48000, 3, 20), RiffChunk("data", audio)});
    run = Run({"-q", "--all-formats", "-o", File("out.wav"), valid24, valid20});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "brindle-join: valid20.wav has 20 valid bits in each sample. It should "
                       "have 24 like the other files.\n");

    const Bytes bext(602, 'b');
    const std::string late = wave("late.wav", {FmtChunk({.bits = 24, .sampleRate = 48000}),
                                               RiffChunk("data", audio), RiffChunk("bext", bext)});
    run = Run({"-q", "--all-formats", "-o", File("out.wav"), late, valid24});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(HeadChunk(ReadFileBytes(File("out.wav")), "bext"), std::optional<Bytes>(bext));

    if (!Installed("sox"))
        GTEST_SKIP() << "sox makes the float files";
    const ShellRun made = Bash("sox -n -e floating-point -b 32 -r 8000 -c 1 f1.wav synth 0.5 sine "
                               "440 && sox -n -e floating-point -b 32 -r 8000 -c 1 f2.wav synth "
                               "0.25 sine 220");
    ASSERT_EQ(made.exitCode, 0) << made.err;
    run = Run({"-q", "--all-formats", "-o", File("out.wav"), File("f1.wav"), File("f2.wav")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(HeadChunk(ReadFileBytes(File("out.wav")), "fact"),
              std::optional<Bytes>({0x70, 0x17, 0, 0})) // 6,000 frames
        << "float audio's length in frames";
}

// What a tagger or a recorder puts after the audio of a recording whose header was never
// finished (sox to a pipe; ffmpeg's file with its data size left at 0) is not joined as audio,
// and such a source is never deleted. A finished file followed by bytes that are no chunk keeps
// its declared length.
TEST_F(BrindleJoinTest, OnlyTheAudioOfAnUnfinishedRecordingIsJoined) {
    using namespace std::string_literals;
    if (!Installed("sox") || !Installed("ffmpeg"))
        GTEST_SKIP() << "sox and ffmpeg make the recordings";
    const ShellRun made =
        Bash("sox -n -r 44100 -c 2 -b 16 -t wav - synth 0.5 sine 440 2>/dev/null | cat > piped.wav "
             "&& ffmpeg -loglevel error -f lavfi -i sine=d=0.5 -ac 2 -metadata title=Take "
             "finished.wav");
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const Bytes piped = ReadFileBytes(File("piped.wav"));
    const Bytes finished = ReadFileBytes(File("finished.wav"));
    MemorySource finishedBytes(finished);
    const WaveInfo finishedInfo = ReadWave(finishedBytes);
    ASSERT_TRUE(finishedInfo.Accepted());
    const auto audioOf = [](const Bytes& file, uint64_t start, uint64_t bytes) {
        return Bytes(file.begin() + static_cast<std::ptrdiff_t>(start),
                     file.begin() + static_cast<std::ptrdiff_t>(start + bytes));
    };
    const Bytes pipedAudio = audioOf(piped, 44, piped.size() - 44);
    ASSERT_EQ(pipedAudio.size(), 22'050u * 4);
    const Bytes finishedAudio = audioOf(finished, finishedInfo.DataOffset, finishedInfo.DataBytes);
    // ffmpeg's file as a recorder that lost power leaves it: data size 0, RIFF size of the
    // chunks before the audio.
    Bytes unfinished = finished;
    for (int i = 0; i < 4; ++i) {
        unfinished[4 + i] = static_cast<uint8_t>((finishedInfo.DataOffset - 8) >> (8 * i));
        unfinished[finishedInfo.DataOffset - 4 + i] = 0;
    }

    const auto text = [](const std::string& s) {
        return Bytes(s.begin(), s.end());
    };
    Bytes id3v2 = text("ID3"s);
    for (const uint8_t b : {3, 0, 0, 0, 0, 0, 20})
        id3v2.push_back(b);
    const Bytes frames = text("TIT2\0\0\0\x05\0\0\x03Take"s);
    id3v2.insert(id3v2.end(), frames.begin(), frames.end());
    id3v2.resize(10 + 20, 0);
    Bytes id3v1 = text("TAGTake"s);
    id3v1.resize(128, 0);
    const auto join = [](std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const Bytes& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const Bytes list = RiffChunk("LIST", text("INFOINAM\x05\0\0\0Take\0"s)); // odd, padded
    Bytes cutList = RiffChunk("LIST", text("INFOINAM\x40\0\0\0Tak"s), 200);
    cutList.pop_back(); // the pad byte

    const std::string shorter =
        File("take.wav") + " is shorter than its header says: the audio it holds was joined.\n";
    const std::string keptShorter =
        File("take.wav") + " was not deleted: it holds less audio than its header declares.\n";
    const std::string keptMore =
        File("take.wav") + " was not deleted: it holds more audio than its header declares.\n";
    const std::string recovered =
        File("take.wav") +
        " was not finished by its recorder: its audio is read to the end of the file.\n";
    struct Case {
        const char* what;
        Bytes file;
        Bytes audio;
        bool allFormats;
        std::string messages;
    };
    const Case cases[] = {
        {"a LIST chunk after sox's piped audio", join({piped, list}), pipedAudio, false,
         keptShorter + shorter},
        {"an id3 chunk", join({piped, RiffChunk("id3 ", id3v2)}), pipedAudio, true,
         keptShorter + shorter},
        {"an ID3v2 and an ID3v1 tag", join({piped, id3v2, id3v1}), pipedAudio, false,
         keptShorter + shorter},
        {"a LIST chunk cut by the end", join({piped, cutList}), pipedAudio, true,
         keptShorter + shorter},
        {"an unfinished recording, then a LIST chunk", join({unfinished, list}), finishedAudio,
         true, recovered + keptMore},
        {"an unfinished recording, then an ID3v1 tag", join({unfinished, id3v1}), finishedAudio,
         true, recovered + keptMore},
        {"a finished file, then bytes that are no chunk", join({finished, text("\x01\x02\x03"s)}),
         finishedAudio, true, keptMore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(File("take.wav"), c.file);
        const Bytes other = WriteWav(File("other.wav"), {}, B / 10, 6);
        std::vector<std::string> args{
            "-q", "--delete-sources", "-o", File("out.wav"), File("take.wav"), File("other.wav")};
        if (c.allFormats)
            args.insert(args.begin(), "--all-formats");
        const ShellRun run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, c.messages);
        EXPECT_EQ(ReadFileBytes(File("take.wav")), c.file) << "kept as it was";
        const Bytes out = ReadFileBytes(File("out.wav"));
        MemorySource outBytes(out);
        const WaveInfo info = ReadWave(outBytes, FormatPolicy::EveryFormat());
        ASSERT_TRUE(info.Accepted());
        EXPECT_EQ(audioOf(out, info.DataOffset, info.DataBytes), join({c.audio, other}));
    }
}

// Every number of a format is checked, in both modes, before anything is written: no header can
// make the join write more than its audio.
TEST_F(BrindleJoinTest, EveryNumberInTheHeaderIsChecked) {
    struct Case {
        const char* what;
        WavSpec spec;
        const char* message; // after "brindle-join: "
        bool allFormatsTakesIt = false;
    };
    const Case cases[] = {
        {"a byte rate of 0xFFFFFFF0",
         {.bytesPerSec = 0xFFFFFFF0},
         "bad.wav has a wrong byte rate in its header."},
        {"a block align of 2 for stereo",
         {.bytesPerSec = 88'200, .blockAlign = 2},
         "BAD: WAV file has a block alignment of 2 bytes. It should be 4 bytes for 2 channels "
         "of "
         "16-bit samples."},
        {"no channels",
         {.channels = 0, .bytesPerSec = 1, .blockAlign = 2},
         "BAD: WAV file has 0 channels. It should have 1 to 32 channels."},
        {"no sample rate",
         {.sampleRate = 0},
         "BAD: WAV file has a sample rate of 0 Hz. It should be 1 to 3072000 Hz."},
        {"a rate of 1 GHz",
         {.sampleRate = 1'000'000'000},
         "BAD: WAV file has a sample rate of 1000000000 Hz. It should be 1 to 3072000 Hz."},
        {"6 channels",
         {.channels = 6},
         "BAD: WAV file has 6 channels. It should be Mono or Stereo.",
         true},
    };
    WriteWav(File("first.wav"), {}, B, 1);
    for (const Case& c : cases) {
        for (const bool allFormats : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (allFormats ? ", every format" : ""));
            WriteWav(File("bad.wav"), c.spec, 4 * 6 * 100, 2);
            std::vector<std::string> args{
                "-q", "--gap", "1", "-o", File("out.wav"), File("first.wav"), File("bad.wav")};
            if (allFormats)
                args.insert(args.begin(), "--all-formats");
            const ShellRun run = Run(args);
            if (allFormats && c.allFormatsTakesIt) {
                EXPECT_NE(run.err.find("6 channels. It should have 2 like the other files."),
                          std::string::npos)
                    << run.err;
            } else {
                std::string message = c.message;
                if (message.starts_with("BAD: "))
                    message.replace(0, 3, File("bad.wav"));
                EXPECT_EQ(run.exitCode, 1);
                EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1),
                          "brindle-join: " + message + "\n");
                // The hint names --all-formats only where it takes the file.
                EXPECT_EQ(run.err.find("--all-formats") != std::string::npos,
                          c.allFormatsTakesIt && !allFormats)
                    << run.err;
            }
            EXPECT_FALSE(fs::exists(File("out.wav")));
        }
    }
}

// The output taken away during a join that deletes its sources: no further source is deleted,
// the join ends with an error naming the output, and the file the join wrote is mended where it
// now is (a file put at the output's name is left as it is).
TEST_F(BrindleJoinTest, DeletingStopsWhenTheOutputIsGone) {
    enum class Act { RenamedAway, Deleted, Replaced, FolderRenamed };
    struct Case {
        const char* what;
        Act act;
    };
    const Case cases[] = {{"renamed away", Act::RenamedAway},
                          {"deleted", Act::Deleted},
                          {"replaced", Act::Replaced},
                          {"its folder renamed", Act::FolderRenamed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(File("o"));
        fs::remove_all(File("o2"));
        fs::create_directory(File("o"));
        const std::string output = File("o/out.wav");
        const Bytes first = WriteWav(File("a.wav"), {}, B, 1);
        WriteWav(File("b.wav"), {}, 20 * B, 2); // 3.5 MB: seconds on the slow disk
        WriteWav(File("c.wav"), {}, B, 3);
        const pid_t pid = Spawn(
            {"-q", "--delete-sources", "-o", output, File("a.wav"), File("b.wav"), File("c.wav")},
            File("stderr"),
            {std::string("LD_PRELOAD=") + BRINDLE_SLOW_COPY, SanitizerOptionsForPreload(),
             "BRINDLE_SLOW_COPY_RATE=1000000"});
        ASSERT_GT(pid, 0);
        // The first source is joined and deleted; the second is being copied.
        for (int i = 0; i < 20'000 && fs::exists(File("a.wav")); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(fs::exists(File("a.wav")));
        const Bytes intruder = MakeWav({}, PatternAudio(400, 7));
        std::string joinedFile; // where the join's own file is now
        switch (c.act) {
        case Act::RenamedAway:
            fs::rename(output, File("o/moved.wav"));
            joinedFile = File("o/moved.wav");
            break;
        case Act::Deleted:
            fs::remove(output);
            break;
        case Act::Replaced:
            WriteFileBytes(File("o/new.wav"), intruder);
            fs::rename(File("o/new.wav"), output);
            break;
        case Act::FolderRenamed:
            fs::rename(File("o"), File("o2"));
            joinedFile = File("o2/out.wav");
            break;
        }
        EXPECT_EQ(ExitCodeOf(pid), 1);
        EXPECT_EQ(FileText(File("stderr")),
                  "brindle-join: " + output +
                      " was moved, replaced or deleted while it was being joined: no further "
                      "source was deleted.\n");
        EXPECT_TRUE(fs::exists(File("b.wav")));
        EXPECT_TRUE(fs::exists(File("c.wav")));
        if (c.act == Act::Replaced) {
            EXPECT_EQ(ReadFileBytes(output), intruder);
        }
        if (!joinedFile.empty()) {
            // A valid WAV file of the first source and the second one's whole steps.
            const Bytes out = ReadFileBytes(joinedFile);
            ASSERT_GE(out.size(), 44 + first.size());
            EXPECT_EQ(out, MakeWav({}, Bytes(out.begin() + 44, out.end())));
            EXPECT_EQ(Bytes(out.begin() + 44, out.begin() + 44 + first.size()), first);
            EXPECT_EQ((out.size() - 44 - first.size()) % (2 * B), 0u);
        }
    }
}

// A source's own markers cannot make the output larger than what they are: cue points sharing
// one id are carried as one, and a source with countless points has its first 1000 carried,
// with a note, at once.
TEST_F(BrindleJoinTest, SourceMarkersStayInProportionToTheSource) {
    struct Case {
        const char* what;
        uint32_t points;
        bool sameId;
        size_t carried;
    };
    const Case cases[] = {{"2,000 points of one id", 2'000, true, 1},
                          {"200,000 points", 200'000, false, 1'000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes cue;
        PutU32(cue, c.points);
        Bytes adtl;
        PutId(adtl, "adtl");
        for (uint32_t i = 0; i < c.points; ++i) {
            const uint32_t id = c.sameId ? 1 : i + 1;
            PutU32(cue, id);
            PutU32(cue, i); // position
            PutId(cue, "data");
            PutU32(cue, 0);
            PutU32(cue, 0);
            PutU32(cue, i); // sample offset
            Bytes label;
            PutU32(label, id);
            for (const char ch : {'a', 'b', 'c', '\0'})
                label.push_back(static_cast<uint8_t>(ch));
            const Bytes entry = RiffChunk("labl", label);
            adtl.insert(adtl.end(), entry.begin(), entry.end());
        }
        const Bytes source =
            RiffWave({FmtChunk({}), RiffChunk("data", PatternAudio(60 * 4 * 1024, 1)),
                      RiffChunk("cue ", cue), RiffChunk("LIST", adtl)});
        WriteFileBytes(File("marked.wav"), source);
        const auto began = std::chrono::steady_clock::now();
        const ShellRun run =
            Run({"-q", "--all-formats", "-o", File("out.wav"), File("marked.wav")});
        const auto took = std::chrono::steady_clock::now() - began;
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_LT(took, std::chrono::seconds(5));
        const uintmax_t size = fs::file_size(File("out.wav"));
        EXPECT_LT(size, source.size()) << "the output holds no more than the source";
        const std::string capped = File("marked.wav") +
                                   " has more than 1000 markers: only the first 1000 were "
                                   "carried.\n";
        EXPECT_EQ(run.err, c.carried == 1000 ? capped : "");
        // Each carried point is one cue point of 24 bytes and one label entry.
        const Bytes out = ReadFileBytes(File("out.wav"));
        const std::string text(out.begin(), out.end());
        const size_t at = text.find("cue ");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(out[at + 8] | out[at + 9] << 8 | out[at + 10] << 16, static_cast<int>(c.carried));
    }
}
