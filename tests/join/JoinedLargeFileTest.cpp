// Joins of every format read back by other programs: past 4 GiB, of sparse sources, by sox,
// ffprobe and Python's soundfile, whole and cancelled once it had passed 4 GiB; under 4 GiB by
// Python's wave, which knows no RF64; a broadcast WAV made by ffmpeg keeps its bext for ffprobe.
// A program that is not installed is skipped.

#include "join/JoinEngine.h"
#include "join/SaveRules.h"

#include "SaveFixture.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t B = 176'400;                 // 16-bit stereo at 44.1 kHz
constexpr uint32_t SourceBytes = 1'800'000'000; // each source's audio
constexpr uint64_t FourGiB = uint64_t{1} << 32;

// A Python that has soundfile (Debian's python3-soundfile), or "".
std::string PythonWithSoundfile() {
    for (const std::string python : {"python3", "/usr/bin/python3"}) {
        if (std::system((python + " -c 'import soundfile' >/dev/null 2>&1").c_str()) == 0)
            return python;
    }
    return {};
}

void PutAt(const std::string& name, uint64_t offset, const Bytes& bytes) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)),
              static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

Bytes GetAt(const std::string& name, uint64_t offset, size_t n) {
    Bytes bytes(n);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::pread(fd, bytes.data(), n, static_cast<off_t>(offset)), static_cast<ssize_t>(n));
    ::close(fd);
    return bytes;
}

class JoinedLargeFileTest : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        job.Formats = FormatPolicy::EveryFormat();
    }
    // Runs a shell command line; returns its exit code, its output in `out`.
    int Shell(const std::string& command, std::string* out = nullptr) {
        const ShellRun run = RunShell(command, dir.Path().string());
        if (out)
            *out = run.out;
        return run.exitCode;
    }
    // The frame count each installed reader finds in the file.
    void ExpectFrames(const std::string& file, uint64_t frames) {
        std::string out;
        if (Installed("sox")) {
            ASSERT_EQ(Shell("sox --i -s " + Quoted(file), &out), 0) << FileText(dir.File("stderr"));
            EXPECT_EQ(out, std::to_string(frames) + "\n") << "sox";
        }
        if (Installed("ffprobe")) {
            ASSERT_EQ(
                Shell("ffprobe -v error -show_entries stream=duration_ts,channels,sample_rate "
                      "-of default=nw=1 " +
                          Quoted(file),
                      &out),
                0)
                << FileText(dir.File("stderr"));
            EXPECT_EQ(out,
                      "sample_rate=44100\nchannels=2\nduration_ts=" + std::to_string(frames) + "\n")
                << "ffprobe";
        }
        if (const std::string python = PythonWithSoundfile(); !python.empty()) {
            ASSERT_EQ(Shell(python +
                                " -c 'import soundfile, sys; i = soundfile.info(sys.argv[1]); "
                                "print(i.format, i.frames)' " +
                                Quoted(file),
                            &out),
                      0)
                << FileText(dir.File("stderr"));
            EXPECT_EQ(out, "RF64 " + std::to_string(frames) + "\n") << "soundfile";
        }
    }
    // Three sources of 1.8 GB each, sparse past a real header, with marks at their start and end.
    void MakeSources() {
        for (int i = 0; i < 3; ++i) {
            const std::string name = folder + "/part" + std::to_string(i + 1) + ".wav";
            Bytes header = MakeWav({}, {});
            header.resize(4);
            PutU32(header, WaveHeaderSize - 8 + SourceBytes);
            const Bytes rest = MakeWav({}, {});
            header.insert(header.end(), rest.begin() + 8, rest.end() - 4);
            PutU32(header, SourceBytes);
            WriteFileBytes(name, header);
            fs::resize_file(name, WaveHeaderSize + SourceBytes); // sparse, as truncate makes it
            marks.push_back(PatternAudio(16, static_cast<uint32_t>(i + 1)));
            PutAt(name, WaveHeaderSize, marks.back());
            PutAt(name, WaveHeaderSize + SourceBytes - 16, marks.back());
            list.AddTrack(name, SourceBytes, B);
        }
    }

    std::vector<Bytes> marks;
    std::string folder = dir.Path().string();
};

