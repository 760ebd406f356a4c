// Save All from the main window: the save dialog, the join dialog and the joined file.

#include "app/EventHook.h"
#include "app/MainWindow.h"
#include "app/SaveCommand.h"
#include "gui/JoinProgressDialog.h"
#include "gui/SettingsStore.h"
#include "gui/TermSignal.h"
#include "join/OpenWave.h"
#include "join/SaveRules.h"

#include "GuiTestSupport.h"
#include "SlowDisk.h"
#include "TestFiles.h"
#include "support/Tracer.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t B = 176'400;

struct SaveAllTest : ::testing::Test {
    SaveAllTest() {
        MakeWindow();
        ClearErrors();
    }
    ~SaveAllTest() override { window.reset(); }

    // A new window, in the place of the one there was, whose joins copy through the test's
    // SlowDisk while one lives.
    void MakeWindow() {
        DiskAccess disk;
        disk.FreeSpace = [this](const std::string&) {
            // What the user sees while the join runs.
            windowEnabledDuringJoin = window->isEnabled();
            joinDialogShown = joinDialog->isVisible();
            return int64_t{1} << 40;
        };
        disk.CopyRange = CopyThroughSlowDisk;
        window = std::make_unique<MainWindow>(prefs, std::vector<std::string>{},
                                              TestServices(answers.Chooser(), std::move(disk)));
        // Found once here: the free space query runs on the join's thread.
        joinDialog = JoinDialog();
    }

    // Lists t1.wav .. tN.wav of `seconds` each, as opening them would.
    std::vector<Bytes> AddTracks(int count, uint32_t seconds) {
        std::vector<Bytes> audio;
        for (int i = 1; i <= count; ++i) {
            const std::string name = dir.File("t" + std::to_string(i) + ".wav");
            audio.push_back(WriteWav(name, {}, seconds * B, i));
            window->Tracks().AddTrack(name, seconds * B, B);
            prefs.LastFile.SetFullName(name);
        }
        Child<QAction>(*window, "ActionSaveTracks")->setEnabled(true);
        return audio;
    }

    // The next message box shown over the window once the join dialog has gone: its text and
    // icon, filled in when it shows (it is then closed). Arm it before the command.
    struct Said {
        std::string text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };
    using Message = std::shared_ptr<Said>;
    Message NextMessage() {
        auto said = std::make_shared<Said>();
        OnNextModal(
            [said](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                ASSERT_NE(box, nullptr);
                said->text = box->text().toStdString();
                said->icon = box->icon();
                box->accept();
            },
            10000, [join = JoinDialog()](QWidget* modal) { return modal != join; });
        return said;
    }

    // On a slow disk: copy number `call` waits while the GUI thread runs `act`, so that it acts
    // in the middle of the join.
    void DuringCopy(SlowDisk& disk, int call, std::function<void()> act) {
        DuringCopyWhen(
            disk, [call](int made) { return made == call; }, std::move(act));
    }
    // The same at the first copy for which `at` holds.
    void DuringCopyWhen(SlowDisk& disk, std::function<bool(int made)> at,
                        std::function<void()> act) {
        // The dialog is found here: the disk is called on the join's thread.
        disk.OnCall = [join = JoinDialog(), &disk, at = std::move(at), act = std::move(act),
                       done = false](int made) mutable {
            if (done || !at(made))
                return;
            done = true;
            QMetaObject::invokeMethod(
                join,
                [&disk, act] {
                    act();
                    disk.Release();
                },
                Qt::QueuedConnection);
            disk.Hold();
        };
    }

    void EndDuringJoin(const std::function<void()>& end);

    TempDir dir;
    Preferences prefs;
    // Answers the window's file dialogs; declared before the window, which uses it to its end.
    testing_support::FileAnswers answers;
    std::unique_ptr<MainWindow> window;
    JoinProgressDialog* joinDialog = nullptr; // the window's
    bool windowEnabledDuringJoin = true;
    bool joinDialogShown = false;
};

