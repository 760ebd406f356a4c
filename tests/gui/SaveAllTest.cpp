// Save All from the main window: the save dialog, the join dialog and the joined file.

#include "app/Main.h"
#include "join/DlgCopy.h"
#include "join/SaveRules.h"
#include "shared/BrindleDataModule.h"
#include "shared/Vars.h"

#include "GuiTestSupport.h"
#include "TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t B = 176'400;

struct SaveAllTest : ::testing::Test {
    SaveAllTest() {
        window = std::make_unique<TfrmMenu>();
        copyDialog = std::make_unique<TDlgCopyWave>();
        DlgCopyWave = copyDialog.get();
        data = std::make_unique<TKorrData>();
        KorrData = data.get();
        ClearErrors();
        SetFreeSpaceHook([this](const std::string&) {
            // What the user sees while the join runs.
            windowEnabledDuringJoin = window->isEnabled();
            joinDialogShown = DlgCopyWave->isVisible();
            return int64_t{1} << 40;
        });
    }
    ~SaveAllTest() override {
        SetFreeSpaceHook({});
        window.reset();
        copyDialog.reset();
        DlgCopyWave = nullptr;
        KorrData = nullptr;
        GapLength = 0;
        DeleteFiles = false;
    }

    // Lists t1.wav .. tN.wav of `seconds` each, as opening them would.
    std::vector<Bytes> AddTracks(int count, uint32_t seconds) {
        std::vector<Bytes> audio;
        for (int i = 1; i <= count; ++i) {
            const std::string name = dir.File("t" + std::to_string(i) + ".wav");
            audio.push_back(WriteWav(name, {}, seconds * B, i));
            window->Tracks().AddTrack(name, seconds * B, B);
            KorrData->LastFile->SetFullName(name);
        }
        window->ActionSaveTracks->setEnabled(true);
        return audio;
    }

    TempDir dir;
    std::unique_ptr<TfrmMenu> window;
    std::unique_ptr<TDlgCopyWave> copyDialog;
    std::unique_ptr<TKorrData> data;
    bool windowEnabledDuringJoin = true;
    bool joinDialogShown = false;
};

TEST_F(SaveAllTest, SavesThroughTheDialogIntoOneFile) {
    const std::vector<Bytes> audio = AddTracks(2, 3);
    GapLength = 1;
    const std::string output = dir.File("joined.wav");
    QString startFolder;
    window->SaveDialogHook = [&](QFileDialog& dialog) {
        startFolder = dialog.directory().absolutePath();
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.defaultSuffix(), "wav");
        EXPECT_EQ(dialog.nameFilters(), (QStringList{"WAV Files (*.wav)", "All files (*)"}));
        EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        return output;
    };
    window->ActionSaveTracks->trigger();

    EXPECT_EQ(CapturedErrors(), std::vector<std::string>{});
    EXPECT_EQ(startFolder.toStdString(), dir.Path().string()) << "the last opened file's folder";
    EXPECT_FALSE(windowEnabledDuringJoin);
    EXPECT_TRUE(joinDialogShown);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(DlgCopyWave->isVisible());
    EXPECT_EQ(DlgCopyWave->windowTitle(), "Joining t2.wav...");
    Bytes expected = audio[0];
    expected.insert(expected.end(), B, 0);
    expected.insert(expected.end(), audio[1].begin(), audio[1].end());
    EXPECT_EQ(ReadFileBytes(output), MakeWav({}, expected));

    // A second save proposes the previous output; the target folder rules the start otherwise.
    fs::create_directory(dir.File("target"));
    KorrData->TargetDir->SetDir(dir.File("target"));
    QStringList proposed;
    window->SaveDialogHook = [&](QFileDialog& dialog) {
        proposed = dialog.selectedFiles();
        return std::string();
    };
    window->ActionSaveTracks->trigger();
    EXPECT_EQ(proposed, QStringList{QString::fromStdString(output)});
    EXPECT_EQ(KorrData->OutputDir->Dir, dir.File("target"));
    EXPECT_EQ(CapturedErrors(), std::vector<std::string>{});
}

