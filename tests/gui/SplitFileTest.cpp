// File > Split a File... as a user meets it: the menu by its keys, the split dialog's table of
// pieces (a title edited with F2), its choices, the join dialog writing the pieces, and the
// refusal of a piece name that is taken.

#include "app/MainWindow.h"
#include "gui/JoinProgressDialog.h"
#include "gui/SplitDialog.h"
#include "gui/SplitPiecesModel.h"
#include "join/SaveRules.h"

#include "GuiTestSupport.h"
#include "RiffFiles.h"
#include "SlowDisk.h"
#include "TestFiles.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <filesystem>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t Rate = 8000; // 16-bit mono: 16,000 bytes a second

// A cue chunk of (id, frame) points and an adtl list labelling each.
Bytes Markers(const std::vector<std::pair<uint32_t, std::string>>& labels,
              const std::vector<uint32_t>& frames) {
    std::vector<std::pair<uint32_t, uint32_t>> points;
    for (size_t i = 0; i < frames.size(); ++i)
        points.emplace_back(labels[i].first, frames[i]);
    const Bytes cue = CueBody(points);
    Bytes list;
    PutId(list, "adtl");
    for (const auto& [id, label] : labels) {
        Bytes body;
        PutU32(body, id);
        body.insert(body.end(), label.begin(), label.end());
        body.push_back(0);
        const Bytes chunk = RiffChunk("labl", body);
        list.insert(list.end(), chunk.begin(), chunk.end());
    }
    Bytes out = RiffChunk("cue ", cue);
    const Bytes adtl = RiffChunk("LIST", list);
    out.insert(out.end(), adtl.begin(), adtl.end());
    return out;
}

struct SplitFileTest : ::testing::Test {
    SplitFileTest() {
        DiskAccess disk;
        disk.FreeSpace = [](const std::string&) {
            return int64_t{1} << 40;
        };
        disk.CopyRange = CopyThroughSlowDisk;
        window = std::make_unique<MainWindow>(prefs, std::vector<std::string>{},
                                              TestServices(answers.Chooser(), std::move(disk)));
        ClearErrors();
    }
    ~SplitFileTest() override { window.reset(); }

    // Shows the window (which reads the stored settings into the preferences) and starts with no
    // error seen.
    void ShowWindow() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ClearErrors();
    }
    // Opens File > Split a File... with Alt+F and its underlined letter.
    void ChooseSplitFromTheMenu() {
        QTest::keyClick(window->windowHandle(), Qt::Key_F, Qt::AltModifier);
        QWidget* menu = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = QApplication::activePopupWidget()); }));
        QTest::keyClick(menu, Qt::Key_T);
    }

    TempDir dir;
    Preferences prefs;
    // Answers the window's file dialogs; declared before the window, which uses it to its end.
    testing_support::FileAnswers answers;
    std::unique_ptr<MainWindow> window;
};

const auto IsSplitDialog = [](QWidget* modal) {
    return qobject_cast<SplitDialog*>(modal);
};

