#include "join/JoinEngine.h"

#include "SlowDisk.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <functional>
#include <stop_token>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace testing_support;

namespace {

constexpr uint32_t B = 176'400; // 16-bit stereo at 44.1 kHz

// Records what the engine shows; OnStep plays the user acting at a progress step.
class RecordingProgress : public IJoinProgress {
public:
    void SetCaption(const std::string& caption) override { Captions.push_back(caption); }
    void SetRange(int32_t maximum) override { Maximums.push_back(maximum); }
    void SetPosition(int32_t position) override {
        Positions.push_back(position);
        if (OnStep)
            OnStep();
    }

    std::vector<std::string> Captions;
    std::vector<int32_t> Maximums;
    std::vector<int32_t> Positions;
    std::function<void()> OnStep;
};

uint32_t U32At(const Bytes& bytes, size_t offset) {
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

Bytes Slice(const Bytes& bytes, size_t offset, size_t length) {
    return Bytes(bytes.begin() + static_cast<long>(offset),
                 bytes.begin() + static_cast<long>(offset + length));
}

class JoinEngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine.SetStopToken(stop.get_token()); }

    TempDir dir;
    RecordingProgress progress;
    JoinEngine engine{progress};
    std::stop_source stop; // the user's cancel
};

TEST_F(JoinEngineTest, JoinsThreeTracksWithGapsBehindTheFirstTracksHeader) {
    std::vector<Bytes> audio;
    for (int i = 1; i <= 3; ++i)
        audio.push_back(WriteWav(dir.File("t" + std::to_string(i) + ".wav"), {}, 10 * B, i));
    const uint32_t total = 34 * B;

    engine.CreateOutFile(dir.File("out.wav"));
    engine.WriteHeader(dir.File("t1.wav"), total);
    for (int i = 1; i <= 3; ++i) {
        if (i > 1)
            engine.WriteSilence(2);
        engine.AppendFile(dir.File("t" + std::to_string(i) + ".wav"));
    }
    engine.CloseFile();
    EXPECT_FALSE(engine.HasOutFile());

    const Bytes out = ReadFileBytes(dir.File("out.wav"));
    ASSERT_EQ(out.size(), 44 + total);
    EXPECT_EQ(Slice(out, 0, 44), Slice(MakeWav({}, Bytes(total)), 0, 44));
    const Bytes silence(2 * B, 0);
    size_t at = 44;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            EXPECT_EQ(Slice(out, at, silence.size()), silence) << "gap before track " << i + 1;
            at += silence.size();
        }
        EXPECT_EQ(Slice(out, at, audio[i].size()), audio[i]) << "track " << i + 1;
        at += audio[i].size();
    }
    EXPECT_EQ(progress.Captions, (std::vector<std::string>{"Joining t1.wav...", "Joining t2.wav...",
                                                           "Joining t3.wav..."}));
}

TEST_F(JoinEngineTest, OutputHeaderKeepsTheFormatButDropsExtraFormatBytesAndFact) {
    // A stereo 48 kHz file with an 18-byte fmt chunk and a fact chunk.
    Bytes first;
    PutId(first, "RIFF");
    PutU32(first, 4 + 26 + 12 + 8 + 12);
    PutId(first, "WAVE");
    PutId(first, "fmt ");
    PutU32(first, 18);
    for (uint16_t v : {1, 2})
        PutU16(first, v);
    PutU32(first, 48000);
    PutU32(first, 192000);
    PutU16(first, 4);
    PutU16(first, 16);
    PutU16(first, 0);
    PutId(first, "fact");
    PutU32(first, 4);
    PutU32(first, 1);
    PutId(first, "data");
    PutU32(first, 12);
    for (int i = 0; i < 12; ++i)
        first.push_back(static_cast<uint8_t>(i + 1));
    WriteFileBytes(dir.File("first.wav"), first);

    engine.CreateOutFile(dir.File("out.wav"));
    engine.WriteHeader(dir.File("first.wav"), 12);
    engine.AppendFile(dir.File("first.wav"));
    engine.CloseFile();

    const Bytes out = ReadFileBytes(dir.File("out.wav"));
    Bytes audio(first.end() - 12, first.end());
    WavSpec spec;
    spec.channels = 2;
    spec.sampleRate = 48000;
    EXPECT_EQ(out, MakeWav(spec, audio));
}