TEST_F(SaveAllTest, SavesThroughTheDialogIntoOneFile) {
    const std::vector<Bytes> audio = AddTracks(2, 3);
    prefs.GapLength = 1;
    const std::string output = dir.File("joined.wav");
    QString startFolder;
    std::pair<int, int> barBefore;
    answers.Save = [&](QFileDialog& dialog) {
        startFolder = dialog.directory().absolutePath();
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.defaultSuffix(), "wav");
        EXPECT_EQ(dialog.nameFilters(), (QStringList{"WAV Files (*.wav)", "All files (*)"}));
        EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        return output;
    };
    // The bar before the first source: empty, not Qt's busy animation (a range of 0..0).
    QTimer::singleShot(0, JoinDialog(), [&] {
        barBefore = {Child<QProgressBar>(*JoinDialog(), "ProgressCopy")->maximum(),
                     Child<QProgressBar>(*JoinDialog(), "ProgressCopy")->value()};
    });
    Child<QAction>(*window, "ActionSaveTracks")->trigger();

    EXPECT_EQ(barBefore, std::make_pair(1, 0));
    EXPECT_EQ(CapturedErrors(), std::vector<std::string>{});
    EXPECT_EQ(startFolder.toStdString(), dir.Path().string()) << "the last opened file's folder";
    EXPECT_FALSE(windowEnabledDuringJoin);
    EXPECT_TRUE(joinDialogShown);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(JoinDialog()->isVisible());
    EXPECT_EQ(JoinDialog()->windowTitle(), "Joining t2.wav...");
    EXPECT_EQ(Child<QLabel>(*JoinDialog(), "lblTrackCount")->text(), "Track 2 of 2");
    // Two tracks of 3 s with a gap of 1 s.
    EXPECT_EQ(window->statusBar()->currentMessage(), "Saved joined.wav (0:07)");
    Bytes expected = audio[0];
    expected.insert(expected.end(), B, 0);
    expected.insert(expected.end(), audio[1].begin(), audio[1].end());
    EXPECT_EQ(ReadFileBytes(output), MakeWav({}, expected));

    // A second save proposes the previous output; the target folder rules the start otherwise.
    fs::create_directory(dir.File("target"));
    prefs.TargetDir.SetDir(dir.File("target"));
    prefs.SameAsWaveDir = false;
    QStringList proposed;
    answers.Save = [&](QFileDialog& dialog) {
        proposed = dialog.selectedFiles();
        return std::string();
    };
    Child<QAction>(*window, "ActionSaveTracks")->trigger();
    EXPECT_EQ(proposed, QStringList{QString::fromStdString(output)});
    EXPECT_EQ(Child<SaveCommand>(*window, "SaveCommand")->OutputFolder().Dir, dir.File("target"));
    EXPECT_EQ(CapturedErrors(), std::vector<std::string>{});

    // The next join's dialog does not show the last join's file, not even in its first frame.
    QStringList shownCaptions;
    const EventHook showing(JoinDialog(), [&](QEvent* event) {
        if (event->type() == QEvent::Show || event->type() == QEvent::Paint)
            shownCaptions << JoinDialog()->windowTitle();
        return false;
    });
    answers.Save = [&](QFileDialog&) {
        return dir.File("again.wav");
    };
    Child<QAction>(*window, "ActionSaveTracks")->trigger();
    ASSERT_FALSE(shownCaptions.isEmpty());
    EXPECT_EQ(shownCaptions.first(), "Saving Wave File") << shownCaptions.join(", ").toStdString();
}

