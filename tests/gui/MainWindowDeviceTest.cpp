// The main window's first showing and the playback devices: a missing sound card is reported
// once and ends the start-up steps; otherwise the stored device name is looked up.

#include "app/BrindleDataModule.h"
#include "app/Main.h"
#include "playback/WaveMixer.h"

#include "AlsaTestConfig.h"
#include "GuiTestSupport.h"
#include "TestFiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <gtest/gtest.h>

#include <memory>

using namespace testing_support;

namespace {

class MainWindowDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearErrors();
        WriteWav(wavFile, {}, 1'764);
    }

    void TearDown() override {
        window.reset();
        KorrData = nullptr;
    }

    void StoreDeviceName(const QString& name) {
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Harrowgate"),
                  QStringLiteral("Brindle"))
            .setValue(QStringLiteral("Preferences/Playback Name"), name);
    }

    // Creates the window with the WAV file on its command line and lets its first showing run.
    void Start() {
        window = std::make_unique<TfrmMenu>(std::vector<std::string>{wavFile});
        data = std::make_unique<TKorrData>();
        KorrData = data.get();
        window->show();
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 300)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    TempDir dir;
    std::string wavFile = dir.File("one.wav");
    std::unique_ptr<TfrmMenu> window;
    std::unique_ptr<TKorrData> data;
};

TEST_F(MainWindowDeviceTest, NoPlaybackDeviceIsReportedOnceAndTheFilesAreNotOpened) {
    UseAlsaConfig(dir.File("asound.conf"), {});
    StoreDeviceName(QStringLiteral("Test Card"));
    Start();
    EXPECT_EQ(CapturedErrors(), std::vector<std::string>{"Soundcard playback device not found."});
    EXPECT_EQ(window->Tracks().Count, 0) << "the command-line file was opened";
    EXPECT_EQ(KorrData->PlaybackDevice, 0);
    ASSERT_NE(Mixer, nullptr);
    EXPECT_TRUE(Mixer->Devices.empty());
    EXPECT_TRUE(window->isVisible()) << "the program runs on";
}

TEST_F(MainWindowDeviceTest, StoredDeviceNameIsLookedUpAndTheFilesOpened) {
    UseAlsaConfig(dir.File("asound.conf"), {{"first", "First Card", dir.File("a.raw")},
                                            {"second", "Second Card", dir.File("b.raw")}});
    StoreDeviceName(QStringLiteral("Second Card"));
    Start();
    EXPECT_EQ(CapturedErrors(), std::vector<std::string>{});
    EXPECT_EQ(KorrData->PlaybackDevice, 1);
    EXPECT_EQ(window->Tracks().Count, 1);
}

TEST_F(MainWindowDeviceTest, UnknownDeviceNameGivesTheWaveMapper) {
    UseAlsaConfig(dir.File("asound.conf"), {{"first", "First Card", dir.File("a.raw")}});
    StoreDeviceName(QStringLiteral("first card"));
    Start();
    EXPECT_EQ(CapturedErrors(), std::vector<std::string>{});
    EXPECT_EQ(KorrData->PlaybackDevice, -1);
}

TEST_F(MainWindowDeviceTest, MixerLivesFromCreationToClose) {
    UseAlsaConfig(dir.File("asound.conf"), {{"first", "First Card", dir.File("a.raw")}});
    Start();
    ASSERT_NE(Mixer, nullptr);
    window->close();
    EXPECT_EQ(Mixer, nullptr);
}

} // namespace