TEST_F(JoinEngineTest, StepsOncePerTwoSecondsOfAudio) {
    WriteWav(dir.File("five.wav"), {}, 5 * B);
    WriteWav(dir.File("short.wav"), {}, B + 2);
    engine.CreateOutFile(dir.File("out.wav"));
    engine.WriteHeader(dir.File("five.wav"), 6 * B);

    engine.AppendFile(dir.File("five.wav"));
    EXPECT_EQ(progress.Maximums, std::vector<int32_t>{2});
    EXPECT_EQ(progress.Positions, (std::vector<int32_t>{1, 2}));

    engine.AppendFile(dir.File("short.wav"));
    EXPECT_EQ(progress.Maximums, (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(progress.Positions.size(), 2u) << "a source under two seconds makes no step";
    engine.CloseFile();
    EXPECT_EQ(std::filesystem::file_size(dir.File("out.wav")), 44 + 6 * B)
        << "a stereo source of 4n + 2 bytes gives its 4n bytes of whole frames";
}

TEST_F(JoinEngineTest, OddAndOverstatedDataSizesKeepTheOutputOnWholeWords) {
    // An odd size loses its last byte; a size beyond the file's end gives what the file holds.
    const Bytes odd = PatternAudio(1001, 3);
    WriteFileBytes(dir.File("odd.wav"), MakeWav({}, odd));
    Bytes longer = MakeWav({}, PatternAudio(100, 4));
    longer[40] = 200; // DataSize 200, but 100 bytes in the file
    WriteFileBytes(dir.File("long.wav"), longer);

    engine.CreateOutFile(dir.File("out.wav"));
    engine.WriteHeader(dir.File("odd.wav"), 1100);
    engine.AppendFile(dir.File("odd.wav"));
    engine.AppendFile(dir.File("long.wav"));
    engine.CloseFile();

    const Bytes out = ReadFileBytes(dir.File("out.wav"));
    ASSERT_EQ(out.size(), 44u + 1100u);
    EXPECT_EQ(Slice(out, 44, 1000), Slice(odd, 0, 1000));
    EXPECT_EQ(Slice(out, 1044, 100), PatternAudio(100, 4));
}

TEST_F(JoinEngineTest, SilenceIsWholeWordsAndNeverNegative) {
    WriteWav(dir.File("a.wav"), {}, 4);
    engine.CreateOutFile(dir.File("out.wav"));
    engine.WriteHeader(dir.File("a.wav"), 0);
    engine.WriteSilence(0);
    EXPECT_THROW(
        try { engine.WriteSilence(-1); } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Range check error");
            throw;
        },
        OutOfRangeError);
    engine.CloseFile();
    EXPECT_EQ(std::filesystem::file_size(dir.File("out.wav")), 44u);
}

TEST_F(JoinEngineTest, CancelStopsAtTheNextStepAndLeavesAValidPartialFile) {
    const Bytes audio = WriteWav(dir.File("long.wav"), {}, 10 * B);
    engine.CreateOutFile(dir.File("out.wav"));
    engine.WriteHeader(dir.File("long.wav"), 20 * B);
    engine.PlaceOutFile();
    progress.OnStep = [&] {
        if (progress.Positions.back() == 2)
            stop.request_stop();
    };
    try {
        engine.AppendFile(dir.File("long.wav"));
        FAIL() << "not cancelled";
    } catch (const JoinCancelled& e) {
        EXPECT_EQ(e.Message(), "Copying Cancelled");
    }
    engine.AbandonOutFile();
    EXPECT_FALSE(engine.HasOutFile());

    const Bytes out = ReadFileBytes(dir.File("out.wav"));
    ASSERT_EQ(out.size(), 44 + 4 * B);
    EXPECT_EQ(Slice(out, 0, 44), Slice(MakeWav({}, Bytes(4 * B)), 0, 44));
    EXPECT_EQ(Slice(out, 44, 4 * B), Slice(audio, 0, 4 * B));
}

TEST_F(JoinEngineTest, FailuresNameTheirCause) {
    WriteWav(dir.File("a.wav"), {}, 3 * B);
    WavSpec zeroRate;
    zeroRate.bytesPerSec = 0;
    zeroRate.sampleRate = 0;
    WriteWav(dir.File("zero.wav"), zeroRate, 8);

    EXPECT_THROW(engine.CreateOutFile(dir.File("missing/out.wav")), FileCreateError);
    EXPECT_FALSE(engine.HasOutFile());
    std::filesystem::create_directory(dir.File("folder.wav"));
    EXPECT_EQ(MessageOf([&] { engine.CreateOutFile(dir.File("folder.wav")); }),
              "Cannot create file \"" + dir.File("folder.wav") + "\". Is a directory");
    EXPECT_FALSE(engine.HasOutFile());

    engine.CreateOutFile(dir.File("out.wav"));
    engine.WriteHeader(dir.File("a.wav"), 8);
    try {
        engine.AppendFile(dir.File("zero.wav"));
        FAIL() << "no error";
    } catch (const WaveError& e) {
        EXPECT_EQ(e.Message(), "WAV file has a sample rate of 0 Hz. It should be 1 to 3072000 Hz.");
        EXPECT_EQ(e.FileName(), dir.File("zero.wav"))
            << "the message names no file: the error does";
    }
    EXPECT_THROW(engine.AppendFile(dir.File("none.wav")), FileOpenError);
    engine.CloseFile();
    EXPECT_EQ(std::filesystem::file_size(dir.File("out.wav")), 44u) << "nothing copied";
}

TEST_F(JoinEngineTest, AWriteTheDeviceRefusesIsAnErrorWritingFile) {
    WriteWav(dir.File("a.wav"), {}, 3 * B);
    engine.CreateOutFile("/dev/full");
    engine.WriteHeader(dir.File("a.wav"), 3 * B);
    try {
        engine.AppendFile(dir.File("a.wav"));
        engine.CloseFile();
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.Message(), "Error writing file");
        EXPECT_EQ(e.FileName(), "/dev/full");
        EXPECT_EQ(e.Reason(), "No space left on device");
    }
    engine.AbandonOutFile();
    EXPECT_FALSE(engine.HasOutFile());
}