// A source that holds more audio than its header declares is kept, and the user is told once,
// after the join, with the window already back.
TEST_F(SaveAllTest, KeptSourcesAreToldInOneBoxAfterTheJoin) {
    const std::vector<Bytes> audio = AddTracks(3, 1);
    for (const int i : {2, 3}) {
        Bytes zero = MakeWav({}, audio[static_cast<size_t>(i - 1)]);
        std::fill_n(zero.begin() + 40, 4, 0); // data size 0, the audio behind it
        WriteFileBytes(dir.File("t" + std::to_string(i) + ".wav"), zero);
        window->Tracks().At(i - 1).Size = 0;
    }
    prefs.DeleteFiles = true;
    answers.Save = [&](QFileDialog&) {
        return dir.File("joined.wav");
    };
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool windowBack = false;
    int boxes = 0;
    OnNextModal(
        [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            ++boxes;
            text = box->text();
            icon = box->icon();
            windowBack = window->isEnabled() && !JoinDialog()->isVisible();
            box->accept();
        },
        5000, [join = JoinDialog()](QWidget* modal) { return modal != join; });
    Child<QAction>(*window, "ActionSaveTracks")->trigger();

    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(
        text.toStdString(),
        dir.File("t2.wav") + " was not deleted: it holds more audio than its header declares.\n" +
            dir.File("t3.wav") + " was not deleted: it holds more audio than its header declares.");
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_TRUE(windowBack);
    // A source of 1 s makes no step: its bar stands empty rather than busy.
    EXPECT_EQ(Child<QProgressBar>(*JoinDialog(), "ProgressCopy")->maximum(), 1);
    EXPECT_EQ(Child<QProgressBar>(*JoinDialog(), "ProgressCopy")->value(), 0);
    EXPECT_EQ(CapturedErrors(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(dir.File("t1.wav")));
    EXPECT_TRUE(fs::exists(dir.File("t2.wav")));
    EXPECT_TRUE(fs::exists(dir.File("t3.wav")));
    EXPECT_EQ(ReadFileBytes(dir.File("joined.wav")), MakeWav({}, audio[0]));
}

// A source whose header declares far more than it holds (sox writing to a pipe) is the audio it
// holds, in the list and in the join, and one box says so once the join is done.
TEST_F(SaveAllTest, ASourceShorterThanItsHeaderIsJoinedAsItIsAndTold) {
    const std::vector<Bytes> audio = AddTracks(1, 1);
    const Bytes held = PatternAudio(B / 2, 2);
    Bytes piped = MakeWav({}, held);
    for (int i = 0; i < 4; ++i) {
        piped[4 + i] = static_cast<uint8_t>(0x7FFFF024u >> (8 * i));
        piped[40 + i] = static_cast<uint8_t>(0x7FFFF000u >> (8 * i));
    }
    WriteFileBytes(dir.File("piped.wav"), piped);
    // Listed as opening lists it: the audio it holds.
    TrackList opened;
    AddWaveFile(dir.File("piped.wav"), opened, FormatPolicy::Plain());
    EXPECT_EQ(opened.At(0).Size, int64_t{B / 2});
    window->Tracks().AddTrack(dir.File("piped.wav"), opened.At(0).Size, B);
    answers.Save = [&](QFileDialog&) {
        return dir.File("joined.wav");
    };
    QString text;
    int boxes = 0;
    OnNextModal(
        [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            ++boxes;
            text = box->text();
            box->accept();
        },
        5000, [join = JoinDialog()](QWidget* modal) { return modal != join; });
    Child<QAction>(*window, "ActionSaveTracks")->trigger();

    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(text.toStdString(),
              dir.File("piped.wav") +
                  " is shorter than its header says: the audio it holds was joined.");
    EXPECT_EQ(CapturedErrors(), std::vector<std::string>{});
    Bytes expected = audio[0];
    expected.insert(expected.end(), held.begin(), held.end());
    EXPECT_EQ(ReadFileBytes(dir.File("joined.wav")), MakeWav({}, expected));
}

TEST_F(SaveAllTest, CancelStopsTheJoinAndGivesTheWindowBack) {
    AddTracks(2, 6);
    prefs.DeleteFiles = true;
    answers.Save = [&](QFileDialog&) {
        return dir.File("out.wav");
    };
    // Clicked while the first copy waits; the join stops once that run is done, before its
    // first step: nothing of the track is kept, and the file already at the output's name (if
    // any) stays as it was, with nothing left beside it. The message says which.
    const Bytes old = MakeWav({}, PatternAudio(5 * B, 9));
    for (const bool oldFile : {true, false}) {
        SCOPED_TRACE(oldFile ? "over an old file" : "under a new name");
        std::vector<std::string> left{"t1.wav", "t2.wav"};
        fs::remove(dir.File("out.wav"));
        if (oldFile) {
            WriteFileBytes(dir.File("out.wav"), old);
            left.insert(left.begin(), "out.wav");
        }
        SlowDisk disk(std::chrono::milliseconds(0));
        DuringCopy(disk, 1, [this] { Child<QPushButton>(*JoinDialog(), "btnCancel")->click(); });
        const Message said = NextMessage();
        Child<QAction>(*window, "ActionSaveTracks")->trigger();

        EXPECT_EQ(said->text,
                  "Copying Cancelled.\n" + (oldFile ? dir.File("out.wav") + " was left as it was."
                                                    : std::string("Nothing was saved.")));
        EXPECT_EQ(said->icon, QMessageBox::Information) << "a cancel asked for is no error";
        EXPECT_EQ(CapturedErrors(), std::vector<std::string>{});
        EXPECT_TRUE(window->isEnabled());
        EXPECT_FALSE(JoinDialog()->isVisible());
        EXPECT_EQ(FolderNames(dir.Path().string()), left);
        if (oldFile) {
            EXPECT_EQ(ReadFileBytes(dir.File("out.wav")), old);
        }
    }
}

// The copy runs beside the window: on a slow disk the bar moves while it copies, and Cancel,
// Esc or closing the dialog is answered once the run in hand is done, the output cut back to
// the last step made.
TEST_F(SaveAllTest, OnASlowDiskTheBarMovesAndEveryWayToCancelStopsTheCopySoon) {
    const std::vector<Bytes> audio = AddTracks(1, 20);
    answers.Save = [&](QFileDialog&) {
        return dir.File("out.wav");
    };
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Cancel",
         [this] {
             Child<QPushButton>(*JoinDialog(), "btnCancel")->click();
         }},
        {"Esc",
         [this] {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(JoinDialog(), &esc);
         }},
        {"close",
         [this] {
             JoinDialog()->close();
         }},
    };
    for (const auto& [way, cancel] : ways) {
        SCOPED_TRACE(way);
        ClearErrors();
        SlowDisk disk;
        constexpr int CancelCall = 24; // about 4 steps of 2 s in
        int barAtCancel = -1;
        DuringCopy(disk, CancelCall, [&] {
            barAtCancel = Child<QProgressBar>(*JoinDialog(), "ProgressCopy")->value();
            cancel();
        });
        const Message said = NextMessage();
        Child<QAction>(*window, "ActionSaveTracks")->trigger();

        EXPECT_EQ(said->text,
                  "Copying Cancelled.\n" + dir.File("out.wav") + " holds what was copied so far.");
        EXPECT_GE(barAtCancel, 1) << "the bar stood still while the copy ran";
        // A run takes about 25 ms: at most three more copies of 10 ms each.
        EXPECT_LE(disk.Calls() - CancelCall, 3);
        const Bytes out = ReadFileBytes(dir.File("out.wav"));
        ASSERT_GE(out.size(), 44u);
        const size_t copied = out.size() - 44;
        EXPECT_EQ(copied % (2 * B), 0u) << "not cut back to a step";
        EXPECT_LT(copied, 20u * B);
        EXPECT_EQ(out, MakeWav({}, Bytes(audio[0].begin(), audio[0].begin() + copied)));
    }
}

