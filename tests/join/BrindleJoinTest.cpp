// Runs the built brindle-join as a script would.

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t B = 176'400;

struct TRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string Contents(const std::string& name) {
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class BrindleJoinTest : public ::testing::Test {
protected:
    TRun Run(const std::vector<std::string>& args) {
        std::string command = Quoted(BRINDLE_JOIN_PATH);
        for (const std::string& arg : args)
            command += " " + Quoted(arg);
        command +=
            " >" + Quoted(dir.File("stdout")) + " 2>" + Quoted(dir.File("stderr")) + " </dev/null";
        const int status = std::system(command.c_str());
        TRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = Contents(dir.File("stdout"));
        run.err = Contents(dir.File("stderr"));
        return run;
    }
    std::string File(const std::string& name) const { return dir.File(name); }

    TempDir dir;
};

TEST_F(BrindleJoinTest, JoinsInArgumentOrderWithTheGap) {
    const Bytes a = WriteWav(File("a.wav"), {}, 10 * B, 1);
    const Bytes b = WriteWav(File("b.wav"), {}, 10 * B, 2);
    const Bytes c = WriteWav(File("c.wav"), {}, 10 * B, 3);
    const TRun run =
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
    const TRun run = Run({"--delete-sources", "--quiet", "-o", File("out.wav"), File("a.wav"),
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
    Bytes huge = MakeWav({}, PatternAudio(64));
    const uint32_t size = 2'147'483'604;
    for (int i = 0; i < 4; ++i) {
        huge[40 + i] = static_cast<uint8_t>(size >> (8 * i));
        huge[4 + i] = static_cast<uint8_t>(36 >> (8 * i)); // a RIFF size the reader accepts
    }
    WriteFileBytes(File("huge.wav"), huge);
    const std::vector<std::string> full(65, File("a.wav"));

    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"-o", File("out.wav"), File("a.wav"), File("none.wav")},
         "Cannot open file \"" + File("none.wav") + "\". No such file or directory"},
        {{"-o", File("out.wav"), File("a.wav"), File("mono.wav")},
         "mono.wav is a Mono WAV file. It should be Stereo like the other files."},
        {{"-o", File("out.wav"), File("8bit.wav")},
         "Wave file is 8-bit format. It should be 16-bit format."},
        {{"-o", File("a.wav"), File("a.wav")},
         "The output file cannot be one of the tracks being joined."},
        {{"-o", File("out.wav"), File("huge.wav")},
         "The total WAV file size cannot be larger than 2Gb."},
        // /proc never has room; the check comes before anything is created there.
        {{"-o", "/proc/brindle-out.wav", File("a.wav")},
         "There is not enough free disk space to save the file."},
        {{"-o", "/dev/full", File("a.wav")}, "Error writing file"},
        {{"-o", File("missing/out.wav"), File("a.wav")},
         "Cannot create file \"" + File("missing/out.wav") + "\". No such file or directory"},
    };
    for (const Case& c : cases) {
        const TRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.message;
        EXPECT_EQ(run.err, "brindle-join: " + c.message + "\n");
        EXPECT_FALSE(fs::exists(File("out.wav"))) << c.message;
    }
    std::vector<std::string> args{"-o", File("out.wav")};
    args.insert(args.end(), full.begin(), full.end());
    const TRun run = Run(args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "brindle-join: The track list is full: at most 64 tracks can be joined.\n");
    EXPECT_EQ(ReadFileBytes(File("a.wav")), MakeWav({}, PatternAudio(B, 1)));
}

TEST_F(BrindleJoinTest, CtrlCCancelsLikeTheCancelButton) {
    // One 26 MB source listed sixteen times: a join long enough to be interrupted.
    const Bytes audio = WriteWav(File("a.wav"), {}, 150 * B);
    std::vector<std::string> args{BRINDLE_JOIN_PATH, "--quiet", "-o", File("out.wav")};
    args.insert(args.end(), 16, File("a.wav"));
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, File("stderr").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // The output appears once Ctrl+C is caught; interrupt as soon as audio is being copied.
    std::error_code error;
    const auto copying = [&] {
        const auto size = fs::file_size(File("out.wav"), error);
        return !error && size > 44;
    };
    for (int i = 0; i < 5000 && !copying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    kill(pid, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(Contents(File("stderr")), "brindle-join: Copying Cancelled\n");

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

TEST_F(BrindleJoinTest, UsageErrorsExitWithTwoAndTheUsage) {
    WriteWav(File("a.wav"), {}, B);
    const std::vector<std::vector<std::string>> cases = {
        {},
        {File("a.wav")},
        {"-o", File("out.wav")},
        {"-o"},
        {"--gap", "11", "-o", File("out.wav"), File("a.wav")},
        {"--gap", "-1", "-o", File("out.wav"), File("a.wav")},
        {"--gap", "1.5", "-o", File("out.wav"), File("a.wav")},
        {"--loud", "-o", File("out.wav"), File("a.wav")},
    };
    for (const auto& args : cases) {
        const TRun run = Run(args);
        EXPECT_EQ(run.exitCode, 2) << args.size();
        EXPECT_EQ(run.err.rfind("brindle-join: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("Usage: brindle-join"), std::string::npos);
        EXPECT_FALSE(fs::exists(File("out.wav")));
    }
    const TRun help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: brindle-join [--gap SECONDS] [--delete-sources] [--quiet] "
                             "-o OUTPUT INPUT...\n",
                             0),
              0u);
    EXPECT_EQ(help.err, "");
}

} // namespace
