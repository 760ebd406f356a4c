// Each channel of a many-channel file reaches its own speaker: the order of a file's channels
// against a device's, and a 5.1 file whose only sound is in the centre channel played through a
// private sound server, whose stereo null sink mixes the centre into left and right alike.

#include "playback/SpeakerOrder.h"
#include "playback/TrackPlayer.h"

#include "GuiTestSupport.h"
#include "PulseServer.h"
#include "TestFiles.h"

#include "playback/SoundOutput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

using namespace testing_support;

namespace {

TEST(SpeakerOrderTest, FileChannelsGoToTheSameSpeakersOfAnAlsaDevice) {
    struct Case {
        const char* name;
        unsigned channels;
        uint32_t mask;
        std::vector<unsigned> route; // device channel i takes file channel route[i]; {}: as is
    } cases[] = {
        {"5.1, back speakers", 6, 0x3F, {0, 1, 4, 5, 2, 3}},
        {"5.1, side speakers", 6, 0x60F, {0, 1, 4, 5, 2, 3}},
        {"6 channels without a mask", 6, 0, {0, 1, 4, 5, 2, 3}},
        {"7.1", 8, 0x63F, {0, 1, 4, 5, 2, 3, 6, 7}},
        {"5.0", 5, 0x37, {0, 1, 3, 4, 2}},
        {"quad", 4, 0x33, {}},
        {"stereo", 2, 0x3, {}},
        {"mono", 1, 0x4, {}},
        {"3 channels: ALSA has no order for them", 3, 0x7, {}},
        {"a mask naming fewer speakers than channels", 6, 0x3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChannelRoute(FileSpeakers(c.channels, c.mask), AlsaDefaultSpeakers(c.channels)),
                  c.route);
    }
}

// 48 kHz 16-bit 5.1 (FL FR FC LFE BL BR) with a 440 Hz tone in the centre channel only.
void WriteCentreOnly(const std::string& name, double seconds) {
    constexpr unsigned rate = 48000, channels = 6;
    const auto frames = static_cast<uint32_t>(rate * seconds);
    Bytes out;
    PutId(out, "RIFF");
    PutU32(out, 4 + 8 + 40 + 8 + frames * channels * 2);
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    PutU32(out, 40);
    PutU16(out, 0xFFFE);
    PutU16(out, channels);
    PutU32(out, rate);
    PutU32(out, rate * channels * 2);
    PutU16(out, channels * 2);
    PutU16(out, 16);
    PutU16(out, 22);
    PutU16(out, 16);   // valid bits
    PutU32(out, 0x3F); // FL FR FC LFE BL BR
    // KSDATAFORMAT_SUBTYPE_PCM
    for (uint8_t b : {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00,
                      0x38, 0x9B, 0x71})
        out.push_back(b);
    PutId(out, "data");
    PutU32(out, frames * channels * 2);
    for (uint32_t f = 0; f < frames; ++f)
        for (unsigned c = 0; c < channels; ++c)
            PutU16(out, c == 2 ? static_cast<uint16_t>(static_cast<int16_t>(
                                     12000 * std::sin(2 * M_PI * 440 * f / rate)))
                               : 0);
    WriteFileBytes(name, out);
}

// The energy of the left and the right channel of raw 16-bit stereo.
std::pair<double, double> Energies(const Bytes& raw) {
    double left = 0, right = 0;
    for (size_t i = 0; i + 4 <= raw.size(); i += 4) {
        const auto l = static_cast<int16_t>(raw[i] | raw[i + 1] << 8);
        const auto r = static_cast<int16_t>(raw[i + 2] | raw[i + 3] << 8);
        left += double(l) * l;
        right += double(r) * r;
    }
    return {left, right};
}

class SpeakerOrderSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (PulseServer::Binary().empty() || !Installed("parec") || !Installed("paplay"))
            GTEST_SKIP() << "pulseaudio-utils is not installed (scripts/deps.sh installs it)";
        ASSERT_TRUE(server.Start()) << server.Log();
        server.UseAlsa();
        ClearErrors();
        WriteCentreOnly(track, 1.5);
    }

    // Records the null sink's stereo mix while `play` runs; returns its left and right energy.
    std::pair<double, double> Record(const std::function<void()>& play) {
        const std::string raw = dir.File("recorded.raw");
        std::filesystem::remove(raw);
        const ShellRun started =
            RunShell("parec -d null.monitor --raw --format=s16le --rate=48000 --channels=2 > " +
                         Quoted(raw) + " 2>/dev/null & echo $!",
                     dir.Path().string());
        const std::string pid = started.out.substr(0, started.out.find('\n'));
        EXPECT_FALSE(pid.empty());
        // The recording runs once the monitor has sent its first silence.
        QElapsedTimer timer;
        timer.start();
        while ((!std::filesystem::exists(raw) || std::filesystem::file_size(raw) == 0) &&
               timer.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        play();
        RunShell("kill " + pid + "; while kill -0 " + pid + " 2>/dev/null; do sleep 0.05; done",
                 dir.Path().string());
        return Energies(ReadFileBytes(raw));
    }

    static void ExpectCentred(const std::pair<double, double>& energy) {
        const auto [left, right] = energy;
        ASSERT_GT(left + right, 1e9) << "nothing was heard";
        // Equal energy in both; the centre on a rear speaker would be heard on one side only.
        EXPECT_NEAR(left / right, 1.0, 0.05) << "left " << left << ", right " << right;
    }

    PulseServer server;
    TempDir dir;
    std::string track = dir.File("centre.wav");
};

TEST_F(SpeakerOrderSoundTest, TheCentreChannelOfA51FileSoundsInLeftAndRightAlike) {
    SCOPED_TRACE("as paplay plays it");
    ExpectCentred(Record(
        [&] { EXPECT_EQ(RunShell("paplay " + Quoted(track), dir.Path().string()).exitCode, 0); }));

    SCOPED_TRACE("as the preview plays it");
    ExpectCentred(Record([&] {
        TrackPlayer player("pulse", FormatPolicy::EveryFormat());
        player.Open(track);
        QElapsedTimer timer;
        timer.start();
        player.Play(0);
        while (player.IsPlaying() && timer.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_FALSE(player.IsPlaying()) << "did not run out";
    }));
    EXPECT_TRUE(CapturedErrors().empty());
}

} // namespace