// The join works on its own copy of the list while its dialog stands over the disabled window:
// even a command that reached the window (New, which frees the list) changes nothing of what is
// joined. The dialog is not modal: Qt would drop the window manager's close of a window that a
// modal dialog blocks, and closing the window must end the join.
TEST_F(SaveAllTest, TheJoinReadsItsOwnCopyOfTheTrackList) {
    const std::vector<Bytes> audio = AddTracks(2, 3);
    answers.Save = [&](QFileDialog&) {
        return dir.File("out.wav");
    };
    SlowDisk disk;
    QWidget* modal = nullptr;
    QWindow* modalWindow = nullptr;
    bool windowEnabled = true;
    bool dialogShown = false;
    DuringCopy(disk, 2, [&] {
        modal = QApplication::activeModalWidget();
        modalWindow = QGuiApplication::modalWindow();
        windowEnabled = window->isEnabled();
        dialogShown = JoinDialog()->isVisible();
        Child<QAction>(*window, "ActionNew")->trigger();
    });
    Child<QAction>(*window, "ActionSaveTracks")->trigger();

    EXPECT_EQ(modal, nullptr);
    EXPECT_EQ(modalWindow, nullptr);
    EXPECT_TRUE(dialogShown);
    EXPECT_FALSE(windowEnabled);
    EXPECT_EQ(CapturedErrors(), std::vector<std::string>{});
    Bytes expected = audio[0];
    expected.insert(expected.end(), audio[1].begin(), audio[1].end());
    EXPECT_EQ(ReadFileBytes(dir.File("out.wav")), MakeWav({}, expected));
}

