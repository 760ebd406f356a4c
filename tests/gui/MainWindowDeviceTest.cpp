// The main window's first showing and the playback devices: a missing sound output or a refused
// setting is reported once and the files named on the command line are opened all the same; the
// stored device is known by its ALSA name, and a name stored by an earlier version is read.

#include "app/MainWindow.h"
#include "gui/ErrorBox.h"
#include "platform/IniFile.h"
#include "playback/SoundOutput.h"

#include "AlsaTestConfig.h"
#include "GuiTestSupport.h"
#include "TestFiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace testing_support;

namespace {

class MainWindowDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearErrors();
        WriteWav(wavFile, {}, 1'764);
    }

    void TearDown() override { window.reset(); }

    void StoreDeviceName(const std::string& name) {
        std::filesystem::remove(SettingsFileName());
        SettingsIniFile settings;
        settings.WriteString("Preferences", "Playback Name", name);
        settings.Flush();
    }

    static void WriteFileText(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(name).parent_path());
        std::ofstream(name, std::ios::trunc) << text;
    }

    // Creates the window with the WAV file on its command line and lets its first showing run.
    void Start() {
        window = std::make_unique<MainWindow>(prefs, std::vector<std::string>{wavFile},
                                              testing_support::TestServices());
        window->show();
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 300)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    QLabel* StatusPlayback() const { return window->findChild<QLabel*>("StatusPlayback"); }

    TempDir dir;
    std::string wavFile = dir.File("one.wav");
    Preferences prefs;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowDeviceTest, StartUpProblemsAreReportedOnceAndTheFilesAreStillOpened) {
    struct Row {
        const char* what;
        std::vector<TestPcm> pcms;
        const char* store; // the settings file as the user left it
        std::vector<std::string> errors;
        std::vector<std::string> devices;
    };
    const Row rows[] = {
        {"no output at all", {}, "", {"Soundcard playback device not found."}, {}},
        {"only ALSA's default",
         {{"!default", "Default Out", dir.File("d.raw")}},
         "",
         {},
         {"Default Out"}},
        {"a refused setting",
         {{"first", "First Card", dir.File("a.raw")}},
         "[Preferences]\nXP%20Styles=@ByteArray(1)\nGap%20Length=4\n",
         {"Invalid data type for 'XP Styles'.\n" + SettingsFileName()},
         {"First Card"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TearDown();
        SetUp();
        UseAlsaConfig(dir.File("asound.conf"), row.pcms);
        std::filesystem::remove(SettingsFileName());
        if (*row.store)
            WriteFileText(SettingsFileName(), row.store);
        // What the window shows when the error box comes up.
        std::vector<std::string> shownWithError;
        {
            const ErrorBoxes boxes([&](const std::string& text, const std::string&) {
                CapturedErrors().push_back(text);
                shownWithError.push_back(std::to_string(window->Tracks().Count()) + " track(s), " +
                                         StatusPlayback()->text().toStdString());
            });
            Start();
        }
        EXPECT_EQ(CapturedErrors(), row.errors);
        EXPECT_EQ(window->Tracks().Count(), 1) << "the command-line file was not opened";
        const bool silent = row.devices.empty();
        EXPECT_EQ(StatusPlayback()->isVisible(), silent);
        if (silent) {
            EXPECT_EQ(shownWithError,
                      std::vector<std::string>{"1 track(s), Preview unavailable: no sound playback "
                                               "device"});
        }
        ASSERT_NE(window->Devices(), nullptr);
        std::vector<std::string> devices;
        for (const PlaybackDevice& device : window->Devices()->Devices)
            devices.push_back(device.ProductName);
        EXPECT_EQ(devices, row.devices);
        EXPECT_TRUE(window->isVisible()) << "the program runs on";
    }
    EXPECT_EQ(prefs.GapLength, 4) << "the values after the refused one are read";
}

TEST_F(MainWindowDeviceTest, StoredDeviceIsKeptByItsAlsaName) {
    // What the settings file holds, the device chosen, and what the file holds after the close.
    struct Row {
        const char* stored;
        const char* device;
    };
    const Row rows[] = {
        {"second", "second"},
        {"Second Card", "second"},    // an earlier version stored the name shown
        {"first card", "first card"}, // absent now: kept, never swapped for another
        {"", ""},                     // never chosen: the system's default output
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        TearDown();
        SetUp();
        UseAlsaConfig(dir.File("asound.conf"), {{"first", "First Card", dir.File("a.raw")},
                                                {"second", "Second Card", dir.File("b.raw")}});
        StoreDeviceName(row.stored);
        Start();
        EXPECT_EQ(CapturedErrors(), std::vector<std::string>{});
        EXPECT_EQ(prefs.PlaybackName, row.device);
        EXPECT_EQ(window->Tracks().Count(), 1);
        window->close();
        EXPECT_EQ(SettingsIniFile().ReadString("Preferences", "Playback Name", "?"), row.device);
    }
}

TEST_F(MainWindowDeviceTest, MixerLivesFromCreationToClose) {
    UseAlsaConfig(dir.File("asound.conf"), {{"first", "First Card", dir.File("a.raw")}});
    Start();
    ASSERT_NE(window->Devices(), nullptr);
    window->close();
    EXPECT_EQ(window->Devices(), nullptr);
}

} // namespace