TEST_F(JoinEngineTest, TotalsThatCannotBeAnnouncedOverflow) {
    WriteWav(dir.File("a.wav"), {}, 4);
    engine.CreateOutFile(dir.File("out.wav"));
    // The whole file, header included, must stay addressable in 32 bits.
    EXPECT_THROW(engine.WriteHeader(dir.File("a.wav"), UINT32_MAX - 43), IntOverflowError);
    engine.WriteHeader(dir.File("a.wav"), UINT32_MAX - 44);
    EXPECT_EQ(engine.OutHeader().RiffSize, UINT32_MAX - 8);
}

// A stereo source of 4n + 2 bytes would shift every later source by half a frame, swapping
// left and right: it gives its 4n bytes, and the next source starts on a frame.
TEST_F(JoinEngineTest, EverySourceStartsOnAWholeFrame) {
    const Bytes first = PatternAudio(B + 2, 1);
    WriteFileBytes(dir.File("a.wav"), MakeWav({}, first));
    const Bytes second = WriteWav(dir.File("b.wav"), {}, B, 2);
    engine.CreateOutFile(dir.File("out.wav"));
    engine.WriteHeader(dir.File("a.wav"), 2 * B);
    engine.AppendFile(dir.File("a.wav"));
    engine.AppendFile(dir.File("b.wav"));
    engine.CloseFile();
    Bytes expected = Slice(first, 0, B);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(ReadFileBytes(dir.File("out.wav")), MakeWav({}, expected));
}

// The copy runs ahead of the progress steps in runs of up to 32 MB; a cancel noticed in a later
// run cuts the output back to its own step, not to the end of the run.
TEST_F(JoinEngineTest, ACancelInALaterCopyRunCutsBackToItsStep) {
    const Bytes audio = WriteWav(dir.File("long.wav"), {}, 200 * B);
    engine.CreateOutFile(dir.File("out.wav"));
    engine.WriteHeader(dir.File("long.wav"), 200 * B);
    engine.PlaceOutFile();
    constexpr int32_t CancelStep = 97; // the first run holds 95 steps of 2 s
    progress.OnStep = [&] {
        if (progress.Positions.back() == CancelStep)
            stop.request_stop();
    };
    EXPECT_THROW(engine.AppendFile(dir.File("long.wav")), JoinCancelled);
    engine.AbandonOutFile();
    const Bytes out = ReadFileBytes(dir.File("out.wav"));
    ASSERT_EQ(out.size(), 44 + CancelStep * 2 * B);
    EXPECT_EQ(out, MakeWav({}, Slice(audio, 0, CancelStep * 2 * B)));
}

