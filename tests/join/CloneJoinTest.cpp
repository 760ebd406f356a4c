// Joins on file systems that share blocks between files (XFS with reflink, btrfs), each made in
// an image and mounted through a loop device: brindle-join clones the whole blocks of the audio
// and copies only the edges, the joined audio is byte for byte the sources', and a join cancelled
// or failing in the middle of its clones keeps what every join promises. brindle-split's pieces
// share the blocks of the file they come from the same way.

#include "LoopFileSystem.h"
#include "MarkerReader.h"
#include "RiffFiles.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t B = 176'400; // bytes per second of 16-bit stereo at 44.1 kHz
constexpr uint32_t MiB = 1 << 20;

Bytes Join(const Bytes& a, const Bytes& b) {
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// Where the audio of a file starts: after its data chunk's header.
uint64_t AudioStartOf(const Bytes& file) {
    for (size_t at = 12; at + 8 <= file.size();) {
        const uint32_t size = marker_reader::U32(file, at + 4);
        if (std::string(file.begin() + static_cast<long>(at),
                        file.begin() + static_cast<long>(at) + 4) == "data")
            return at + 8;
        at += 8 + size + size % 2;
    }
    return 0;
}

// Runs brindle-join (through the slow-disk shim when `environment` sets it up) and returns what
// it did.
ShellRun RunJoin(const std::string& folder, const std::vector<std::string>& args,
                 const std::string& environment = "") {
    std::string command = environment + " " + Quoted(BRINDLE_JOIN_PATH);
    for (const std::string& arg : args)
        command += " " + Quoted(arg);
    return RunShell(command, folder);
}

std::string SlowDiskEnvironment(const std::string& rate, const std::string& more = "") {
    return "LD_PRELOAD=" + Quoted(BRINDLE_SLOW_COPY) + " " + SanitizerOptionsForPreload() +
           " BRINDLE_SLOW_COPY_RATE=" + rate + " " + more;
}

class CloneJoinTest : public ::testing::Test {
protected:
    // Mounts a file system of each type, or skips the test with the reason.
    void Mount(const std::vector<std::string>& types, uint32_t blockBytes = 0) {
        for (const std::string& type : types) {
            mounts.push_back(std::make_unique<LoopFileSystem>(dir.Path(), type, blockBytes));
            if (!mounts.back()->SkipReason().empty())
                GTEST_SKIP() << mounts.back()->SkipReason();
        }
    }

    TempDir dir;
    std::vector<std::unique_ptr<LoopFileSystem>> mounts;
};

TEST_F(CloneJoinTest, WholeBlocksAreSharedWithTheSourcesAndTheAudioIsTheSame) {
    Mount({"xfs", "btrfs"});
    if (HasFatalFailure() || IsSkipped())
        return;
    const LoopFileSystem& xfs = *mounts[0];
    const LoopFileSystem& btrfs = *mounts[1];
    // A recorder's take with a bext chunk puts its audio at byte 654 rather than 44.
    const Bytes bext(602, 'b');
    struct Case {
        const char* name;
        const LoopFileSystem* sources;
        const LoopFileSystem* output;
        bool allFormats;
        bool firstHasBext;
        // Bytes of the joined audio that must be shared: all but the edges of the sources named.
        bool firstShared, secondShared;
    } cases[] = {
        // The 44-byte header: every source whose audio lies as in the output is cloned.
        {"xfs", &xfs, &xfs, false, false, true, true},
        {"btrfs", &btrfs, &btrfs, false, false, true, true},
        // Every format: the header grows, a JUNK chunk puts the first source's audio back at its
        // place within a block; the second then lies elsewhere and is copied.
        {"xfs, every format", &xfs, &xfs, true, true, true, false},
        {"btrfs, every format", &btrfs, &btrfs, true, true, true, false},
        // Another file system: nothing can be shared, everything is copied.
        {"xfs to btrfs", &xfs, &btrfs, false, false, false, false},
    };
    const Bytes a = PatternAudio(8 * MiB, 1);
    const Bytes b = PatternAudio(4 * MiB, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string aName = c.sources->File("a.wav");
        const std::string bName = c.sources->File("b.wav");
        const std::string out = c.output->File("out.wav");
        const Bytes aFile =
            c.firstHasBext ? RiffWave({FmtChunk({}), RiffChunk("bext", bext), RiffChunk("data", a)})
                           : MakeWav({}, a);
        WriteFileBytes(aName, aFile);
        WriteFileBytes(bName, MakeWav({}, b));
        std::vector<std::string> args{"-q", "-o", out, aName, bName};
        if (c.allFormats)
            args.insert(args.begin(), "--all-formats");
        const ShellRun run = RunJoin(dir.Path().string(), args);
        ASSERT_EQ(run.exitCode, 0) << run.err;

        const Bytes joined = ReadFileBytes(out);
        EXPECT_EQ(marker_reader::Read(joined).audio, Join(a, b));
        const uint64_t start = AudioStartOf(joined);
        EXPECT_EQ(start % 4096, AudioStartOf(aFile) % 4096)
            << "the audio lies within its blocks as in the first source";
        const int64_t firstShared = SharedBytes(out, start, start + a.size());
        const int64_t secondShared =
            SharedBytes(out, start + a.size(), start + a.size() + b.size());
        // The edges: the first 8 KB (read with the header) and a block at each end.
        constexpr int64_t Edges = 16 << 10;
        if (c.firstShared)
            EXPECT_GE(firstShared, static_cast<int64_t>(a.size()) - Edges);
        else
            EXPECT_EQ(firstShared, 0);
        if (c.secondShared)
            EXPECT_GE(secondShared, static_cast<int64_t>(b.size()) - Edges);
        else
            EXPECT_EQ(secondShared, 0);
        fs::remove(out);
    }
}

// Ctrl+C while the blocks are being cloned (slowly: each clone takes as long as copying its bytes
// at 16 MB/s): the output is a valid WAV file of whole two-second stretches of the sources'
// audio, still sharing what was cloned, and no source that was not wholly joined is deleted.
TEST_F(CloneJoinTest, CtrlCWhileCloningLeavesAValidFileAndKeepsTheSources) {
    Mount({"xfs", "btrfs"});
    if (HasFatalFailure() || IsSkipped())
        return;
    const Bytes a = PatternAudio(24 * MiB, 3);
    const Bytes b = PatternAudio(8 * MiB, 4);
    for (const auto& mount : mounts) {
        const std::string out = mount->File("cancelled.wav");
        WriteFileBytes(mount->File("a.wav"), MakeWav({}, a));
        WriteFileBytes(mount->File("b.wav"), MakeWav({}, b));
        const std::string errors = dir.File("stderr");
        const int pid = SpawnProgram(
            BRINDLE_JOIN_PATH,
            {"-q", "--delete-sources", "-o", out, mount->File("a.wav"), mount->File("b.wav")},
            errors,
            {"LD_PRELOAD=" + std::string(BRINDLE_SLOW_COPY), SanitizerOptionsForPreload(),
             "BRINDLE_SLOW_COPY_RATE=16000000"});
        ASSERT_GT(pid, 0);

        // Interrupted once a few seconds of audio are in, clones among them.
        const auto cloning = [&] {
            std::error_code error;
            const auto size = fs::file_size(out, error);
            return !error && size > 44 + 4 * B && SharedBytes(out, 44, size) > 0;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!cloning() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        kill(pid, SIGINT);
        EXPECT_EQ(ExitCodeOf(pid), 1);
        EXPECT_EQ(FileText(errors), "brindle-join: Copying Cancelled\n");

        const Bytes joined = ReadFileBytes(out);
        ASSERT_GT(joined.size(), 44u);
        const size_t copied = joined.size() - 44;
        EXPECT_LT(copied, a.size() + b.size()) << "the join was not cancelled";
        EXPECT_EQ(marker_reader::U32(joined, 40), copied) << "the header says what the file holds";
        EXPECT_EQ(marker_reader::U32(joined, 4), joined.size() - 8);
        const size_t intoSource = copied < a.size() ? copied : copied - a.size();
        EXPECT_EQ(intoSource % (2 * B), 0u) << "whole two-second stretches";
        EXPECT_TRUE(std::equal(joined.begin() + 44, joined.end(), Join(a, b).begin()));
        EXPECT_GT(SharedBytes(out, 44, joined.size()), 0);
        EXPECT_EQ(fs::exists(mount->File("a.wav")), copied < a.size());
        EXPECT_EQ(ReadFileBytes(mount->File("b.wav")), MakeWav({}, b));
    }
}

// A file system that starts refusing clones in the middle of a join (an I/O error from the third
// clone on): the rest is copied and the join ends as any other, its audio byte for byte. (The
// kernel's own copy may still share what it copies on block multiples.)
TEST_F(CloneJoinTest, ClonesFailingMidwayAreCopiedInstead) {
    Mount({"xfs"});
    if (HasFatalFailure() || IsSkipped())
        return;
    const LoopFileSystem& xfs = *mounts[0];
    const Bytes a = PatternAudio(8 * MiB, 5);
    WriteFileBytes(xfs.File("a.wav"), MakeWav({}, a));
    const std::string out = xfs.File("out.wav");
    const ShellRun run =
        RunJoin(dir.Path().string(), {"-q", "-o", out, xfs.File("a.wav"), xfs.File("a.wav")},
                SlowDiskEnvironment("1000000000000", "BRINDLE_CLONE_FAILS_FROM=3"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(out), MakeWav({}, Join(a, a)));
    EXPECT_GT(SharedBytes(out, 44, 44 + 2 * a.size()), 0) << "the clones before the failure stay";
}

// Pieces cut at frames that lie anywhere within a block (a source whose audio starts at byte
// 654, after a bext chunk): each piece's audio lies within its blocks as in the source, shares
// all of them but its edges with the source, and is the source's audio byte for byte.
TEST_F(CloneJoinTest, SplitPiecesShareTheBlocksOfTheirSource) {
    Mount({"xfs", "btrfs"});
    if (HasFatalFailure() || IsSkipped())
        return;
    const Bytes audio = PatternAudio(12 * MiB, 6);
    const Bytes file =
        RiffWave({FmtChunk({}), RiffChunk("bext", Bytes(602, 'b')), RiffChunk("data", audio)});
    const uint64_t sourceStart = AudioStartOf(file);
    const uint64_t cuts[] = {0, 1'000'001 * 4, 2'000'003 * 4, audio.size()};
    for (const auto& mount : mounts) {
        const std::string source = mount->File("take.wav");
        WriteFileBytes(source, file);
        const ShellRun run =
            RunShell(Quoted(BRINDLE_SPLIT_PATH) + " -q --at==1000001,=2000003 --name=p%n.wav -d " +
                         Quoted(mount->File("")) + " " + Quoted(source),
                     dir.Path().string());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("piece " + std::to_string(i + 1));
            const std::string piece = mount->File("p" + std::to_string(i + 1) + ".wav");
            const Bytes bytes = ReadFileBytes(piece);
            const uint64_t start = AudioStartOf(bytes);
            const uint64_t length = cuts[i + 1] - cuts[i];
            EXPECT_EQ(start % 4096, (sourceStart + cuts[i]) % 4096);
            EXPECT_EQ(marker_reader::Read(bytes).audio,
                      Bytes(audio.begin() + static_cast<long>(cuts[i]),
                            audio.begin() + static_cast<long>(cuts[i + 1])));
            // The edges: the first run, short and written with the header, and a block at each
            // end.
            EXPECT_GE(SharedBytes(piece, start, start + length),
                      static_cast<int64_t>(length) - (16 << 10));
        }
    }
}

// On a file system of 1 KiB blocks the pieces line up on its blocks, not on 4 KiB: their padding
// is less than one of its blocks (and a chunk's header), and they still share all but their
// edges.
TEST_F(CloneJoinTest, SplitPiecesLineUpOnTheBlocksOfTheirFileSystem) {
    constexpr uint32_t Block = 1024;
    Mount({"xfs"}, Block);
    if (HasFatalFailure() || IsSkipped())
        return;
    const Bytes audio = PatternAudio(4 * MiB, 7);
    const Bytes file =
        RiffWave({FmtChunk({}), RiffChunk("bext", Bytes(602, 'b')), RiffChunk("data", audio)});
    const uint64_t sourceStart = AudioStartOf(file);
    const LoopFileSystem& xfs = *mounts[0];
    WriteFileBytes(xfs.File("take.wav"), file);
    const ShellRun run =
        RunShell(Quoted(BRINDLE_SPLIT_PATH) + " -q --at==500001 --name=p%n.wav -d " +
                     Quoted(xfs.File("")) + " " + Quoted(xfs.File("take.wav")),
                 dir.Path().string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const uint64_t cuts[] = {0, 500'001 * 4, audio.size()};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("piece " + std::to_string(i + 1));
        const std::string piece = xfs.File("p" + std::to_string(i + 1) + ".wav");
        const Bytes bytes = ReadFileBytes(piece);
        const uint64_t start = AudioStartOf(bytes);
        EXPECT_EQ(start % Block, (sourceStart + cuts[i]) % Block);
        // The header without padding: RIFF, the JUNK kept for ds64, fmt, bext, the padding's own
        // chunk header and data's.
        constexpr uint64_t Head = 12 + 36 + 24 + 610 + 8 + 8;
        EXPECT_LT(start, Head + Block + 8) << "padded to a larger block than the file system's";
        EXPECT_GE(SharedBytes(piece, start, start + cuts[i + 1] - cuts[i]),
                  static_cast<int64_t>(cuts[i + 1] - cuts[i]) - (16 << 10));
    }
}

} // namespace
