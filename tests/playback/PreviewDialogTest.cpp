// The preview dialog over the main window's track list, playing through ALSA devices with no
// sound card: file PCMs over "null" record exactly the bytes played (at once, not in real time:
// the times shown as a playback goes on are checked on a real-time sound server, in
// PreviewRunOutTest).

#include "gui/PreviewDialog.h"

#include "AlsaTestConfig.h"
#include "GuiTestSupport.h"
#include "RiffFiles.h"
#include "TestFiles.h"

#include "app/MainWindow.h"
#include "app/TrackView.h"
#include "gui/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

using namespace testing_support;

namespace {

// 16 kHz mono 16-bit: one second is 32,000 bytes.
constexpr uint32_t Second = 32'000;
const WavSpec Format{.channels = 1, .sampleRate = 16'000};
const QKeySequence CtrlP(Qt::CTRL | Qt::Key_P);

class PreviewTest : public ::testing::Test {
protected:
    PreviewTest() {
        ClearErrors();
        UseAlsaConfig(dir.File("asound.conf"), {{"testcard", "Test Card", cardFile}}, defaultFile);
        window = std::make_unique<MainWindow>(prefs, std::vector<std::string>{},
                                              testing_support::TestServices());
        prefs.PlaybackName = "testcard";
        MakeDialog();
    }
    ~PreviewTest() override {
        dialog.reset();
        window.reset();
    }

    // The dialog the Preview command makes: the main window's tracks, on its selected row.
    void MakeDialog() {
        dialog.reset();
        dialog = std::make_unique<PreviewDialog>(prefs, window->Settings(), window->PreviewTracks(),
                                                 window->SelectedRow());
    }

    // Writes a track of `bytes` bytes of audio and appends it to the main track list.
    Bytes AddTrack(const std::string& name, uint32_t bytes) {
        const std::string file = dir.File(name);
        const Bytes audio = WriteWav(file, Format, bytes, static_cast<uint32_t>(name.size()));
        window->Tracks().AddTrack(file, bytes, Second);
        window->ShowTracks();
        return audio;
    }

    // A dialog made as the Preview command makes it, shown.
    void ShowDialog() {
        MakeDialog();
        dialog->show();
    }

    // Presses Play and answers the message box it shows with OK: the box's text, empty for none.
    std::string PlayAndAnswerMessageBox() {
        std::string message;
        OnNextModal([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                message = box->text().toStdString();
                box->button(QMessageBox::Ok)->click();
            }
        });
        Child<QAction>(*dialog, "ActionPlay")->trigger();
        return message;
    }

    // Lets the player run until the playback has run out (at most 20 s on a loaded machine).
    void PlayOut() {
        QElapsedTimer timer;
        timer.start();
        while (dialog->Player()->IsPlaying() && timer.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_FALSE(dialog->Player()->IsPlaying());
    }

    static Bytes Recorded(const std::string& file) {
        return std::filesystem::exists(file) ? ReadFileBytes(file) : Bytes{};
    }

    std::string Played() const {
        return Child<QLabel>(*dialog, "lblTimePlayed")->text().toStdString();
    }
    std::string Remaining() const {
        return Child<QLabel>(*dialog, "lblTimeRemaining")->text().toStdString();
    }

    // The display of an idle dialog: bar at 0, timer off, the whole track left to play.
    void ExpectIdle(const std::string& remaining) {
        EXPECT_FALSE(dialog->Player()->IsPlaying());
        EXPECT_FALSE(dialog->Player()->Output().isOpen());
        EXPECT_FALSE(Child<QTimer>(*dialog, "ProgressTimer")->isActive());
        EXPECT_EQ(Child<QSlider>(*dialog, "TrackBarPlay")->value(), 0);
        EXPECT_EQ(Played(), "00h 00m 00s");
        EXPECT_EQ(Remaining(), remaining);
        EXPECT_TRUE(Child<QAction>(*dialog, "ActionPlay")->isEnabled());
        EXPECT_EQ(Child<QAction>(*dialog, "ActionPlay")->shortcut(), CtrlP);
        EXPECT_TRUE(Child<QAction>(*dialog, "ActionPause")->shortcut().isEmpty());
    }

    TempDir dir;
    std::string cardFile = dir.File("card.raw");
    std::string defaultFile = dir.File("default.raw");
    Preferences prefs;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<PreviewDialog> dialog;
};

TEST_F(PreviewTest, LabelsAndTimesNeverRunTogetherAtTheDesignFontOrOneAndAHalfTimesIt) {
    AddTrack("a take with a rather long name, recorded on the second evening.wav", Second);
    const QFont design = dialog->font();
    for (double scale : {1.0, 1.5}) {
        QFont font = design;
        font.setPointSizeF(design.pointSizeF() * scale);
        dialog->setFont(font);
        ShowDialog();
        QCoreApplication::processEvents();
        const std::string at = "at " + std::to_string(scale) + " times the font";
        // Each text has its room, and a label stands clear of the time or box beside it.
        for (QLabel* label :
             {Child<QLabel>(*dialog, "lblTrack"), Child<QLabel>(*dialog, "lblPlayed"),
              Child<QLabel>(*dialog, "lblRemaining"), Child<QLabel>(*dialog, "lblTimePlayed"),
              Child<QLabel>(*dialog, "lblTimeRemaining")})
            EXPECT_GE(label->contentsRect().width(),
                      label->fontMetrics().horizontalAdvance(label->text()))
                << label->objectName().toStdString() << " " << at;
        const std::pair<QLabel*, QWidget*> pairs[] = {
            {Child<QLabel>(*dialog, "lblTrack"), Child<QComboBox>(*dialog, "cboTrack")},
            {Child<QLabel>(*dialog, "lblPlayed"), Child<QLabel>(*dialog, "lblTimePlayed")},
            {Child<QLabel>(*dialog, "lblRemaining"), Child<QLabel>(*dialog, "lblTimeRemaining")}};
        for (const auto& [label, beside] : pairs) {
            const int textEnd = label->x() + label->fontMetrics().horizontalAdvance(label->text());
            int besideStart = beside->x();
            if (auto* time = qobject_cast<QLabel*>(beside)) // right-aligned
                besideStart =
                    time->geometry().right() - time->fontMetrics().horizontalAdvance(time->text());
            EXPECT_GE(besideStart - textEnd, 4) << label->objectName().toStdString() << " " << at;
        }
        // Nothing sticks out of the dialog or the time box.
        for (QWidget* control : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (control->isVisible()) {
                EXPECT_TRUE(dialog->rect().contains(control->geometry()))
                    << control->objectName().toStdString() << " " << at;
            }
        for (QWidget* time : {static_cast<QWidget*>(Child<QLabel>(*dialog, "lblTimePlayed")),
                              static_cast<QWidget*>(Child<QLabel>(*dialog, "lblTimeRemaining"))})
            EXPECT_TRUE(
                Child<QGroupBox>(*dialog, "grpTime")->contentsRect().contains(time->geometry()))
                << time->objectName().toStdString() << " " << at;
        if (scale == 1.0) {
            EXPECT_EQ(dialog->size(), QSize(306, 272)) << "the design's size at its font";
        }
        dialog->done(QDialog::Accepted);
    }
    dialog->setFont(design);
}

TEST_F(PreviewTest, ToolBarTakesTheStyleChosenInThePreferences) {
    AddTrack("track.wav", Second);
    const ColorMap standardColors = MakeStandardColorMap();
    for (bool xp : {true, false}) {
        SCOPED_TRACE(xp);
        prefs.XPStyles = xp;
        ShowDialog();
        const ColorMap& map =
            xp ? static_cast<const ColorMap&>(*Child<PaletteColorMap>(*dialog, "XpColors"))
               : standardColors;
        EXPECT_EQ(Child<QToolBar>(*dialog, "ActionToolBar")->styleSheet(),
                  ColorMapStyleSheet(map, xp, QApplication::palette()));
        dialog->close();
    }
}

TEST_F(PreviewTest, OpensOnTheSelectedTrackOrTheFirst) {
    const std::vector<std::string> names = {"one.wav", "two.wav", "three.wav"};
    for (size_t i = 0; i < names.size(); ++i)
        AddTrack(names[i], static_cast<uint32_t>(i + 1) * Second);
    struct Case {
        int selectedRow;
        int track;
        const char* remaining;
    };
    for (const Case c : {Case{2, 2, "00h 00m 03s"}, Case{-1, 0, "00h 00m 01s"}}) {
        SCOPED_TRACE(c.selectedRow);
        Child<TrackView>(*window, "lstTracks")->clearSelection();
        if (c.selectedRow >= 0)
            Child<TrackView>(*window, "lstTracks")->selectRow(c.selectedRow);
        bool seen = false;
        OnNextModal([&](QWidget* modal) {
            auto* shown = qobject_cast<PreviewDialog*>(modal);
            ASSERT_NE(shown, nullptr);
            seen = true;
            ASSERT_EQ(Child<QComboBox>(*shown, "cboTrack")->count(), 3);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(Child<QComboBox>(*shown, "cboTrack")->itemText(i).toStdString(),
                          dir.File(names[size_t(i)]));
            EXPECT_EQ(Child<QComboBox>(*shown, "cboTrack")->currentIndex(), c.track);
            EXPECT_EQ(shown->CurrentTrack(), c.track);
            EXPECT_EQ(Child<QLabel>(*shown, "lblTimeRemaining")->text().toStdString(), c.remaining);
            EXPECT_EQ(Child<QAction>(*shown, "ActionPrevious")->isEnabled(), c.track > 0);
            EXPECT_EQ(Child<QAction>(*shown, "ActionNext")->isEnabled(), c.track < 2);
            Child<QPushButton>(*shown, "btnOK")->click();
        });
        Child<QAction>(*window, "ActionPreviewTracks")->trigger();
        EXPECT_TRUE(seen);
    }
    EXPECT_TRUE(CapturedErrors().empty());
}

TEST_F(PreviewTest, PlaysFromTheStartSetOnTheBarThroughTheChosenDevice) {
    const Bytes audio = AddTrack("track.wav", 4 * Second);
    struct Case {
        std::string device; // empty: the system's default output
        std::string file;
    };
    for (const Case& c : {Case{"testcard", cardFile}, Case{"", defaultFile}}) {
        SCOPED_TRACE(c.device);
        prefs.PlaybackName = c.device;
        ShowDialog();
        Child<QSlider>(*dialog, "TrackBarPlay")->setValue(250); // half of 4 s: the start is 2 s in
        EXPECT_EQ(Played(), "00h 00m 02s");
        EXPECT_EQ(Remaining(), "00h 00m 02s");

        Child<QAction>(*dialog, "ActionPlay")->trigger();
        EXPECT_TRUE(dialog->Player()->IsPlaying());
        EXPECT_TRUE(Child<QTimer>(*dialog, "ProgressTimer")->isActive());
        EXPECT_FALSE(Child<QAction>(*dialog, "ActionPlay")->isEnabled());
        EXPECT_TRUE(Child<QAction>(*dialog, "ActionPlay")->shortcut().isEmpty());
        EXPECT_EQ(Child<QAction>(*dialog, "ActionPause")->shortcut(), CtrlP);

        PlayOut();
        // Ran out: the device is closed and the display rewound at once.
        ExpectIdle("00h 00m 04s");
        EXPECT_EQ(Recorded(c.file), Bytes(audio.begin() + 2 * Second, audio.end()));
        dialog->close();
    }
    EXPECT_TRUE(CapturedErrors().empty());
}

TEST_F(PreviewTest, PauseOnAnIdleDialogPlaysAndThenPauses) {
    AddTrack("track.wav", 10 * Second);
    ShowDialog();
    Child<QAction>(*dialog, "ActionPause")->trigger();
    EXPECT_TRUE(dialog->Player()->IsPlaying());
    EXPECT_FALSE(dialog->Player()->IsPaused());

    Child<QAction>(*dialog, "ActionPause")->trigger();
    EXPECT_TRUE(dialog->Player()->IsPaused());
    EXPECT_FALSE(Child<QAction>(*dialog, "ActionPlay")->isEnabled())
        << "a paused playback is still playing";
    Child<QAction>(*dialog, "ActionPause")->trigger();
    EXPECT_FALSE(dialog->Player()->IsPaused());

    Child<QAction>(*dialog, "ActionStop")->trigger();
    ExpectIdle("00h 00m 10s");
    EXPECT_TRUE(CapturedErrors().empty());
}

// The commands' keys: Ctrl+P plays while idle and pauses while playing, Ctrl+F and Ctrl+B step
// to the next and the previous track, Ctrl+S stops.
TEST_F(PreviewTest, KeysPlayPauseStepAndStop) {
    AddTrack("one.wav", 10 * Second);
    AddTrack("two.wav", 10 * Second);
    ShowDialog();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    const auto press = [this](Qt::Key key) {
        QTest::keyClick(Child<QComboBox>(*dialog, "cboTrack"), key, Qt::ControlModifier);
    };

    press(Qt::Key_P);
    EXPECT_TRUE(dialog->Player()->IsPlaying());
    EXPECT_FALSE(dialog->Player()->IsPaused());
    press(Qt::Key_P);
    EXPECT_TRUE(dialog->Player()->IsPaused());
    press(Qt::Key_P);
    EXPECT_FALSE(dialog->Player()->IsPaused());
    EXPECT_TRUE(dialog->Player()->IsPlaying());
    press(Qt::Key_F);
    EXPECT_EQ(dialog->CurrentTrack(), 1);
    EXPECT_TRUE(dialog->Player()->IsPlaying());
    press(Qt::Key_B);
    EXPECT_EQ(dialog->CurrentTrack(), 0);

    press(Qt::Key_S);
    ExpectIdle("00h 00m 10s");
    press(Qt::Key_P);
    EXPECT_TRUE(dialog->Player()->IsPlaying()) << "Play has Ctrl+P back";
    EXPECT_FALSE(dialog->Player()->IsPaused());
    dialog->close();
    EXPECT_TRUE(CapturedErrors().empty());
}

TEST_F(PreviewTest, NextAndPreviousStopAtTheEndsAndPlayOnWithTheNewTrack) {
    AddTrack("one.wav", 10 * Second);
    AddTrack("two.wav", 2 * Second);
    AddTrack("three.wav", 3 * Second);
    ShowDialog();
    Child<QAction>(*dialog, "ActionPlay")->trigger();
    ASSERT_TRUE(dialog->Player()->IsPlaying());

    struct Step {
        std::function<void()> act;
        int track;
        const char* remaining;
    };
    const Step steps[] = {
        {[&] { Child<QAction>(*dialog, "ActionNext")->trigger(); }, 1, "00h 00m 02s"},
        {[&] { Child<QAction>(*dialog, "ActionNext")->trigger(); }, 2, "00h 00m 03s"},
        {[&] { dialog->NextTrack(); }, 2, "00h 00m 03s"},
        {[&] { Child<QAction>(*dialog, "ActionPrevious")->trigger(); }, 1, "00h 00m 02s"},
        {[&] { Child<QAction>(*dialog, "ActionPrevious")->trigger(); }, 0, "00h 00m 10s"},
        {[&] { dialog->PreviousTrack(); }, 0, "00h 00m 10s"},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        steps[i].act();
        EXPECT_EQ(Child<QComboBox>(*dialog, "cboTrack")->currentIndex(), steps[i].track);
        EXPECT_EQ(dialog->CurrentTrack(), steps[i].track);
        EXPECT_TRUE(dialog->Player()->IsPlaying()) << "a player's Next plays on";
        EXPECT_EQ(Remaining(), steps[i].remaining);
        EXPECT_EQ(Child<QAction>(*dialog, "ActionPrevious")->isEnabled(), steps[i].track > 0);
        EXPECT_EQ(Child<QAction>(*dialog, "ActionNext")->isEnabled(), steps[i].track < 2);
    }
    EXPECT_TRUE(CapturedErrors().empty());
}

// As in a player: Space plays and pauses wherever it presses no button, Pause stays down while
// paused, and Next and Previous go on playing the new track (a paused one stays stopped).
TEST_F(PreviewTest, SpacePlaysAndPausesAndNextAndPreviousGoOnPlaying) {
    AddTrack("one.wav", 10 * Second);
    AddTrack("two.wav", 10 * Second);
    ShowDialog();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    auto* pauseButton =
        qobject_cast<QToolButton*>(Child<QToolBar>(*dialog, "ActionToolBar")
                                       ->widgetForAction(Child<QAction>(*dialog, "ActionPause")));
    ASSERT_NE(pauseButton, nullptr);
    struct Step {
        const char* what;
        std::function<void()> act;
        bool playing, paused;
        int track;
    };
    const auto space = [&](QWidget* on) {
        return [this, on] {
            on->setFocus();
            QTest::keyClick(on, Qt::Key_Space);
        };
    };
    const Step steps[] = {
        {"Space on the track box", space(Child<QComboBox>(*dialog, "cboTrack")), true, false, 0},
        {"Space on the start bar", space(Child<QSlider>(*dialog, "TrackBarPlay")), true, true, 0},
        {"Space again", space(Child<QComboBox>(*dialog, "cboTrack")), true, false, 0},
        {"Next", [&] { Child<QAction>(*dialog, "ActionNext")->trigger(); }, true, false, 1},
        {"Previous", [&] { Child<QAction>(*dialog, "ActionPrevious")->trigger(); }, true, false, 0},
        {"Space", space(Child<QComboBox>(*dialog, "cboTrack")), true, true, 0},
        {"Next while paused", [&] { Child<QAction>(*dialog, "ActionNext")->trigger(); }, false,
         false, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(dialog->Player()->IsPlaying(), step.playing);
        EXPECT_EQ(dialog->Player()->IsPaused(), step.paused);
        EXPECT_EQ(pauseButton->isChecked(), step.paused) << "Pause is down exactly while paused";
        EXPECT_EQ(dialog->CurrentTrack(), step.track);
        EXPECT_EQ(Child<QComboBox>(*dialog, "cboTrack")->currentIndex(), step.track);
    }
    EXPECT_TRUE(CapturedErrors().empty());
}

// Nothing the user does while a stop runs runs inside it, where it could free or restart the
// player in the middle of the stop: each command already waiting when the stop begins is
// carried out after it.
TEST_F(PreviewTest, CommandsWaitingDuringAStopAreCarriedOutAfterIt) {
    AddTrack("one.wav", 10 * Second);
    AddTrack("two.wav", 10 * Second);
    const auto closed = [&] {
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->Player(), nullptr);
    };
    const auto playing = [&] {
        EXPECT_TRUE(dialog->Player()->IsPlaying());
    };
    struct Case {
        const char* name;
        int track; // the track playing when the stop begins
        std::function<void()> command;
        std::function<void()> done;
    };
    const Case cases[] = {
        {"close", 0, [&] { dialog->close(); }, closed},
        {"OK", 0, [&] { Child<QPushButton>(*dialog, "btnOK")->click(); }, closed},
        {"Esc", 0, [&] { QTest::keyClick(dialog.get(), Qt::Key_Escape); }, closed},
        {"Play", 0, [&] { Child<QAction>(*dialog, "ActionPlay")->trigger(); }, playing},
        {"Pause", 0, [&] { Child<QAction>(*dialog, "ActionPause")->trigger(); }, playing},
        {"Ctrl+P", 0,
         [&] {
             QTest::keyClick(Child<QComboBox>(*dialog, "cboTrack"), Qt::Key_P, Qt::ControlModifier);
         },
         playing},
        {"Next", 0, [&] { Child<QAction>(*dialog, "ActionNext")->trigger(); },
         [&] {
             EXPECT_EQ(dialog->CurrentTrack(), 1);
         }},
        {"Previous", 1, [&] { Child<QAction>(*dialog, "ActionPrevious")->trigger(); },
         [&] {
             EXPECT_EQ(dialog->CurrentTrack(), 0);
         }},
        {"bar", 0, [&] { Child<QSlider>(*dialog, "TrackBarPlay")->setValue(250); },
         [&] {
             EXPECT_EQ(Remaining(), "00h 00m 05s");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowDialog();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        Child<QComboBox>(*dialog, "cboTrack")->setCurrentIndex(c.track);
        dialog->TrackChosen();
        Child<QAction>(*dialog, "ActionPlay")->trigger();
        ASSERT_TRUE(dialog->Player()->IsPlaying());

        bool stopping = true;
        bool ranInsideTheStop = false;
        QMetaObject::invokeMethod(
            dialog.get(),
            [&] {
                // Inside the stop the command would free or restart the player under it.
                ranInsideTheStop = stopping;
                if (!stopping)
                    c.command();
            },
            Qt::QueuedConnection);
        Child<QAction>(*dialog, "ActionStop")->trigger();
        stopping = false;
        EXPECT_FALSE(ranInsideTheStop);
        EXPECT_FALSE(dialog->Player()->IsPlaying());

        QCoreApplication::sendPostedEvents(dialog.get());
        c.done();
        dialog->close();
        EXPECT_TRUE(CapturedErrors().empty());
    }
}

// A Pause that lands after the last sample has played, before the player has noticed the end,
// leaves the device closed once it does: the next Play is heard.
TEST_F(PreviewTest, APauseAfterTheLastSampleLeavesTheDeviceClosed) {
    const Bytes audio = AddTrack("short.wav", Second / 2);
    ShowDialog();
    Child<QAction>(*dialog, "ActionPlay")->trigger();
    // Every frame written and played by the output; the player's timer has not looked yet.
    const uint64_t frames = Second / 2 / 2;
    const auto played = [&] {
        SoundOutput& output = dialog->Player()->Output();
        return output.framesWritten() == frames && output.framesPlayed() == frames;
    };
    QElapsedTimer timer;
    timer.start();
    while (!played() && timer.elapsed() < 5000)
        QThread::msleep(5);
    ASSERT_TRUE(played());
    ASSERT_TRUE(dialog->Player()->IsPlaying());
    Child<QAction>(*dialog, "ActionPause")->trigger();
    ASSERT_TRUE(dialog->Player()->IsPaused());

    PlayOut(); // the device closes and the display rewinds as the end is noticed
    ExpectIdle("00h 00m 00s");
    ASSERT_EQ(Recorded(cardFile), audio);

    Child<QAction>(*dialog, "ActionPlay")->trigger();
    PlayOut();
    const Bytes again = Recorded(cardFile);
    ASSERT_GE(again.size(), audio.size());
    EXPECT_TRUE(std::equal(audio.begin(), audio.end(), again.end() - audio.size()));
    EXPECT_TRUE(CapturedErrors().empty());
}

TEST_F(PreviewTest, MovingTheBarDuringPlaybackStopsItAndReturnsTheBarToZero) {
    const Bytes audio = AddTrack("track.wav", 4 * Second);
    ShowDialog();
    Child<QSlider>(*dialog, "TrackBarPlay")->setValue(125);
    Child<QAction>(*dialog, "ActionPlay")->trigger();
    ASSERT_TRUE(dialog->Player()->IsPlaying());

    Child<QSlider>(*dialog, "TrackBarPlay")->setValue(300); // the user's move
    ExpectIdle("00h 00m 04s");

    // The next playback starts at the beginning.
    Child<QAction>(*dialog, "ActionPlay")->trigger();
    PlayOut();
    dialog->close();
    const Bytes recorded = Recorded(cardFile);
    ASSERT_GE(recorded.size(), audio.size());
    EXPECT_TRUE(std::equal(audio.begin(), audio.end(), recorded.end() - std::ssize(audio)))
        << "the whole track after what the first playback got out";
    EXPECT_TRUE(CapturedErrors().empty());
}

TEST_F(PreviewTest, ClosingDuringPlaybackStopsTheSoundAndStoresThePosition) {
    window->Settings().Ini = std::make_unique<SettingsIniFile>();
    // More than the device takes at once.
    const Bytes audio = AddTrack("track.wav", 60 * Second);
    ShowDialog();
    dialog->move(40, 30);
    Child<QAction>(*dialog, "ActionPlay")->trigger();
    ASSERT_TRUE(dialog->Player()->IsPlaying());
    const QPoint position = dialog->pos();

    dialog->close();
    EXPECT_EQ(dialog->Player(), nullptr);
    EXPECT_FALSE(Child<QTimer>(*dialog, "ProgressTimer")->isActive());
    // Only what Play handed over reached the device, from the start of the track.
    const Bytes recorded = Recorded(cardFile);
    EXPECT_LT(recorded.size(), audio.size());
    EXPECT_TRUE(std::equal(recorded.begin(), recorded.end(), audio.begin()));
    EXPECT_EQ(window->Settings().Ini->ReadInteger("Setting", "PrevTop", -1), position.y());
    EXPECT_EQ(window->Settings().Ini->ReadInteger("Setting", "PrevLeft", -1), position.x());
    window->Settings().Ini.reset();
    EXPECT_TRUE(CapturedErrors().empty());
}

TEST_F(PreviewTest, TrackShorterThanOneSecondPlaysWhole) {
    const Bytes audio = AddTrack("short.wav", Second / 2);
    ShowDialog();
    ExpectIdle("00h 00m 00s");
    Child<QAction>(*dialog, "ActionPlay")->trigger();
    PlayOut();
    ExpectIdle("00h 00m 00s");
    EXPECT_EQ(Recorded(cardFile), audio);
    EXPECT_TRUE(CapturedErrors().empty());
}

// The bar at its end leaves nothing to play: the playback ends at once and the dialog is idle
// again, on the whole track.
TEST_F(PreviewTest, BarAtTheEndPlaysNothingAndEndsAtOnce) {
    AddTrack("track.wav", 2 * Second);
    ShowDialog();
    Child<QSlider>(*dialog, "TrackBarPlay")->setValue(500);
    EXPECT_EQ(Remaining(), "00h 00m 00s");
    Child<QAction>(*dialog, "ActionPlay")->trigger();
    PlayOut();
    ExpectIdle("00h 00m 02s");
    EXPECT_TRUE(Recorded(cardFile).empty());
    EXPECT_TRUE(CapturedErrors().empty());
}

TEST_F(PreviewTest, OpenErrorsGoToTheErrorBoxAndDeviceErrorsToAPlainMessage) {
    AddTrack("track.wav", 2 * Second);
    ShowDialog();

    std::filesystem::remove(dir.File("track.wav"));
    Child<QAction>(*dialog, "ActionPlay")->trigger();
    ASSERT_EQ(CapturedErrors().size(), 1u);
    EXPECT_EQ(CapturedErrors()[0].rfind("Cannot open file", 0), 0u) << CapturedErrors()[0];
    EXPECT_FALSE(dialog->Player()->IsOpen());
    ExpectIdle("00h 00m 02s");

    ClearErrors();
    WriteWav(dir.File("track.wav"), Format, 2 * Second);
    prefs.PlaybackName = "usbcard"; // no such device
    dialog->close();
    ShowDialog();
    const std::string message = PlayAndAnswerMessageBox();
    EXPECT_EQ(message, "No device driver present\r\nOpening wave device \"usbcard\"\n\nThe "
                       "playback device \"usbcard\" cannot be used. Choose another in Options > "
                       "Preferences > Settings.");
    ExpectIdle("00h 00m 02s");
    EXPECT_TRUE(CapturedErrors().empty());
}

// A track the chosen output cannot take (a card that plays only 48 kHz, which the plug layer
// cannot reach from 1 kHz) is refused in a plain message that names the file; nothing plays.
TEST_F(PreviewTest, AFormatTheOutputCannotTakeIsToldNamingTheFile) {
    std::ofstream(dir.File("asound.conf"), std::ios::app)
        << "pcm.only48k { type plug slave { pcm testcard rate 48000 }\n"
        << "  hint { show on; description \"48 kHz Card\" } }\n";
    const std::string file = dir.File("slow.wav");
    WriteWav(file, {.channels = 1, .sampleRate = 1000}, 4000);
    window->Tracks().AddTrack(file, 4000, 2000);
    window->ShowTracks();
    prefs.PlaybackName = "only48k";
    ShowDialog();
    const std::string message = PlayAndAnswerMessageBox();
    EXPECT_EQ(message, "WAV device not supported\r\nOpening wave device for \"" + file + "\"");
    ExpectIdle("00h 00m 02s");
    EXPECT_TRUE(Recorded(cardFile).empty());
    EXPECT_TRUE(CapturedErrors().empty());
}
// A file the main window opens is played from its first audio byte, whatever the letter case of
// its ids and the chunks before its audio; one of more than two channels opens, and the preview
// refuses it in the error box.
TEST_F(PreviewTest, PlaysWhatTheMainWindowOpens) {
    const Bytes audio = PatternAudio(Second / 2, 3);
    const FmtSpec mono{.channels = 1, .sampleRate = 16'000};
    struct Case {
        const char* name;
        Bytes file;
        std::string error;
    };
    const Case cases[] = {
        {"upper.wav", RiffWave({FmtChunk(mono, "FMT "), RiffChunk("data", audio)}, "riff"), ""},
        {"chunks.wav",
         RiffWave({FmtChunk({.channels = 1, .sampleRate = 16'000, .size = 18}),
                   RiffChunk("fact", Bytes(4, 1)), RiffChunk("LIST", Bytes(25, 2)),
                   RiffChunk("data", audio)}),
         ""},
        {"six.wav",
         RiffWave({FmtChunk({.channels = 6, .sampleRate = 16'000}), RiffChunk("data", audio)}),
         "Error: WAV file must be 1 or 2 channels."}, // the error box ends it with a period
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Child<QAction>(*window, "ActionNew")
            ->trigger(); // File > New: the next file sets the format
        std::filesystem::remove(cardFile);
        WriteFileBytes(dir.File(c.name), c.file);
        if (std::string(c.name) == "six.wav") {
            // Not even listed: opening refuses more than two channels without every format.
            EXPECT_EQ(MessageOf([&] { window->OpenFiles({dir.File(c.name)}); }),
                      "WAV file has 6 channels. It should be Mono or Stereo.");
            ClearErrors();
            continue;
        }
        window->OpenFiles({dir.File(c.name)});
        ASSERT_TRUE(CapturedErrors().empty()) << CapturedErrors()[0];
        ShowDialog();
        Child<QAction>(*dialog, "ActionPlay")->trigger();
        if (c.error.empty()) {
            PlayOut();
            EXPECT_EQ(Recorded(cardFile), audio);
            EXPECT_TRUE(CapturedErrors().empty());
        } else {
            ASSERT_EQ(CapturedErrors().size(), 1u);
            EXPECT_EQ(CapturedErrors()[0], c.error);
            EXPECT_FALSE(dialog->Player()->IsOpen());
            EXPECT_TRUE(Recorded(cardFile).empty());
        }
        dialog->close();
        ClearErrors();
    }
}

// The device is kept by its ALSA name: a device list that changes between the choice and Play
// (a card plugged in and listed first, a sound server started) never sends the sound to
// another device, and a chosen device that is gone is named in the message.
TEST_F(PreviewTest, PlaysOnTheChosenDeviceWhateverTheListDidSince) {
    const Bytes audio = AddTrack("track.wav", Second);
    const std::string secondFile = dir.File("second.raw");
    const std::string newFile = dir.File("new.raw");
    UseAlsaConfig(dir.File("before.conf"),
                  {{"testcard", "Test Card", cardFile}, {"second", "Second Card", secondFile}});
    prefs.PlaybackName = "second"; // chosen as the second entry of the list

    // A new card, listed first: the chosen one is now the third entry.
    UseAlsaConfig(dir.File("after.conf"), {{"newcard", "New Card", newFile},
                                           {"testcard", "Test Card", cardFile},
                                           {"second", "Second Card", secondFile}});
    ShowDialog();
    Child<QAction>(*dialog, "ActionPlay")->trigger();
    PlayOut();
    EXPECT_EQ(Recorded(secondFile), audio);
    EXPECT_TRUE(Recorded(cardFile).empty());
    EXPECT_TRUE(Recorded(newFile).empty());
    dialog->close();

    // The chosen card unplugged: nothing plays anywhere, and the message names it.
    std::filesystem::remove(secondFile);
    UseAlsaConfig(dir.File("gone.conf"),
                  {{"newcard", "New Card", newFile}, {"testcard", "Test Card", cardFile}},
                  defaultFile);
    ShowDialog();
    const std::string message = PlayAndAnswerMessageBox();
    EXPECT_EQ(message, "No device driver present\r\nOpening wave device \"second\"\n\nThe "
                       "playback device \"second\" cannot be used. Choose another in Options > "
                       "Preferences > Settings.");
    ExpectIdle("00h 00m 01s");
    for (const std::string& file : {cardFile, newFile, defaultFile, secondFile})
        EXPECT_TRUE(Recorded(file).empty()) << file;
    EXPECT_TRUE(CapturedErrors().empty());
}

} // namespace