// On a slow disk a step of 2 s is several copies long; a cancel from another thread is noticed
// once the run in hand is done, and the output is cut back to the last step made.
TEST_F(JoinEngineTest, ACancelOnASlowDiskStopsAfterTheRunInHandAtTheLastStep) {
    SlowDisk disk;
    JoinEngine slow(progress, DiskAccess{{}, disk.Copy()});
    slow.SetStopToken(stop.get_token());
    const Bytes audio = WriteWav(dir.File("long.wav"), {}, 20 * B);
    slow.CreateOutFile(dir.File("out.wav"));
    slow.WriteHeader(dir.File("long.wav"), 20 * B);
    slow.PlaceOutFile();
    constexpr int CancelCall = 24; // past the first runs, which grow from a small one
    disk.OnCall = [&](int call) {
        if (call == CancelCall)
            stop.request_stop();
    };
    EXPECT_THROW(slow.AppendFile(dir.File("long.wav")), JoinCancelled);
    slow.AbandonOutFile();

    // A run takes about 25 ms: here at most three copies of 10 ms each.
    EXPECT_LE(disk.Calls() - CancelCall, 3);
    ASSERT_FALSE(progress.Positions.empty());
    const uint32_t steps = static_cast<uint32_t>(progress.Positions.back());
    EXPECT_LE(steps * 2 * B, uint64_t{CancelCall} * SlowDisk::BytesPerCall);
    EXPECT_EQ(ReadFileBytes(dir.File("out.wav")), MakeWav({}, Slice(audio, 0, steps * 2 * B)));
}

