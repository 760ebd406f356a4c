#pragma once
// The main window as the program makes it (the window, then the shared data module), with
// helpers to write WAV files and to read what the track list view shows.

#include "app/MainWindow.h"
#include "app/TrackView.h"

#include "GuiTestSupport.h"
#include "TestFiles.h"

#include <QAction>
#include <QLabel>
#include <QTableView>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class TrackViewTest : public ::testing::Test {
protected:
    static constexpr uint32_t StereoSecond = 176'400; // bytes of 16-bit stereo 44.1 kHz audio

    explicit TrackViewTest(std::vector<std::string> arguments = {})
        : window(std::make_unique<MainWindow>(prefs, std::move(arguments),
                                              testing_support::TestServices(answers.Chooser()))) {
        testing_support::ClearErrors();
        // The first showing finds a playback device, so that it goes on to the command line.
        testing_support::UseTestSoundCard();
    }
    ~TrackViewTest() override { window.reset(); }

    // Writes dir/name holding `dataBytes` of audio in the given format; returns its full name.
    std::string Wav(const std::string& name, uint32_t dataBytes, uint16_t channels = 2,
                    uint32_t sampleRate = 44100) {
        const std::string file = dir.File(name);
        testing_support::WriteWav(file, {.channels = channels, .sampleRate = sampleRate},
                                  dataBytes);
        return file;
    }

    // The texts of one column, top row first.
    std::vector<std::string> Column(int column) const {
        std::vector<std::string> texts;
        for (int row = 0;
             row < testing_support::Child<TrackView>(*window, "lstTracks")->model()->rowCount();
             ++row)
            texts.push_back(testing_support::Child<TrackView>(*window, "lstTracks")
                                ->model()
                                ->index(row, column)
                                .data()
                                .toString()
                                .toStdString());
        return texts;
    }

    // The rows' file names without their folder, e.g. "a.wav b.wav".
    std::string Names() const {
        std::string names;
        for (const std::string& title : Column(0))
            names += (names.empty() ? "" : " ") + std::filesystem::path(title).filename().string();
        return names;
    }

    std::string Total() const {
        return testing_support::Child<QLabel>(*window, "StatusTotalSize")->text().toStdString();
    }

    testing_support::TempDir dir;
    Preferences prefs;
    // Answers the window's file dialogs; declared before the window, which uses it to its end.
    testing_support::FileAnswers answers;
    std::unique_ptr<MainWindow> window;
};
