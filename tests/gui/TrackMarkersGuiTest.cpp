// The two switches for track markers and CUE sheets: in the preferences dialog, in the settings
// file, in Save All, and on the help page that describes them.

#include "app/MainWindow.h"
#include "gui/JoinProgressDialog.h"
#include "gui/PreferencesDialog.h"
#include "gui/SettingsStore.h"
#include "join/SaveRules.h"
#include "playback/SoundOutput.h"
#include "support/HelpMap.h"
#include "support/Tracer.h"

#include "../join/MarkerReader.h"
#include "GuiTestSupport.h"
#include "TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t B = 176'400;

struct TrackMarkersGui : ::testing::Test {
    TrackMarkersGui() {
        ClearErrors();
        // Tab index 1 has to be the settings page, because the first test expects the dialog to
        // open on tabSettings.
        prefs.PreferenceTab = 1;
        // Any settings file left by an earlier run is deleted, so LoadStoredSettings starts from
        // defaults and no stored value carries over from one test to the next.
        fs::remove(SettingsFileName());
    }
    ~TrackMarkersGui() override {
        window.reset();
        // Deleted again after the window is destroyed, so the next test also starts with no
        // settings file.
        fs::remove(SettingsFileName());
    }

    // Shows the preferences dialog, runs act on it while it shows, then closes it with result.
    void ShowPrefs(int result, const std::function<void(PreferencesDialog&)>& act) {
        // The dialog gets its own settings store, backed by a new ini file, rather than one
        // belonging to a window.
        SettingsStore settings;
        settings.Ini = std::make_unique<SettingsIniFile>();
        PreferencesDialog dialog(prefs, mixer, settings);
        // OnNextModal runs this callback once the dialog is showing. done(result) then ends the
        // dialog's modal loop, so ShowModal below returns.
        OnNextModal([&](QWidget*) {
            act(dialog);
            dialog.done(result);
        });
        dialog.ShowModal();
        // prefs is replaced whether the dialog was accepted or rejected. The first test shows that
        // Chosen() keeps the old values after a reject: both boxes are checked, then Cancel, and
        // both switches stay false.
        prefs = dialog.Chosen();
    }

    TempDir dir;
    Preferences prefs;
    PlaybackDevices mixer;
    // Answers the window's file dialogs; declared before the window, which uses it to its end.
    testing_support::FileAnswers answers;
    std::unique_ptr<MainWindow> window;
};

TEST_F(TrackMarkersGui, TwoSwitchesBelowTheGapOffAtFirstStoredOnlyByOk) {
    // First pass: both boxes are checked but the dialog is rejected. Second pass: only the CUE box
    // is clicked and OK is pressed. Third pass: TrackMarkers is set in prefs beforehand, which
    // shows the dialog reads its boxes from prefs.
    ShowPrefs(QDialog::Rejected, [](PreferencesDialog& d) {
        EXPECT_EQ(Child<QTabWidget>(d, "PageControl")->currentWidget(),
                  Child<QWidget>(d, "tabSettings"));
        for (QCheckBox* box :
             {Child<QCheckBox>(d, "chkTrackMarkers"), Child<QCheckBox>(d, "chkCueSheet")}) {
            EXPECT_EQ(box->parentWidget(), Child<QWidget>(d, "tabSettings"));
            EXPECT_TRUE(box->isVisible());
            EXPECT_FALSE(box->isChecked());
            // Each switch must sit below the gap length spinner, and the CUE box must sit below
            // the markers box.
            EXPECT_GT(box->geometry().top(), Child<UpDown>(d, "udGapLength")->geometry().bottom());
        }
        EXPECT_GT(Child<QCheckBox>(d, "chkCueSheet")->geometry().top(),
                  Child<QCheckBox>(d, "chkTrackMarkers")->geometry().bottom());
        EXPECT_EQ(Child<QCheckBox>(d, "chkTrackMarkers")->text(),
                  "Mark each track in the joined file");
        EXPECT_EQ(Child<QCheckBox>(d, "chkCueSheet")->text(),
                  "Write a CUE sheet beside the joined file");
        EXPECT_EQ(Child<QCheckBox>(d, "chkTrackMarkers")->toolTip(), "Track markers");
        EXPECT_EQ(Child<QCheckBox>(d, "chkTrackMarkers")->statusTip(),
                  "Mark where each track starts in the joined file, for audio editors");
        EXPECT_EQ(Child<QCheckBox>(d, "chkCueSheet")->toolTip(), "CUE sheet");
        EXPECT_EQ(Child<QCheckBox>(d, "chkCueSheet")->statusTip(),
                  "Write the tracks into a CUE sheet beside the joined file, for CD burning and "
                  "players");
        Child<QCheckBox>(d, "chkTrackMarkers")->setChecked(true);
        Child<QCheckBox>(d, "chkCueSheet")->setChecked(true);
    });
    EXPECT_FALSE(prefs.TrackMarkers);
    EXPECT_FALSE(prefs.CueSheet);

    ShowPrefs(QDialog::Accepted,
              [](PreferencesDialog& d) { Child<QCheckBox>(d, "chkCueSheet")->click(); });
    EXPECT_FALSE(prefs.TrackMarkers);
    EXPECT_TRUE(prefs.CueSheet);
    prefs.TrackMarkers = true;
    ShowPrefs(QDialog::Accepted, [](PreferencesDialog& d) {
        EXPECT_TRUE(Child<QCheckBox>(d, "chkTrackMarkers")->isChecked());
        EXPECT_TRUE(Child<QCheckBox>(d, "chkCueSheet")->isChecked());
        Child<QCheckBox>(d, "chkCueSheet")->click();
    });
    EXPECT_TRUE(prefs.TrackMarkers);
    EXPECT_FALSE(prefs.CueSheet);
}