// A cancel is honoured wherever it finds the join: before a source (however short: no progress
// step is needed) and during a gap. Nothing more is written: a gap in hand goes again.
TEST_F(JoinEngineTest, ACancelBetweenSourcesOrInAGapWritesNothingMore) {
    const Bytes first = WriteWav(dir.File("a.wav"), {}, B / 2, 1); // under two seconds
    WriteWav(dir.File("b.wav"), {}, B / 2, 2);
    struct Case {
        const char* when;
        std::function<void()> next; // where the cancel must be noticed
    } cases[] = {
        {"before the second source",
         [&] {
             engine.AppendFile(dir.File("b.wav"));
         }},
        {"at a gap",
         [&] {
             engine.WriteSilence(10);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        stop = std::stop_source();
        engine.SetStopToken(stop.get_token());
        engine.CreateOutFile(dir.File("out.wav"));
        engine.WriteHeader(dir.File("a.wav"), 11 * B + B);
        engine.PlaceOutFile();
        engine.AppendFile(dir.File("a.wav"));
        stop.request_stop();
        EXPECT_THROW(c.next(), JoinCancelled);
        engine.AbandonOutFile();
        EXPECT_EQ(ReadFileBytes(dir.File("out.wav")), MakeWav({}, first));
    }
}

// Every source starts with a copy run sized from the speed measured so far in the join, not
// with a run of fixed length: on a slow disk a cancel at a source's start waits for no more
// than a run of about 25 ms.
TEST_F(JoinEngineTest, EverySourceStartsWithARunSizedByTheSpeedSoFar) {
    SlowDisk disk; // 64 KB a copy, 10 ms each
    JoinEngine slow(progress, DiskAccess{{}, disk.Copy()});
    slow.SetStopToken(stop.get_token());
    WriteWav(dir.File("a.wav"), {}, 4 * B, 1);
    WriteWav(dir.File("b.wav"), {}, 4 * B, 2);
    slow.CreateOutFile(dir.File("out.wav"));
    slow.WriteHeader(dir.File("a.wav"), 8 * B);
    slow.PlaceOutFile();
    int cancelCall = 0;
    disk.OnCall = [&](int call) {
        if (cancelCall == 0 && progress.Captions.size() == 2) {
            cancelCall = call;
            stop.request_stop();
        }
    };
    slow.AppendFile(dir.File("a.wav"));
    const int firstSourceCalls = disk.Calls();
    EXPECT_THROW(slow.AppendFile(dir.File("b.wav")), JoinCancelled);
    slow.AbandonOutFile();
    ASSERT_GT(cancelCall, firstSourceCalls);
    EXPECT_LE(disk.Calls() - cancelCall, 3) << "the first run of the second source";
    EXPECT_EQ(std::filesystem::file_size(dir.File("out.wav")), 44 + 4 * B);
}

// Every kernel copy of the join: where in the output it starts and how long it is.
std::vector<std::pair<off_t, size_t>> KernelCopies;

ssize_t RecordKernelCopy(int fdIn, off_t* offIn, int fdOut, off_t* offOut, size_t length,
                         unsigned flags) {
    KernelCopies.emplace_back(*offOut, length);
    return ::copy_file_range(fdIn, offIn, fdOut, offOut, length, flags);
}

// The kernel copies in pieces of 64 KiB, and the output's page cache takes a piece in one folio
// only when it lies on a 64 KiB multiple: every long copy starts on one, and the runs end on one,
// so that a source needs at most one short copy up to a multiple.
TEST_F(JoinEngineTest, KernelCopiesStartOn64KiBMultiplesOfTheOutput) {
    const Bytes first = WriteWav(dir.File("a.wav"), {}, 17 * B, 1);
    const Bytes second = WriteWav(dir.File("b.wav"), {}, 23 * B, 2);
    KernelCopies.clear();
    JoinEngine recorded(progress, DiskAccess{{}, RecordKernelCopy});
    recorded.CreateOutFile(dir.File("out.wav"));
    recorded.WriteHeader(dir.File("a.wav"), 41 * B);
    recorded.AppendFile(dir.File("a.wav"));
    recorded.WriteSilence(1);
    recorded.AppendFile(dir.File("b.wav"));
    recorded.CloseFile();

    Bytes audio = first;
    audio.resize(18 * B);
    audio.insert(audio.end(), second.begin(), second.end());
    EXPECT_EQ(ReadFileBytes(dir.File("out.wav")), MakeWav({}, audio));
    constexpr off_t Align = 64 << 10;
    int upToAMultiple = 0;
    for (const auto& [at, length] : KernelCopies) {
        if (length >= 2 * Align) {
            EXPECT_EQ(at % Align, 0) << "a copy of " << length << " bytes at " << at;
        }
        if (at % Align != 0 && (at + static_cast<off_t>(length)) % Align == 0)
            ++upToAMultiple;
    }
    EXPECT_LE(upToAMultiple, 2);
    EXPECT_GT(KernelCopies.size(), 2u);
}

// Room for the whole output is reserved without changing its length, so that a killed join
// leaves a file as long as what it wrote; an early end gives back what was not used.
TEST_F(JoinEngineTest, PreallocationReservesRoomAndAnEarlyEndGivesItBack) {
    WriteWav(dir.File("a.wav"), {}, 4 * B);
    const auto blocks = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(dir.File("out.wav").c_str(), &st), 0);
        return static_cast<uint64_t>(st.st_blocks) * 512;
    };
    engine.CreateOutFile(dir.File("out.wav"));
    engine.WriteHeader(dir.File("a.wav"), 40 * B);
    engine.PreallocateOutFile(44 + 40 * B);
    engine.PlaceOutFile();
    if (blocks() == 0)
        GTEST_SKIP() << "this file system reserves no room";
    EXPECT_GE(blocks(), 40 * B);
    EXPECT_EQ(std::filesystem::file_size(dir.File("out.wav")), 0u) << "the header is still pending";
    engine.AppendFile(dir.File("a.wav"));
    engine.SyncOutFile();
    EXPECT_EQ(std::filesystem::file_size(dir.File("out.wav")), 44 + 4 * B);
    engine.AbandonOutFile();
    EXPECT_LT(blocks(), 8 * B);
    EXPECT_EQ(ReadFileBytes(dir.File("out.wav")).size(), 44 + 4 * B);
    EXPECT_EQ(U32At(ReadFileBytes(dir.File("out.wav")), 40), 4 * B);

    // Where no room can be reserved (a device), the join goes on without.
    JoinEngine device(progress);
    device.CreateOutFile("/dev/null");
    device.WriteHeader(dir.File("a.wav"), 4 * B);
    device.PreallocateOutFile(44 + 4 * B);
    device.AppendFile(dir.File("a.wav"));
    device.CloseFile();
}

} // namespace