TEST_F(JoinedLargeFileTest, FiveGibibyteJoinIsRf64ForEveryReaderAndSoIsOneCancelledPastFourGiB) {
    // In memory where a file system of the test's own can be mounted: the 10 GB written stay
    // off the shared disk. The sparse sources take no room there.
    if (MountSmallDisk(dir.File("disk"), "6g"))
        folder = dir.File("disk");
    MakeSources();
    const std::string out = folder + "/joined.wav";
    Save(out);
    // The 80 bytes of header and a JUNK chunk that puts the audio where the sources' lies within
    // a block of the disk: at 44.
    struct statfs disk {};
    ASSERT_EQ(::statfs(folder.c_str(), &disk), 0);
    const uint64_t head = static_cast<uint64_t>(disk.f_bsize) + 44;
    const uint64_t data = uint64_t{3} * SourceBytes;
    ASSERT_EQ(fs::file_size(out), head + data);
    for (uint64_t i = 0; i < 3; ++i) { // every source's audio at its place
        EXPECT_EQ(GetAt(out, head + i * SourceBytes, 16), marks[i]);
        EXPECT_EQ(GetAt(out, head + (i + 1) * SourceBytes - 16, 16), marks[i]);
    }
    ExpectFrames(out, data / 4);
    fs::remove(out);

    // Cancelled in the third source, once the output has passed 4 GiB: its header says RF64
    // with the sizes of what it holds.
    int inThird = -1; // steps made in the third source
    steps.OnCaption = [&](const std::string& caption) {
        if (caption == "Joining part3.wav...")
            inThird = 0;
    };
    const uint64_t stepBytes = uint64_t{B} * 2; // a step per BytesPerSec words
    const int stepsPast = static_cast<int>((FourGiB - 2 * uint64_t{SourceBytes}) / stepBytes) + 500;
    steps.OnStep = [&] {
        if (inThird >= 0 && ++inThird == stepsPast)
            stop.request_stop();
    };
    EXPECT_EQ(MessageOf([&] { Save(out); }), "Copying Cancelled");
    const uint64_t held = fs::file_size(out) - head;
    EXPECT_GT(head + held, FourGiB);
    EXPECT_EQ(held, 2 * uint64_t{SourceBytes} + static_cast<uint64_t>(stepsPast) * stepBytes);
    EXPECT_EQ(GetAt(out, head + 2 * uint64_t{SourceBytes}, 16), marks[2]);
    ExpectFrames(out, held / 4);
}

TEST_F(JoinedLargeFileTest, JoinUnderFourGiBIsPlainRiffThatPythonsWaveReads) {
    if (!Installed("python3"))
        GTEST_SKIP() << "python3 is not installed";
    WriteWav(dir.File("a.wav"), {}, 3 * B, 1);
    WriteWav(dir.File("b.wav"), {}, B, 2);
    list.AddTrack(dir.File("a.wav"), 3 * B, B);
    list.AddTrack(dir.File("b.wav"), B, B);
    job.GapLength = 1;
    job.TrackMarkers = true;
    Save(dir.File("joined.wav"));
    std::string out;
    ASSERT_EQ(Shell("python3 -c 'import wave, sys; w = wave.open(sys.argv[1]); "
                    "print(w.getnchannels(), w.getframerate(), w.getnframes())' " +
                        Quoted(dir.File("joined.wav")),
                    &out),
              0)
        << FileText(dir.File("stderr"));
    EXPECT_EQ(out, "2 44100 " + std::to_string(5 * 44'100) + "\n");
}

TEST_F(JoinedLargeFileTest, BroadcastWaveMadeByFfmpegKeepsItsBextForFfprobe) {
    if (!Installed("ffmpeg") || !Installed("ffprobe") || !Installed("sox"))
        GTEST_SKIP() << "ffmpeg or sox is not installed";
    const std::string a = dir.File("a.wav");
    const std::string b = dir.File("b.wav");
    ASSERT_EQ(Shell("ffmpeg -v error -f lavfi -i sine=frequency=440:duration=1 -ac 2 "
                    "-c:a pcm_s16le -write_bext 1 -metadata originator=FieldRec "
                    "-metadata origination_date=2026-12-01 -metadata origination_time=10:11:12 "
                    "-metadata time_reference=123456789 " +
                    Quoted(a)),
              0)
        << FileText(dir.File("stderr"));
    ASSERT_EQ(Shell("sox -n -r 44100 -c 2 -b 16 " + Quoted(b) + " synth 2 sine 330"), 0)
        << FileText(dir.File("stderr"));
    list.AddTrack(a, B, B);
    list.AddTrack(b, 2 * B, B);
    Save(dir.File("joined.wav"));
    std::string out;
    ASSERT_EQ(Shell("ffprobe -v error -show_entries format_tags=encoded_by,date,creation_time,"
                    "time_reference,encoder -of default=nw=1 " +
                        Quoted(dir.File("joined.wav")),
                    &out),
              0);
    // The originator, date, time and time reference of the first source's bext; not the
    // encoder of its LIST INFO chunk, which is not carried.
    EXPECT_EQ(out, "TAG:encoded_by=FieldRec\nTAG:date=2026-12-01\nTAG:creation_time=10:11:12\n"
                   "TAG:time_reference=123456789\n");
    ASSERT_EQ(Shell("sox --i -s " + Quoted(dir.File("joined.wav")), &out), 0);
    EXPECT_EQ(out, std::to_string(3 * 44'100) + "\n");
}

} // namespace