// Ends the program by `end` in the middle of a join with "Delete files progressively" on: the
// join is cancelled and waited for, then the window closes as usual (settings and trace written)
// with no box for that cancel. Sources deleted so far are wholly in the valid output; the others
// are untouched.
void SaveAllTest::EndDuringJoin(const std::function<void()>& end) {
    const std::vector<Bytes> audio = AddTracks(4, 3);
    std::vector<Bytes> files;
    for (int i = 1; i <= 4; ++i)
        files.push_back(ReadFileBytes(dir.File("t" + std::to_string(i) + ".wav")));
    prefs.DeleteFiles = true;
    prefs.GapLength = 1;
    answers.Save = [&](QFileDialog&) {
        return dir.File("out.wav");
    };
    const std::string trace = TestServices().TraceDirectory + "/BrindleTrace.txt";
    const std::string settings = SettingsFileName();
    fs::remove(trace);
    fs::remove(settings);
    window->Settings().Ini = std::make_unique<SettingsIniFile>(); // as the first showing leaves it
    SlowDisk disk;
    bool joinEndedFirst = false;
    bool settingsAndTrace = false;
    // A second into the third track: two tracks and two gaps of 1 s are in the output.
    const auto inTrackThree = [&](int) {
        std::error_code absent; // the output takes its name with its first steps
        return fs::file_size(dir.File("out.wav"), absent) > 44 + 9 * B && !absent;
    };
    DuringCopyWhen(disk, inTrackThree, [&] {
        disk.Release();
        end();
        joinEndedFirst = !JoinDialog()->Engine().HasOutFile();
        settingsAndTrace =
            fs::exists(trace) && FileText(settings).find("[Preferences]") != std::string::npos;
    });
    Child<QAction>(*window, "ActionSaveTracks")->trigger();
    EXPECT_TRUE(joinEndedFirst) << "the window closed while the join ran";
    EXPECT_TRUE(settingsAndTrace);
    EXPECT_EQ(CapturedErrors(), std::vector<std::string>{});

    const Bytes out = ReadFileBytes(dir.File("out.wav"));
    ASSERT_GE(out.size(), 44u);
    EXPECT_EQ(out, MakeWav({}, Bytes(out.begin() + 44, out.end()))) << "header and audio differ";
    size_t at = 44;
    int deleted = 0;
    for (size_t i = 0; i < audio.size(); ++i) {
        const std::string name = dir.File("t" + std::to_string(i + 1) + ".wav");
        if (!fs::exists(name)) {
            ++deleted;
            ASSERT_LE(at + audio[i].size(), out.size()) << name;
            EXPECT_TRUE(
                std::equal(audio[i].begin(), audio[i].end(), out.begin() + static_cast<long>(at)))
                << name;
        } else {
            EXPECT_EQ(ReadFileBytes(name), files[i]) << name;
        }
        at += audio[i].size() + B;
    }
    EXPECT_EQ(deleted, 2);
}