TEST_F(TrackMarkersGui, StoredInPreferencesButNotTraced) {
    window = std::make_unique<MainWindow>(prefs, std::vector<std::string>{},
                                          testing_support::TestServices(answers.Chooser()));
    // Since the fixture deleted the settings file, loading here gives false for both switches.
    window->LoadStoredSettings();
    EXPECT_FALSE(prefs.TrackMarkers);
    EXPECT_FALSE(prefs.CueSheet);
    prefs.TrackMarkers = true;
    window->StoreSettings();
    {
        const SettingsIniFile ini;
        // Cue Sheet is read as an integer with a default of -1. Getting 0 back shows the key was
        // written as false, not just missing.
        EXPECT_TRUE(ini.ReadBool("Preferences", "Track Markers", false));
        EXPECT_EQ(ini.ReadInteger("Preferences", "Cue Sheet", -1), 0);
    }
    // The switches are stored, but no line of the run trace may mention either key.
    for (const std::string& line : window->RunTrace()->Lines) {
        EXPECT_EQ(line.find("Track Markers"), std::string::npos) << line;
        EXPECT_EQ(line.find("Cue Sheet"), std::string::npos) << line;
    }

    prefs.TrackMarkers = false;
    // Clearing the value in memory and then reloading brings back true from the file, which proves
    // the round trip.
    window->LoadStoredSettings();
    EXPECT_TRUE(prefs.TrackMarkers);
    EXPECT_FALSE(prefs.CueSheet);
}

