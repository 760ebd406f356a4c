// The device list: which ALSA PCMs are playback devices, and what a stored choice names.

#include "playback/SoundOutput.h"

#include "AlsaTestConfig.h"
#include "GuiTestSupport.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace testing_support;
using namespace OutputListing;

namespace {

// Reduces a SelectOutputs result to its PCM names in order, so a whole listing is checked in one
// assertion.
std::vector<std::string> PcmNames(const std::vector<ListedDevice>& devices) {
    std::vector<std::string> names;
    for (const ListedDevice& d : devices)
        names.push_back(d.PcmName);
    return names;
}

// Does the same for a PlaybackDevices list, using the shown names.
std::vector<std::string> Names(const DeviceList& devices) {
    std::vector<std::string> names;
    for (const PlaybackDevice& d : devices)
        names.push_back(d.ProductName);
    return names;
}

// Name hints as a desktop with PipeWire, one analogue card and one HDMI output reports them.
const std::vector<DeviceHint> DesktopHints = {
    {"null", "Discard all samples (playback) or generate zero samples (capture)", ""},
    {"default", "Default ALSA Output (currently PipeWire Media Server)", ""},
    {"lavrate", "Rate Converter Plugin Using Libav/FFmpeg Library", ""},
    {"samplerate", "Rate Converter Plugin Using Samplerate Library", ""},
    {"speexrate", "Rate Converter Plugin Using Speex Resampler", ""},
    {"jack", "JACK Audio Connection Kit", ""},
    {"oss", "Open Sound System", ""},
    {"pipewire", "PipeWire Sound Server", ""},
    {"pulse", "PulseAudio Sound Server", ""},
    {"speex", "Plugin using Speex DSP (resample, agc, denoise, echo, dereverb)", ""},
    {"upmix", "Plugin for channel upmix (4,6,8)", ""},
    {"vdownmix", "Plugin for channel downmix (stereo) with a simple spacialization", ""},
    {"hw:CARD=PCH,DEV=0", "HDA Intel PCH, ALC892 Analog\nDirect hardware device", ""},
    {"plughw:CARD=PCH,DEV=0", "HDA Intel PCH, ALC892 Analog\nHardware device with conversions", ""},
    {"default:CARD=PCH", "HDA Intel PCH, ALC892 Analog\nDefault Audio Device", ""},
    {"sysdefault:CARD=PCH", "HDA Intel PCH, ALC892 Analog\nDefault Audio Device", ""},
    {"front:CARD=PCH,DEV=0", "HDA Intel PCH, ALC892 Analog\nFront output / input", ""},
    {"surround40:CARD=PCH,DEV=0", "HDA Intel PCH, ALC892 Analog\n4.0 Surround output", "Output"},
    {"surround71:CARD=PCH,DEV=0", "HDA Intel PCH, ALC892 Analog\n7.1 Surround output", "Output"},
    {"iec958:CARD=PCH,DEV=0", "HDA Intel PCH, ALC892 Digital\nIEC958 (S/PDIF) Digital Audio", ""},
    {"dmix:CARD=PCH,DEV=0", "HDA Intel PCH, ALC892 Analog\nDirect sample mixing device", ""},
    {"dsnoop:CARD=PCH,DEV=0", "HDA Intel PCH, ALC892 Analog\nDirect sample snooping device", ""},
    {"hdmi:CARD=HDMI,DEV=0", "HDA Intel HDMI, HDMI 0\nHDMI Audio Output", "Output"},
    {"usbstream:CARD=PCH", "HDA Intel PCH\nUSB Stream Output", ""},
    {"mic", "Desk microphone", "Input"},
    {"studio", "Studio monitors with a very long description\nsecond line", "Output"},
    {"bare", "", ""},
};

TEST(DeviceListing, KeepsTheRealPlaybackOutputs) {
    // Servers marks which sound servers count as running; with all three set, the jack, pipewire
    // and pulse PCMs are kept.
    const Servers all{.Pulse = true, .PipeWire = true, .Jack = true};
    // The null, default, rate-converter, oss and mixing-plugin PCMs are dropped from DesktopHints.
    // So are the card's hw, plughw, front, surround, iec958, dmix, dsnoop and usbstream entries
    // and the Input-only mic. The card appears once, as sysdefault, and hdmi, studio and bare stay
    // in their order.
    EXPECT_EQ(PcmNames(SelectOutputs(DesktopHints, all)),
              (std::vector<std::string>{"jack", "pipewire", "pulse", "sysdefault:CARD=PCH",
                                        "hdmi:CARD=HDMI,DEV=0", "studio", "bare"}));
    // With no server running, the server PCMs drop out and the remaining order is unchanged.
    EXPECT_EQ(PcmNames(SelectOutputs(DesktopHints, Servers{})),
              (std::vector<std::string>{"sysdefault:CARD=PCH", "hdmi:CARD=HDMI,DEV=0", "studio",
                                        "bare"}));
}

TEST(DeviceListing, NamesAreTheFirstDescriptionLineCutTo32Characters) {
    const auto devices = SelectOutputs(
        {{"sysdefault:CARD=PCH", "HDA Intel PCH, ALC892 Analog\nDefault Audio Device", ""},
         {"studio", "Studio monitors with a very long description\nsecond line", ""},
         {"bare", "", ""},
         {"accents", "Écoute élégante à très longue description", ""}},
        {});
    ASSERT_EQ(devices.size(), 4u);
    EXPECT_EQ(devices[0].ProductName, "HDA Intel PCH, ALC892 Analog");
    // Exactly 32 characters of the first description line.
    EXPECT_EQ(devices[1].ProductName, "Studio monitors with a very long");
    // An empty description falls back to the PCM name.
    EXPECT_EQ(devices[2].ProductName, "bare");
    // Accented letters take two bytes each in UTF-8, so this expected name counts 32 characters,
    // not 32 bytes.
    EXPECT_EQ(devices[3].ProductName, "Écoute élégante à très longue de")
        << "characters, not bytes";
}

TEST(DeviceListing, TheDefaultOutputIsListedWhenNothingElseIs) {
    const DeviceHint pulseDefault{"default",
                                  "Playback/recording through the PulseAudio sound server", ""};
    struct Row {
        std::vector<DeviceHint> hints;
        std::vector<std::string> names;
    };
    // When default is the only output, it is listed under its first description line cut to 32
    // characters, or under DefaultOutputName if it has no description. An Input-only default is
    // dropped. null, plus pulse with no server running, leave nothing. Once any real output
    // exists, default is not listed.
    const Row rows[] = {
        {{{"null", "Discard all samples", ""}, pulseDefault}, {"Playback/recording through the P"}},
        {{{"default", "", ""}}, {DefaultOutputName}},
        {{{"default", "Capture only", "Input"}}, {}},
        {{{"null", "Discard all samples", ""}, {"pulse", "PulseAudio Sound Server", ""}}, {}},
        {{pulseDefault, {"studio", "Studio monitors", ""}}, {"Studio monitors"}},
    };
    for (const Row& row : rows) {
        std::vector<std::string> names;
        for (const ListedDevice& d : SelectOutputs(row.hints, Servers{}))
            names.push_back(d.ProductName);
        // The last hint of each row names that row in a failure message.
        EXPECT_EQ(names, row.names) << row.hints.back().Name;
    }
}

TEST(DeviceListing, CardOutputsAreOpenedThroughThePlugLayer) {
    struct Row {
        const char* listed;
        const char* opened;
    };
    // Names starting with hdmi, surround or hw, whether alone or followed by a colon, open through
    // plug with the name in single quotes. hdmix shows that the prefix must be the whole word.
    // sysdefault, server PCMs, default and other names open as listed.
    for (const Row& row :
         {Row{"hdmi:CARD=HDMI,DEV=0", "plug:'hdmi:CARD=HDMI,DEV=0'"}, Row{"hdmi", "plug:'hdmi'"},
          Row{"surround51:CARD=PCH,DEV=0", "plug:'surround51:CARD=PCH,DEV=0'"},
          Row{"hw:CARD=PCH,DEV=0", "plug:'hw:CARD=PCH,DEV=0'"},
          Row{"sysdefault:CARD=PCH", "sysdefault:CARD=PCH"}, Row{"pulse", "pulse"},
          Row{"default", "default"}, Row{"studio", "studio"}, Row{"hdmix", "hdmix"}})
        EXPECT_EQ(PlaybackPcm(row.listed), row.opened);
}

TEST(DeviceListing, SoundServersAreFoundByTheirSockets) {
    // Cleared so that the result rests on the files under XDG_RUNTIME_DIR alone.
    unsetenv("PULSE_SERVER");
    unsetenv("PIPEWIRE_REMOTE");
    // XDG_RUNTIME_DIR must be set when this test runs; the sockets are looked for there.
    const std::filesystem::path runtime = std::getenv("XDG_RUNTIME_DIR");
    EXPECT_FALSE(RunningServers().Pulse);
    EXPECT_FALSE(RunningServers().PipeWire);
    std::filesystem::create_directories(runtime / "pulse");
    // The presence of pulse/native is enough for Pulse to count as running; PipeWire still needs
    // its own pipewire-0.
    std::ofstream(runtime / "pulse" / "native").put('\0');
    EXPECT_TRUE(RunningServers().Pulse);
    EXPECT_FALSE(RunningServers().PipeWire);
    std::ofstream(runtime / "pipewire-0").put('\0');
    EXPECT_TRUE(RunningServers().PipeWire);
}

// Each test gets its own temporary directory for the ALSA configuration and the recorded output,
// plus a fresh PlaybackDevices.
class PlaybackDevicesTest : public ::testing::Test {
protected:
    TempDir dir;
    PlaybackDevices mixer;
};

TEST_F(PlaybackDevicesTest, ListsTheConfiguredOutputsInOrder) {
    // The entry with no description is not listed, two entries share the shown name Test Card, and
    // the long name is cut to 32 characters.
    UseAlsaConfig(
        dir.File("asound.conf"),
        {{"testcard", "Test Card", dir.File("a.raw"), true},
         {"second", "Second Card", dir.File("b.raw")},
         {"hidden", "", dir.File("c.raw")},
         {"again", "Test Card", dir.File("d.raw"), true},
         {"long", "A test card with a name far beyond thirty-two characters", dir.File("e.raw")}},
        dir.File("default.raw"));
    // Devices holds what the last RefreshDevices found, so it runs after the configuration is in
    // place.
    mixer.RefreshDevices();
    EXPECT_EQ(Names(mixer.Devices),
              (std::vector<std::string>{"Test Card", "Second Card", "Test Card",
                                        "A test card with a name far beyo"}));
    EXPECT_EQ(PcmNames(mixer.Devices),
              (std::vector<std::string>{"testcard", "second", "again", "long"}));

    // A stored choice is an ALSA name; one stored by an earlier version is the name shown, and
    // means the first device shown under it, compared exactly. Anything else is kept: it names
    // a device absent now, which is never swapped for another.
    struct Stored {
        const char* stored;
        const char* device;
    };
    // An exact PCM name wins, as with again. Test Card maps to the first device shown under it,
    // testcard rather than again. The match is exact: test card, the prefix Test, the empty name
    // and an absent name all come back unchanged.
    for (const Stored l :
         {Stored{"second", "second"}, Stored{"again", "again"}, Stored{"Test Card", "testcard"},
          Stored{"Second Card", "second"}, Stored{"test card", "test card"}, Stored{"Test", "Test"},
          Stored{"", ""}, Stored{"usbcard", "usbcard"}})
        EXPECT_EQ(mixer.StoredDevice(l.stored), l.device) << l.stored;
}

TEST_F(PlaybackDevicesTest, NoOutputMakesAnEmptyList) {
    UseAlsaConfig(dir.File("asound.conf"), {{"hidden", "", dir.File("c.raw")}});
    mixer.RefreshDevices();
    EXPECT_TRUE(mixer.Devices.empty());
    // With nothing listed, a stored shown name has no device to map to and is returned as it is.
    EXPECT_EQ(mixer.StoredDevice("Test Card"), "Test Card");
}

TEST_F(PlaybackDevicesTest, PcmOfTheUsersOwnConfigurationIsListed) {
    // The machine's configuration, which reads $XDG_CONFIG_HOME/alsa/asoundrc.
    unsetenv("ALSA_CONFIG_PATH");
    // XDG_CONFIG_HOME must be set; the asoundrc written below it is read as the user's own
    // configuration.
    const std::filesystem::path config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::create_directories(config / "alsa");
    std::ofstream(config / "alsa" / "asoundrc")
        << AlsaPcmText({"brindletest", "Brindle Test Output", dir.File("a.raw")});
    mixer.RefreshDevices();
    // The shown name maps to the PCM from asoundrc, which proves the user's file was read.
    EXPECT_EQ(mixer.StoredDevice("Brindle Test Output"), "brindletest");
    // rfind with position 0 is a starts-with test: no shown name may begin with null's
    // description.
    for (const PlaybackDevice& d : mixer.Devices)
        EXPECT_NE(d.ProductName.rfind("Discard all samples", 0), 0u) << "null is never listed";
}

} // namespace