TEST_F(SplitFileTest, SplitsAtTheMarkersWithATitleEditedInTheTable) {
    const Bytes audio = PatternAudio(3 * 2 * Rate, 5); // 3 s
    const std::string file = dir.File("take.wav");
    WriteFileBytes(file, RiffWave({FmtChunk({1, 1, 16, Rate}), RiffChunk("data", audio),
                                   Markers({{1, "intro"}, {2, "song"}, {3, "outro"}},
                                           {0, Rate, 2 * Rate + 5})}));
    fs::create_directories(dir.File("pieces"));
    ShowWindow();
    prefs.SameAsWaveDir = false;
    prefs.TargetDir.SetDir(dir.File("pieces"));
    prefs.LastUsedDir = true;
    prefs.LastFile.SetFullName(file);
    QString startFolder;
    answers.Split = [&](QFileDialog& dialog) {
        startFolder = dialog.directory().absolutePath();
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        return file;
    };
    bool sawDialog = false;
    OnNextModal(
        [&](QWidget* modal) {
            auto* dialog = static_cast<SplitDialog*>(modal);
            sawDialog = true;
            dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            EXPECT_EQ(dialog->windowTitle(), "Split a File");
            EXPECT_TRUE(Child<QRadioButton>(*dialog, "radMarkers")->isChecked());
            EXPECT_FALSE(Child<QRadioButton>(*dialog, "radCueSheet")->isEnabled())
                << "no sheet beside the file";
            EXPECT_EQ(Child<QLineEdit>(*dialog, "edtTargetDirectory")->text().toStdString(),
                      dir.File("pieces"));
            auto* table = Child<QTableView>(*dialog, "tblPieces");
            const QAbstractItemModel* model = table->model();
            ASSERT_EQ(model->rowCount(), 3);
            EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Title");
            EXPECT_EQ(model->index(1, SplitPiecesModel::Start).data().toString(), "0:00:01.000");
            EXPECT_EQ(model->index(2, SplitPiecesModel::Length).data().toString(), "0:00:00.999");
            EXPECT_EQ(table->accessibleName(), "Pieces");
            // The second title, edited from the keyboard: F2, the new text, Enter.
            QWindow* keys = dialog->windowHandle();
            table->setFocus();
            EXPECT_TRUE(QTest::qWaitFor([&] { return table->hasFocus(); }));
            table->setCurrentIndex(model->index(1, SplitPiecesModel::Title));
            QTest::keyClick(keys, Qt::Key_F2);
            EXPECT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                << "F2 opens the title's editor";
            QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), "ballad");
            QTest::keyClick(keys, Qt::Key_Return);
            EXPECT_EQ(model->index(1, SplitPiecesModel::Title).data().toString(), "ballad");
            // The message once the pieces are written.
            OnNextModal([](QWidget* box) { static_cast<QMessageBox*>(box)->accept(); }, 20000,
                        [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; });
            QTest::keyClick(keys, Qt::Key_Return); // Split, the default button
        },
        5000, IsSplitDialog);
    ChooseSplitFromTheMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sawDialog && window->isEnabled(); }, 20000));
    EXPECT_TRUE(CapturedErrors().empty()) << CapturedErrors().front();
    EXPECT_EQ(startFolder.toStdString(), dir.Path().string());
    EXPECT_EQ(FolderNames(dir.File("pieces")),
              (std::vector<std::string>{"1 - intro.wav", "2 - ballad.wav", "3 - outro.wav"}));
    const uint32_t bounds[] = {0, Rate, 2 * Rate + 5, 3 * Rate};
    const char* names[] = {"1 - intro.wav", "2 - ballad.wav", "3 - outro.wav"};
    for (int i = 0; i < 3; ++i) {
        const Bytes piece = ReadFileBytes(dir.File(std::string("pieces/") + names[i]));
        const Bytes expected(audio.begin() + long(2 * bounds[i]),
                             audio.begin() + long(2 * bounds[i + 1]));
        ASSERT_GE(piece.size(), expected.size());
        EXPECT_TRUE(std::search(piece.begin(), piece.end(), expected.begin(), expected.end()) !=
                    piece.end())
            << names[i] << " holds its audio";
    }
}