TEST_F(TrackMarkersGui, SaveAllMarksTheTracksAndWritesTheSheetBeside) {
    DiskAccess disk;
    disk.FreeSpace = [](const std::string&) {
        return int64_t{1} << 40;
    };
    window = std::make_unique<MainWindow>(
        prefs, std::vector<std::string>{},
        testing_support::TestServices(answers.Chooser(), std::move(disk)));
    std::vector<Bytes> audio;
    for (const char* name : {"one.wav", "two.wav"}) {
        // Two 2-second files whose pattern seeds are 1 and 2, so the two tracks hold different
        // audio.
        audio.push_back(
            WriteWav(dir.File(name), {}, 2 * B, static_cast<uint32_t>(audio.size() + 1)));
        window->Tracks().AddTrack(dir.File(name), 2 * B, B);
        prefs.LastFile.SetFullName(dir.File(name));
    }
    // The action is enabled by hand so that trigger() actually runs the save.
    Child<QAction>(*window, "ActionSaveTracks")->setEnabled(true);
    std::string output = dir.File("off.wav");
    answers.Save = [&](QFileDialog&) {
        return output;
    };
    // A gap of one second puts B zero bytes between the tracks, as the expected joined bytes show.
    prefs.GapLength = 1;

    Child<QAction>(*window, "ActionSaveTracks")->trigger();
    Bytes joined = audio[0];
    joined.insert(joined.end(), B, 0);
    joined.insert(joined.end(), audio[1].begin(), audio[1].end());
    // With both switches off, the output is a plain wave file of the joined audio, and no sheet is
    // written beside it.
    EXPECT_EQ(ReadFileBytes(output), MakeWav({}, joined));
    EXPECT_FALSE(fs::exists(dir.File("off.cue")));

    prefs.TrackMarkers = true;
    prefs.CueSheet = true;
    output = dir.File("on.wav");
    Child<QAction>(*window, "ActionSaveTracks")->trigger();
    EXPECT_EQ(CapturedErrors(), std::vector<std::string>{});
    const marker_reader::WaveFile wave = marker_reader::Read(ReadFileBytes(output));
    EXPECT_EQ(wave.audio, joined);
    ASSERT_EQ(wave.cues.size(), 2u);
    // Track two starts after 2 s of track one and 1 s of gap: 3 * 44,100 = 132,300 frames.
    EXPECT_EQ(wave.cues[1].position, 3u * 44'100);
    // Labels are looked up by cue id, so id 2 is the second track, titled from its file name.
    EXPECT_EQ(wave.labels.at(2), "two");
    // In the sheet, track two has INDEX 00 at 00:02:00, where the gap starts, and INDEX 01 at
    // 00:03:00, where its audio starts.
    EXPECT_EQ(FileText(dir.File("on.cue")), "FILE \"on.wav\" WAVE\n"
                                            "  TRACK 01 AUDIO\n"
                                            "    TITLE \"one\"\n"
                                            "    INDEX 01 00:00:00\n"
                                            "  TRACK 02 AUDIO\n"
                                            "    TITLE \"two\"\n"
                                            "    INDEX 00 00:02:00\n"
                                            "    INDEX 01 00:03:00\n");

    // A sheet that cannot be written: one error box naming it, before anything is written.
    fs::create_directory(dir.File("on2.cue"));
    // A directory already named on2.cue makes the sheet impossible to create.
    output = dir.File("on2.wav");
    Child<QAction>(*window, "ActionSaveTracks")->trigger();
    EXPECT_EQ(CapturedErrors(),
              std::vector<std::string>{"Cannot create file \"" + dir.File("on2.cue") +
                                       "\". Is a directory."});
    // The sheet fails before the wave is written, so no output file exists, and the window is
    // enabled again afterwards.
    EXPECT_FALSE(fs::exists(output));
    EXPECT_TRUE(window->isEnabled());
}

TEST(TrackMarkersHelp, APageDescribesBothSwitches) {
    // The help folder is found from the test executable's directory. Its html subfolder holds the
    // pages that are checked.
    const fs::path html =
        fs::path(LocateHelpFolder(QCoreApplication::applicationDirPath().toStdString())) / "html";
    const std::string page = FileText((html / "TrackMarkers.htm").string());
    for (const char* text :
         {"Mark each track in the joined file", "Write a CUE sheet beside the joined file",
          "--markers", "--cue-sheet FILE", "INDEX 01", "FILE \"concert.wav\" WAVE"})
        EXPECT_NE(page.find(text), std::string::npos) << text;
    const std::string settings = FileText((html / "PreferencesSettings.htm").string());
    // The preferences page must give each switch a heading with the checkbox's exact text, and
    // must link to TrackMarkers.htm.
    EXPECT_NE(settings.find("<h2>Mark each track in the joined file</h2>"), std::string::npos);
    EXPECT_NE(settings.find("<h2>Write a CUE sheet beside the joined file</h2>"),
              std::string::npos);
    EXPECT_NE(settings.find("href=\"TrackMarkers.htm"), std::string::npos);
}

} // namespace