// A source that holds more audio than its header declares is kept, and the user is told once,
// after the join, with the window already back.
TEST_F(SaveAllTest, KeptSourcesAreToldInOneBoxAfterTheJoin) {
    const std::vector<Bytes> audio = AddTracks(3, 1);
    for (const int i : {2, 3}) {
        Bytes zero = MakeWav({}, audio[static_cast<size_t>(i - 1)]);
        std::fill_n(zero.begin() + 40, 4, 0); // data size 0, the audio behind it
        WriteFileBytes(dir.File("t" + std::to_string(i) + ".wav"), zero);
        window->Tracks().Entries[static_cast<size_t>(i - 1)].Size = 0;
    }
    DeleteFiles = true;
    window->SaveDialogHook = [&](QFileDialog&) {
        return dir.File("joined.wav");
    };
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool windowBack = false;
    int boxes = 0;
    OnNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        ++boxes;
        text = box->text();
        icon = box->icon();
        windowBack = window->isEnabled() && !DlgCopyWave->isVisible();
        box->accept();
    });
    window->ActionSaveTracks->trigger();

    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(
        text.toStdString(),
        dir.File("t2.wav") + " was not deleted: it holds more audio than its header declares.\n" +
            dir.File("t3.wav") + " was not deleted: it holds more audio than its header declares.");
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_TRUE(windowBack);
    EXPECT_EQ(CapturedErrors(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(dir.File("t1.wav")));
    EXPECT_TRUE(fs::exists(dir.File("t2.wav")));
    EXPECT_TRUE(fs::exists(dir.File("t3.wav")));
    EXPECT_EQ(ReadFileBytes(dir.File("joined.wav")), MakeWav({}, audio[0]));
}

TEST_F(SaveAllTest, CancelStopsTheJoinAndGivesTheWindowBack) {
    const std::vector<Bytes> audio = AddTracks(2, 6);
    DeleteFiles = true;
    window->SaveDialogHook = [&](QFileDialog&) {
        return dir.File("out.wav");
    };
    // Clicked at the first time the join lets messages through, after two seconds of audio.
    QTimer::singleShot(0, DlgCopyWave, [] { DlgCopyWave->CancelBtn->click(); });
    window->ActionSaveTracks->trigger();

    EXPECT_EQ(CapturedErrors(), std::vector<std::string>{"Copying Cancelled."});
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(DlgCopyWave->isVisible());
    EXPECT_TRUE(fs::exists(dir.File("t1.wav")));
    EXPECT_TRUE(fs::exists(dir.File("t2.wav")));
    const Bytes partial(audio[0].begin(), audio[0].begin() + 2 * B);
    EXPECT_EQ(ReadFileBytes(dir.File("out.wav")), MakeWav({}, partial));
}

TEST_F(SaveAllTest, RefusalsAndADialogCancelCreateNoFile) {
    AddTracks(1, 1);
    window->SaveDialogHook = [&](QFileDialog&) {
        return std::string();
    };
    window->ActionSaveTracks->trigger();
    EXPECT_FALSE(joinDialogShown);

    // A source whose header declares more than 2 GB with the other track.
    Bytes huge = MakeWav({}, PatternAudio(64));
    const uint32_t size = 2'147'483'604 - B;
    for (int i = 0; i < 4; ++i)
        huge[40 + i] = static_cast<uint8_t>(size >> (8 * i));
    WriteFileBytes(dir.File("huge.wav"), huge);
    window->Tracks().AddTrack(dir.File("huge.wav"), size, B);
    window->SaveDialogHook = [&](QFileDialog&) {
        return dir.File("out.wav");
    };
    window->ActionSaveTracks->trigger();

    EXPECT_EQ(CapturedErrors(),
              std::vector<std::string>{"The total WAV file size cannot be larger than 2Gb."});
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(DlgCopyWave->isVisible());
    EXPECT_EQ(fs::directory_iterator(dir.Path())->path().filename(), "huge.wav");
    EXPECT_FALSE(fs::exists(dir.File("out.wav")));
}

TEST(DlgCopyWaveTest, LayoutAndEveryWayToCancel) {
    TDlgCopyWave dialog;
    EXPECT_EQ(dialog.windowTitle(), "Saving Wave File");
    EXPECT_EQ(dialog.size(), QSize(313, 101));
    EXPECT_EQ(dialog.CancelBtn->text(), "Cancel");
    EXPECT_EQ(dialog.CancelBtn->geometry(), QRect(119, 68, 75, 25));
    EXPECT_EQ(dialog.ProgressCopy->geometry(), QRect(24, 24, 265, 16));

    dialog.show();
    for (const auto& cancel : std::vector<std::function<void()>>{
             [&] { dialog.CancelBtn->click(); },
             [&] {
                 QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                 QApplication::sendEvent(&dialog, &esc);
             },
             [&] { dialog.close(); },
         }) {
        dialog.JoinEngine().Cancelled = false;
        dialog.show();
        cancel();
        EXPECT_TRUE(dialog.Cancelled());
    }
    EXPECT_TRUE(dialog.isHidden()) << "closing hides it";
}

} // namespace