TEST_F(SplitFileTest, TheSheetBesideEveryFewMinutesAndATakenNameRefused) {
    const std::string file = dir.File("night.wav");
    WriteFileBytes(file, MakeWav({1, 1, Rate, 16}, PatternAudio(150 * 2 * Rate))); // 2.5 min
    const std::string sheet = "FILE \"night.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                              "  TRACK 02 AUDIO\n    INDEX 01 01:00:00\n";
    WriteFileBytes(dir.File("night.cue"), Bytes(sheet.begin(), sheet.end()));
    WriteFileBytes(dir.File("night-1.wav"), {'x'}); // the first piece's name, taken
    ShowWindow();
    answers.Split = [&](QFileDialog&) {
        return file;
    };
    bool checked = false;
    OnNextModal(
        [&](QWidget* modal) {
            auto* dialog = static_cast<SplitDialog*>(modal);
            dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            EXPECT_FALSE(Child<QRadioButton>(*dialog, "radMarkers")->isEnabled())
                << "the file has no markers";
            EXPECT_TRUE(Child<QRadioButton>(*dialog, "radCueSheet")->isChecked());
            EXPECT_EQ(Child<QTableView>(*dialog, "tblPieces")->model()->rowCount(), 2);
            // Alt+E: every so many minutes; one minute gives three pieces.
            QWindow* keys = dialog->windowHandle();
            QTest::keyClick(keys, Qt::Key_E, Qt::AltModifier);
            // A mnemonic clicks its button as a short animation.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return Child<QRadioButton>(*dialog, "radEvery")->isChecked(); }));
            QTest::keyClick(keys, Qt::Key_Tab);
            EXPECT_TRUE(Child<QSpinBox>(*dialog, "spnMinutes")->hasFocus());
            QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(keys, Qt::Key_1);
            EXPECT_EQ(Child<QTableView>(*dialog, "tblPieces")->model()->rowCount(), 3);
            // Split: night-1.wav exists, so the dialog says so and stays.
            QTest::keyClick(keys, Qt::Key_Return);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(CapturedErrors(),
                      std::vector<std::string>{dir.File("night-1.wav") + " exists already."});
            checked = true;
            QTest::keyClick(keys, Qt::Key_Escape);
        },
        5000, IsSplitDialog);
    ChooseSplitFromTheMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return checked && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(FolderNames(dir.Path().string()),
              (std::vector<std::string>{"night-1.wav", "night.cue", "night.wav"}));
}

// Esc in the join dialog while the second piece is written: the split stops, the first piece
// stays whole, the second is gone with no hidden file left, and the error names what was written.
TEST_F(SplitFileTest, EscInTheJoinDialogStopsTheSplitKeepingTheFinishedPieces) {
    constexpr uint32_t Second = 176'400; // 16-bit stereo at 44.1 kHz
    const Bytes audio = PatternAudio(8 * Second, 2);
    const std::string file = dir.File("set.wav");
    WriteFileBytes(file, RiffWave({FmtChunk({}), RiffChunk("data", audio),
                                   Markers({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}},
                                           {0, 88200, 2 * 88200, 3 * 88200})}));
    ShowWindow();
    answers.Split = [&](QFileDialog&) {
        return file;
    };
    SlowDisk disk;
    // A piece of 2 s takes about 9 copies (its runs start small and grow, at most 64 KB each on
    // this disk): copy 13 is inside the second piece.
    // The dialog is found here: the disk is called on the join's thread.
    disk.OnCall = [&, join = JoinDialog(), done = false](int call) mutable {
        if (done || call != 13)
            return;
        done = true;
        QMetaObject::invokeMethod(
            join,
            [&, join] {
                QTest::keyClick(join->windowHandle(), Qt::Key_Escape);
                disk.Release();
            },
            Qt::QueuedConnection);
        disk.Hold();
    };
    OnNextModal(
        [&](QWidget* modal) {
            modal->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
            QTest::keyClick(modal->windowHandle(), Qt::Key_Return);
        },
        5000, IsSplitDialog);
    ChooseSplitFromTheMenu();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !CapturedErrors().empty() && window->isEnabled(); }, 20000));
    EXPECT_EQ(CapturedErrors(),
              std::vector<std::string>{
                  "Copying Cancelled.\nThese pieces were written: " + dir.File("1 - a.wav") + "."});
    EXPECT_EQ(FolderNames(dir.Path().string()), (std::vector<std::string>{"1 - a.wav", "set.wav"}));
    const Bytes piece = ReadFileBytes(dir.File("1 - a.wav"));
    const Bytes first(audio.begin(), audio.begin() + 2 * Second);
    EXPECT_TRUE(std::search(piece.begin(), piece.end(), first.begin(), first.end()) != piece.end());
}

} // namespace