TEST_F(SaveAllTest, ClosingTheWindowDuringAJoinEndsTheJoinFirst) {
    EndDuringJoin([&] { EXPECT_TRUE(window->close()); });
}

// Ctrl+C in the terminal (SIGINT), SIGTERM (shutdown, kill) and SIGHUP end a join as closing the
// window does.
TEST_F(SaveAllTest, ATerminationSignalDuringAJoinEndsItAsClosingTheWindowDoes) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        bool handled = false;
        std::optional<TermSignalWatch> watch;
        watch.emplace([&] {
            handled = true;
            window->EndSession();
        });
        EndDuringJoin([&] {
            raise(signal);
            QElapsedTimer waited;
            waited.start();
            while (!handled && waited.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            EXPECT_TRUE(handled);
        });
        watch.reset();
        if (HasFailure())
            return;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            fs::remove(entry.path());
        MakeWindow();
        ClearErrors();
    }
}

// Without a join, the open dialogs are closed first, then the window, which writes the settings.
TEST_F(SaveAllTest, ATerminationSignalClosesTheOpenDialogsAndThenTheWindow) {
    std::optional<TermSignalWatch> watch;
    watch.emplace([&] { window->EndSession(); });
    const std::string settings = SettingsFileName();
    fs::remove(settings);
    window->Settings().Ini = std::make_unique<SettingsIniFile>();
    window->show();
    QMessageBox box(QMessageBox::Information, "Brindle", "Shown when the signal comes",
                    QMessageBox::Ok, window.get());
    QTimer::singleShot(0, [] { raise(SIGTERM); });
    bool boxStayed = false;
    QTimer::singleShot(5000, &box, [&] {
        boxStayed = true;
        box.done(QMessageBox::Ok);
    });
    box.exec();
    EXPECT_FALSE(boxStayed);
    QElapsedTimer waited;
    waited.start();
    while (window->isVisible() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    watch.reset();
    EXPECT_FALSE(window->isVisible());
    EXPECT_NE(FileText(settings).find("[Preferences]"), std::string::npos);
}

// Closing the window while the save dialog is up ends the command there: nothing is joined from
// the list that the closing has released.
TEST_F(SaveAllTest, ClosingTheWindowWhileTheSaveDialogIsUpJoinsNothing) {
    AddTracks(1, 1);
    answers.Save = [&](QFileDialog&) {
        EXPECT_TRUE(window->close());
        return dir.File("out.wav");
    };
    Child<QAction>(*window, "ActionSaveTracks")->trigger();
    EXPECT_FALSE(joinDialogShown);
    EXPECT_FALSE(fs::exists(dir.File("out.wav")));
    EXPECT_EQ(CapturedErrors(), std::vector<std::string>{});
}

TEST_F(SaveAllTest, RefusalsAndADialogCancelCreateNoFile) {
    AddTracks(1, 1);
    answers.Save = [&](QFileDialog&) {
        return std::string();
    };
    Child<QAction>(*window, "ActionSaveTracks")->trigger();
    EXPECT_FALSE(joinDialogShown);

    // A source whose header declares more than 2 GB with the other track.
    Bytes huge = MakeWav({}, PatternAudio(64));
    const uint32_t size = 2'147'483'604 - B;
    for (int i = 0; i < 4; ++i)
        huge[40 + i] = static_cast<uint8_t>(size >> (8 * i));
    WriteFileBytes(dir.File("huge.wav"), huge);
    fs::resize_file(dir.File("huge.wav"), 44 + uint64_t{size}); // sparse: it holds what it says
    window->Tracks().AddTrack(dir.File("huge.wav"), size, B);
    answers.Save = [&](QFileDialog&) {
        return dir.File("out.wav");
    };
    Child<QAction>(*window, "ActionSaveTracks")->trigger();

    EXPECT_EQ(CapturedErrors(),
              std::vector<std::string>{"The total WAV file size cannot be larger than 2Gb."});
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(JoinDialog()->isVisible());
    EXPECT_EQ(fs::directory_iterator(dir.Path())->path().filename(), "huge.wav");
    EXPECT_FALSE(fs::exists(dir.File("out.wav")));
}

// Save All onto a file another join is writing, or with a CUE sheet that is the joined file
// through a symlink: refused in one box before anything is written or deleted, the file at the
// chosen name as it was.
TEST_F(SaveAllTest, AnOutputInUseOrASheetOnItIsRefusedBeforeAnythingIsWritten) {
    AddTracks(2, 1);
    prefs.DeleteFiles = true;
    const std::string out = dir.File("out.wav");
    WriteFileBytes(out, Bytes{1, 2, 3});
    answers.Save = [&](QFileDialog&) {
        return out;
    };
    struct Idle : IJoinProgress {
        void SetCaption(const std::string&) override {}
        void SetRange(int32_t) override {}
        void SetPosition(int32_t) override {}
    } idle;
    JoinEngine other(idle); // another join, started first
    other.CreateOutFile(out);
    Child<QAction>(*window, "ActionSaveTracks")->trigger();
    other.AbandonOutFile();

    fs::create_symlink(out, dir.File("out.cue"));
    prefs.CueSheet = true;
    Child<QAction>(*window, "ActionSaveTracks")->trigger();
    prefs.CueSheet = false;

    EXPECT_EQ(CapturedErrors(),
              (std::vector<std::string>{
                  out + " is being written by another join. Try again once it has ended.",
                  "The CUE sheet cannot be the joined file itself."}));
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(ReadFileBytes(out), (Bytes{1, 2, 3}));
    EXPECT_TRUE(fs::exists(dir.File("t1.wav")));
    EXPECT_TRUE(fs::exists(dir.File("t2.wav")));
}

TEST(JoinProgressDialogTest, LayoutAndEveryWayToCancel) {
    JoinProgressDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Saving Wave File");
    EXPECT_EQ(Child<QProgressBar>(dialog, "ProgressCopy")->maximum(), 1) << "empty, not busy";
    EXPECT_EQ(dialog.size(), QSize(313, 101));
    EXPECT_EQ(Child<QPushButton>(dialog, "btnCancel")->text(), "Cancel");
    EXPECT_EQ(Child<QPushButton>(dialog, "btnCancel")->geometry(), QRect(119, 68, 75, 25));
    EXPECT_EQ(Child<QProgressBar>(dialog, "ProgressCopy")->geometry(), QRect(24, 24, 265, 16));

    // Each way, pressed while a join runs, reaches that join's stop token; the next join
    // starts with a fresh one.
    for (const auto& cancel : std::vector<std::function<void()>>{
             [&] { Child<QPushButton>(dialog, "btnCancel")->click(); },
             [&] {
                 QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                 QApplication::sendEvent(&dialog, &esc);
             },
             [&] { dialog.close(); },
         }) {
        bool stoppedAtStart = true;
        bool stopped = false;
        dialog.RunJoin([&](JoinEngine& engine) {
            stoppedAtStart = engine.StopRequested();
            QMetaObject::invokeMethod(&dialog, cancel, Qt::QueuedConnection);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!engine.StopRequested() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            stopped = engine.StopRequested();
        });
        EXPECT_FALSE(stoppedAtStart);
        EXPECT_TRUE(stopped);
        EXPECT_TRUE(dialog.Cancelled());
        EXPECT_TRUE(dialog.isHidden()) << "the dialog goes once the join has ended";
    }
}

} // namespace
