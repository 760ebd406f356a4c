// The preferences dialog driven offscreen: what a showing puts into the controls, what OK and
// Cancel store, the device box, the folder browser's starting point and the refused values.

#include "gui/PreferencesDialog.h"

#include "GuiTestSupport.h"
#include "TestFiles.h"
#include "gui/Directories.h"
#include "gui/Help.h"
#include "gui/SettingsStore.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "playback/SoundOutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

namespace fs = std::filesystem;
using testing_support::Child;

// Three playback PCMs that play into nothing: two with a control device and one without (every
// listed output counts as having a mixer). Written before the process first asks ALSA for
// anything.
void DefineTestDevices() {
    // Every fixture constructor calls this, and the flag makes sure the file is written only on
    // the first call in the process.
    static bool done = false;
    if (done)
        return;
    done = true;
    // The definitions go into TestHome()/config/alsa/asoundrc, made with its folders if missing.
    const fs::path dir = fs::path(testing_support::TestHome()) / "config" / "alsa";
    fs::create_directories(dir);
    std::ofstream rc(dir / "asoundrc");
    // Test Card A, Test Card B and No Mixer Card are the descriptions the device box shows, in
    // this order; tests pick them by index 0, 1 and 2.
    for (const char* name : {"carda", "cardb", "nomixer"}) {
        const std::string description = std::string(name) == "carda"   ? "Test Card A"
                                        : std::string(name) == "cardb" ? "Test Card B"
                                                                       : "No Mixer Card";
        // Each PCM is ALSA's file plugin over "null", writing raw bytes to /dev/null, and its hint
        // makes it listed under its description.
        rc << "pcm." << name << " { type file; slave.pcm \"null\"; file \"/dev/null\";"
           << " format \"raw\"; hint { show on; description \"" << description << "\" } }\n";
        // Only carda and cardb get a control definition, so nomixer shows that an output is
        // offered even without one.
        if (std::string(name) != "nomixer")
            rc << "ctl." << name << " { type hw; card 0 }\n";
    }
}

struct PrefsFixture : ::testing::Test {
    PrefsFixture() {
        DefineTestDevices();
        // Removing the settings file first means each test starts with nothing stored, so
        // StoredSetting gives -99 for anything this test has not written.
        fs::remove(SettingsIniFile().FileName());
        settings.Ini = std::make_unique<SettingsIniFile>();
        // The constructor makes a first dialog, so a test can inspect *dialog without ever showing
        // it.
        Reopen();
    }
    // Destroys the dialog before ChooseFolder, which is declared after it and would otherwise go
    // first although the dialog's folder callback calls it.
    ~PrefsFixture() override { dialog.reset(); }

    // A new dialog for prefs, as the Preferences command makes for each showing.
    void Reopen() {
        // The folder callback reads ChooseFolder only when a browse button is clicked, so a test
        // may set ChooseFolder after Reopen. While it is empty the callback returns false, as a
        // cancelled browser would.
        dialog = std::make_unique<PreferencesDialog>(
            prefs, mixer, settings, nullptr,
            [this](const std::string& title, std::string& directory) {
                return ChooseFolder && ChooseFolder(title, directory);
            });
    }

    // Shows a new dialog modally, runs act while it shows, then closes it with `result`; prefs
    // then holds what the dialog returns.
    int Show(int result, const std::function<void(PreferencesDialog&)>& act = {}) {
        Reopen();
        // The handler runs once the dialog is modal. It checks that the modal widget is this
        // dialog and runs act. It then closes the dialog with result, unless act has closed it
        // already.
        testing_support::OnNextModal([this, result, act](QWidget* modal) {
            EXPECT_EQ(modal, dialog.get());
            if (act)
                act(*dialog);
            if (dialog->isVisible())
                dialog->done(result);
        });
        // ShowModal blocks until done(). Chosen() is then copied into prefs, so the next Show
        // starts from what this showing returned. After Cancel these are the values it started
        // from.
        const int shown = dialog->ShowModal();
        prefs = dialog->Chosen();
        return shown;
    }

    int32_t StoredSetting(const char* ident) const {
        // The stored position and the preferences are read from the "Setting" section. -99 is the
        // default that marks an ident never written.
        return settings.Ini->ReadInteger("Setting", ident, -99);
    }

    std::vector<std::string> Offered() const {
        // Reads the device box's entries in their order, as the text each one shows.
        std::vector<std::string> names;
        for (int i = 0; i < Child<QComboBox>(*dialog, "cboPlaybackDevice")->count(); ++i)
            names.push_back(
                Child<QComboBox>(*dialog, "cboPlaybackDevice")->itemText(i).toStdString());
        return names;
    }

    PlaybackDevices mixer;
    SettingsStore settings;
    Preferences prefs;
    std::unique_ptr<PreferencesDialog> dialog;
    // Answers the dialog's folder buttons in place of the folder browser.
    FolderChooser ChooseFolder;
};

} // namespace

TEST_F(PrefsFixture, FirstShowingAfterAFirstRun) {
    Show(QDialog::Rejected, [](PreferencesDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Preferences");
        // The dialog opens on the Directories page because PreferenceTab defaults to 0.
        EXPECT_EQ(d.size(), QSize(406, 265));
        EXPECT_EQ(Child<QTabWidget>(d, "PageControl")->currentWidget(),
                  Child<QWidget>(d, "tabDirectories"));
        EXPECT_EQ(OwnHelpTopic(&d), "PreferencesDirectories");
        EXPECT_TRUE(Child<QRadioButton>(d, "radLastUsed")->isChecked());
        EXPECT_FALSE(Child<QRadioButton>(d, "radWaveDirectory")->isChecked());
        EXPECT_TRUE(Child<QRadioButton>(d, "radSameAsWave")->isChecked());
        EXPECT_FALSE(Child<QRadioButton>(d, "radTargetDirectory")->isChecked());
        // These four stay disabled because their "Directory:" radio buttons are unchecked.
        for (QWidget* w : std::initializer_list<QWidget*>{Child<QLineEdit>(d, "edtWaveDirectory"),
                                                          Child<QToolButton>(d, "btnBrowseWave"),
                                                          Child<QLineEdit>(d, "edtTargetDirectory"),
                                                          Child<QToolButton>(d, "btnBrowseTarget")})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        // The edit box and its up-down start on the same gap value.
        EXPECT_EQ(Child<QLineEdit>(d, "edtGapLength")->text(), "0");
        EXPECT_EQ(Child<UpDown>(d, "udGapLength")->value(), 0);
        EXPECT_TRUE(Child<QCheckBox>(d, "chkXPStyles")->isChecked());
        EXPECT_TRUE(Child<QCheckBox>(d, "chkToolTips")->isChecked());
        EXPECT_TRUE(Child<QCheckBox>(d, "chkStatusTips")->isChecked());
        EXPECT_FALSE(Child<QCheckBox>(d, "chkDeleteFiles")->isChecked());
        EXPECT_EQ(Child<QCheckBox>(d, "chkDeleteFiles")->text(), "&Delete files progressively");
    });
}

TEST_F(PrefsFixture, PagesControlsAndHints) {
    // Checks the unshown dialog that the fixture constructor made.
    ASSERT_EQ(Child<QTabWidget>(*dialog, "PageControl")->count(), 3);
    EXPECT_EQ(Child<QTabWidget>(*dialog, "PageControl")->tabText(0), "&Directories");
    EXPECT_EQ(Child<QTabWidget>(*dialog, "PageControl")->tabText(1), "&Settings");
    EXPECT_EQ(Child<QTabWidget>(*dialog, "PageControl")->tabText(2), "&Options");
    EXPECT_EQ(Child<QGroupBox>(*dialog, "grpWave")->title(), "Wave Directory");
    EXPECT_EQ(Child<QGroupBox>(*dialog, "grpTarget")->title(), "Target Directory");
    EXPECT_EQ(Child<QRadioButton>(*dialog, "radLastUsed")->text(), "The wave directory last used");
    EXPECT_EQ(Child<QRadioButton>(*dialog, "radSameAsWave")->text(), "Same as the wave directory");
    EXPECT_EQ(Child<QRadioButton>(*dialog, "radWaveDirectory")->text(), "Directory:");
    EXPECT_EQ(Child<QRadioButton>(*dialog, "radTargetDirectory")->text(), "Directory:");
    EXPECT_EQ(Child<QLabel>(*dialog, "lblPlaybackDevice")->text(), "Playback Device:");
    EXPECT_EQ(Child<QLabel>(*dialog, "lblSilence")->text(), "Gap between tracks:");
    EXPECT_EQ(Child<QLabel>(*dialog, "lblSeconds")->text(), "Seconds");
    // The gap range 0..10 is also what clamps 32767 to 10 in StoredValuesOutOfRangeStopTheShowing.
    EXPECT_EQ(Child<UpDown>(*dialog, "udGapLength")->minimum(), 0);
    EXPECT_EQ(Child<UpDown>(*dialog, "udGapLength")->maximum(), 10);
    EXPECT_EQ(Child<QCheckBox>(*dialog, "chkXPStyles")->text(), "Use &XP style menus");
    EXPECT_EQ(Child<QCheckBox>(*dialog, "chkToolTips")->text(), "Show &tool tips");
    EXPECT_EQ(Child<QCheckBox>(*dialog, "chkStatusTips")->text(), "Show &status bar help");
    EXPECT_EQ(Child<QPushButton>(*dialog, "btnOK")->text(), "OK");
    EXPECT_TRUE(Child<QPushButton>(*dialog, "btnOK")->isDefault());
    EXPECT_EQ(Child<QPushButton>(*dialog, "btnCancel")->text(), "Cancel");
    EXPECT_EQ(OwnHelpTopic(Child<QLineEdit>(*dialog, "edtWaveDirectory")),
              "PreferencesDirectories");
    EXPECT_EQ(OwnHelpTopic(Child<QLineEdit>(*dialog, "edtTargetDirectory")),
              "PreferencesDirectories");

    // An empty toolTip means the widget has none. The status bar tip of chkStatusTips ends in a
    // space, and the comparison requires it exactly.
    struct Hint {
        QWidget* widget;
        const char* toolTip;
        const char* statusTip;
    } hints[] = {
        {Child<QRadioButton>(*dialog, "radLastUsed"), "",
         "Look for the recordings in the same directory as before"},
        {Child<QRadioButton>(*dialog, "radWaveDirectory"), "",
         "Look for the recordings in a specific directory"},
        {Child<QLineEdit>(*dialog, "edtWaveDirectory"), "",
         "The directory where the original recording is stored"},
        {Child<QToolButton>(*dialog, "btnBrowseWave"), "Browse Directories",
         "Select the directory from a list"},
        {Child<QToolButton>(*dialog, "btnBrowseTarget"), "Browse Directories",
         "Select the directory from a list"},
        {Child<QRadioButton>(*dialog, "radSameAsWave"), "",
         "Save the files in the same directory as the original recording"},
        {Child<QRadioButton>(*dialog, "radTargetDirectory"), "",
         "Save the files in a specific directory"},
        {Child<QLineEdit>(*dialog, "edtTargetDirectory"), "",
         "The directory where the track files will be saved"},
        {Child<QComboBox>(*dialog, "cboPlaybackDevice"), "",
         "Select the audio device to use for playback"},
        {Child<QLineEdit>(*dialog, "edtGapLength"), "",
         "Add extra silence at the start of each track"},
        {Child<QCheckBox>(*dialog, "chkXPStyles"), "",
         "Windows XP look and feel for menus and toolbars"},
        {Child<QCheckBox>(*dialog, "chkDeleteFiles"), "",
         "Delete the original files as they are saved"},
        {Child<QCheckBox>(*dialog, "chkToolTips"), "", "Display short hints for buttons"},
        {Child<QCheckBox>(*dialog, "chkStatusTips"), "", "Display usage help in the status bar "},
    };
    for (const Hint& h : hints) {
        EXPECT_EQ(h.widget->toolTip(), h.toolTip) << h.widget->objectName().toStdString();
        EXPECT_EQ(h.widget->statusTip(), h.statusTip) << h.widget->objectName().toStdString();
    }
}

// "Join every uncompressed WAV format": on the Settings page below the CUE sheet, off at first,
// taken only with OK and shown again as confirmed.
TEST_F(PrefsFixture, AllFormatsCheckBoxRoundTrip) {
    // Set before the showing, so the dialog opens on the Settings page.
    prefs.PreferenceTab = 1;
    Show(QDialog::Accepted, [](PreferencesDialog& d) {
        QCheckBox* box = Child<QCheckBox>(d, "chkAllFormats");
        EXPECT_EQ(Child<QTabWidget>(d, "PageControl")->currentWidget(),
                  Child<QWidget>(d, "tabSettings"));
        EXPECT_EQ(box->parentWidget(), Child<QWidget>(d, "tabSettings"));
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->text(), "Join every uncompressed WAV format");
        EXPECT_EQ(box->accessibleName(), "Join every uncompressed WAV format");
        EXPECT_EQ(box->toolTip(), "All formats");
        EXPECT_EQ(box->statusTip(), "Also join 24-bit, 32-bit, float, many-channel and RF64 WAV "
                                    "files, not only 16-bit PCM");
        // The box must lie below the CUE sheet box and end inside the page.
        EXPECT_GT(box->geometry().top(), Child<QCheckBox>(d, "chkCueSheet")->geometry().bottom());
        EXPECT_LE(box->geometry().bottom(), Child<QWidget>(d, "tabSettings")->rect().bottom())
            << "not cut off";
        EXPECT_FALSE(box->isChecked());
        // The click checks the box, and Accepted carries it into prefs.
        QTest::mouseClick(box, Qt::LeftButton);
    });
    EXPECT_TRUE(prefs.AllFormats);

    Show(QDialog::Rejected, [](PreferencesDialog& d) {
        EXPECT_TRUE(Child<QCheckBox>(d, "chkAllFormats")->isChecked());
        // Unchecked here, but the showing ends with Rejected.
        QTest::mouseClick(Child<QCheckBox>(d, "chkAllFormats"), Qt::LeftButton);
    });
    EXPECT_TRUE(prefs.AllFormats) << "Cancel keeps it";

    Show(QDialog::Accepted, [](PreferencesDialog& d) {
        EXPECT_TRUE(Child<QCheckBox>(d, "chkAllFormats")->isChecked());
        // Unchecked again, and this time taken with OK.
        QTest::mouseClick(Child<QCheckBox>(d, "chkAllFormats"), Qt::LeftButton);
    });
    EXPECT_FALSE(prefs.AllFormats);
}

TEST_F(PrefsFixture, AltLetterOfAPageShowsItAndNeverSwitchesABoxOfTheSameLetter) {
    struct Press {
        int page;          // showing when the key is pressed
        Qt::Key letter;    // with Alt
        int pageAfter;     // showing afterwards
        const char* boxes; // the Options page's check boxes then checked
    } presses[] = {
        {2, Qt::Key_D, 0, "XP Tips Status"}, // the Directories tab, not "&Delete files ..."
        {2, Qt::Key_S, 1, "XP Tips Status"}, // the Settings tab, not "Show &status bar help"
        {2, Qt::Key_T, 2, "XP Status"},      // a letter of the page's own
        {2, Qt::Key_X, 2, "Status"},         {0, Qt::Key_S, 1, "Status"},
        {1, Qt::Key_O, 2, "Status"},         {1, Qt::Key_D, 0, "Status"},
        {0, Qt::Key_D, 0, "Status"},
    };
    // The starting boxes are the defaults, with XP, Tips and Status checked and Delete unchecked.
    Show(QDialog::Rejected, [&](PreferencesDialog& d) {
        // The key clicks go to the window handle, so the dialog must be the active window first. A
        // failed ASSERT here only leaves the lambda, and Show still closes the dialog.
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // Example trace: on the Options page Alt+T unchecks Show &tool tips, leaving "XP Status",
        // and Alt+X then leaves "Status". Alt+D and Alt+S change the page instead of switching
        // Delete or Status. Alt+D on page 0 keeps page 0.
        for (const Press& press : presses) {
            Child<QTabWidget>(d, "PageControl")->setCurrentIndex(press.page);
            QTest::keyClick(d.windowHandle(), press.letter, Qt::AltModifier);
            std::string boxes;
            for (const auto& [box, name] : {std::pair{Child<QCheckBox>(d, "chkXPStyles"), "XP"},
                                            {Child<QCheckBox>(d, "chkDeleteFiles"), "Delete"},
                                            {Child<QCheckBox>(d, "chkToolTips"), "Tips"},
                                            {Child<QCheckBox>(d, "chkStatusTips"), "Status"}})
                if (box->isChecked())
                    boxes += (boxes.empty() ? "" : " ") + std::string(name);
            // Names the key and the starting page in any failure message.
            const std::string what = "Alt+" + QKeySequence(press.letter).toString().toStdString() +
                                     " on page " + std::to_string(press.page);
            EXPECT_EQ(Child<QTabWidget>(d, "PageControl")->currentIndex(), press.pageAfter) << what;
            EXPECT_EQ(boxes, press.boxes) << what;
        }
        // Space on it is the key that switches it.
        Child<QTabWidget>(d, "PageControl")->setCurrentIndex(2);
        // The box needs the focus so that the Space key reaches it.
        Child<QCheckBox>(d, "chkDeleteFiles")->setFocus();
        QTest::keyClick(d.windowHandle(), Qt::Key_Space);
        EXPECT_TRUE(Child<QCheckBox>(d, "chkDeleteFiles")->isChecked());
    });
}

TEST_F(PrefsFixture, OkStoresEveryValue) {
    const testing_support::TempDir wave, target;
    const int result = Show(QDialog::Accepted, [&](PreferencesDialog& d) {
        // click() on the radio button enables its edit box and browse button.
        Child<QRadioButton>(d, "radWaveDirectory")->click();
        EXPECT_TRUE(Child<QLineEdit>(d, "edtWaveDirectory")->isEnabled());
        EXPECT_TRUE(Child<QToolButton>(d, "btnBrowseWave")->isEnabled());
        // A trailing '/' is added here to show that the stored Dir drops it.
        Child<QLineEdit>(d, "edtWaveDirectory")
            ->setText(QString::fromStdString(wave.Path().string() + "/"));
        Child<QRadioButton>(d, "radTargetDirectory")->click();
        EXPECT_TRUE(Child<QLineEdit>(d, "edtTargetDirectory")->isEnabled());
        EXPECT_TRUE(Child<QToolButton>(d, "btnBrowseTarget")->isEnabled());
        Child<QLineEdit>(d, "edtTargetDirectory")
            ->setText(QString::fromStdString(target.Path().string()));
        // Index 1 is Test Card B, whose ALSA name is cardb.
        Child<QComboBox>(d, "cboPlaybackDevice")->setCurrentIndex(1);
        // 7 is within the up-down range 0..10.
        Child<UpDown>(d, "udGapLength")->setValue(7);
        Child<QCheckBox>(d, "chkXPStyles")->setChecked(false);
        Child<QCheckBox>(d, "chkDeleteFiles")->setChecked(true);
        Child<QCheckBox>(d, "chkToolTips")->setChecked(false);
        Child<QCheckBox>(d, "chkStatusTips")->setChecked(false);
        // The page left showing at OK becomes PreferenceTab 2.
        Child<QTabWidget>(d, "PageControl")->setCurrentIndex(2);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // The trailing '/' is not kept.
    EXPECT_EQ(prefs.WaveDir.Dir, wave.Path().string());
    EXPECT_EQ(prefs.TargetDir.Dir, target.Path().string());
    EXPECT_FALSE(prefs.LastUsedDir);
    EXPECT_FALSE(prefs.SameAsWaveDir);
    EXPECT_EQ(prefs.PlaybackName, "cardb") << "the device's ALSA name";
    EXPECT_EQ(prefs.GapLength, 7);
    EXPECT_FALSE(prefs.XPStyles);
    EXPECT_TRUE(prefs.DeleteFiles);
    EXPECT_FALSE(prefs.ToolTips);
    EXPECT_FALSE(prefs.StatusTips);
    EXPECT_EQ(prefs.PreferenceTab, 2);
    // The dialog's position is written to the settings file even before the program closes, and it
    // equals the dialog's final x and y.
    EXPECT_EQ(StoredSetting("PrefTop"), dialog->y());
    EXPECT_EQ(StoredSetting("PrefLeft"), dialog->x());
    // Only the position is stored at once; the preferences wait for the program's closing.
    EXPECT_EQ(StoredSetting("PreferenceTab"), -99);

    // Shown again: the directories come back without the '/', on the page confirmed last.
    Show(QDialog::Rejected, [&](PreferencesDialog& d) {
        // The edit box shows the stored Dir, not the text typed with the '/'.
        EXPECT_EQ(Child<QLineEdit>(d, "edtWaveDirectory")->text().toStdString(),
                  wave.Path().string());
        EXPECT_EQ(Child<QTabWidget>(d, "PageControl")->currentWidget(),
                  Child<QWidget>(d, "tabOptions"));
        EXPECT_EQ(OwnHelpTopic(&d), "PreferencesOptions");
        EXPECT_EQ(Child<QComboBox>(d, "cboPlaybackDevice")->currentText(), "Test Card B");
        EXPECT_EQ(Child<UpDown>(d, "udGapLength")->value(), 7);
        EXPECT_TRUE(Child<QRadioButton>(d, "radWaveDirectory")->isChecked());
        EXPECT_TRUE(Child<QLineEdit>(d, "edtTargetDirectory")->isEnabled());
    });
}

TEST_F(PrefsFixture, CancelKeepsEverythingButThePosition) {
    // No listed output has the ALSA name gonecard.
    prefs.PlaybackName = "gonecard";
    const int result = Show(QDialog::Rejected, [](PreferencesDialog& d) {
        Child<QRadioButton>(d, "radWaveDirectory")->click();
        Child<QLineEdit>(d, "edtWaveDirectory")->setText(QStringLiteral("/tmp"));
        Child<QRadioButton>(d, "radTargetDirectory")->click();
        Child<QComboBox>(d, "cboPlaybackDevice")->setCurrentIndex(1);
        Child<UpDown>(d, "udGapLength")->setValue(3);
        Child<QCheckBox>(d, "chkXPStyles")->setChecked(false);
        Child<QCheckBox>(d, "chkDeleteFiles")->setChecked(true);
        Child<QTabWidget>(d, "PageControl")->setCurrentIndex(2);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // The stored device is not present, and stays the chosen one all the same.
    EXPECT_EQ(prefs.PlaybackName, "gonecard");
    // These are the defaults of a fresh Preferences, which Cancel leaves untouched.
    EXPECT_EQ(prefs.WaveDir.Dir, "");
    EXPECT_TRUE(prefs.LastUsedDir);
    EXPECT_TRUE(prefs.SameAsWaveDir);
    EXPECT_EQ(prefs.GapLength, 0);
    EXPECT_TRUE(prefs.XPStyles);
    EXPECT_FALSE(prefs.DeleteFiles);
    EXPECT_EQ(prefs.PreferenceTab, 0);
    // Cancel still writes the position.
    EXPECT_EQ(StoredSetting("PrefTop"), dialog->y());
    EXPECT_EQ(StoredSetting("PrefLeft"), dialog->x());

    // The next showing opens on the page confirmed last, not on the one left showing.
    Show(QDialog::Accepted,
         [](PreferencesDialog& d) { Child<QTabWidget>(d, "PageControl")->setCurrentIndex(1); });
    Show(QDialog::Rejected,
         [](PreferencesDialog& d) { Child<QTabWidget>(d, "PageControl")->setCurrentIndex(2); });
    Show(QDialog::Rejected, [](PreferencesDialog& d) {
        EXPECT_EQ(Child<QTabWidget>(d, "PageControl")->currentWidget(),
                  Child<QWidget>(d, "tabSettings"));
        EXPECT_EQ(OwnHelpTopic(&d), "PreferencesSettings");
    });
}

TEST_F(PrefsFixture, DeviceBoxOffersEveryListedOutputAndKeepsTheStoredOne) {
    // StoredDevice maps a shown description to its ALSA name. Getting "nomixer" back proves the
    // test PCMs were read and listed.
    mixer.RefreshDevices();
    ASSERT_EQ(mixer.StoredDevice("No Mixer Card"), "nomixer") << "test PCMs not listed";
    const std::vector<std::string> listed = {"Test Card A", "Test Card B", "No Mixer Card"};
    struct Case {
        const char* stored;
        const char* selected;
        bool offeredByName; // not listed now, offered under the stored name
    } cases[] = {
        {"cardb", "Test Card B", false},
        // As an earlier version stored it: the name shown.
        {"Test Card B", "Test Card B", false},
        // Every listed output counts as having a mixer.
        {"nomixer", "No Mixer Card", false},
        // Names are compared exactly: this one names no device present now.
        {"test card b", "test card b", true},
        {"unplugged", "unplugged", true},
        {"", "Test Card A", false},
    };
    // For each stored value the box offers the three listed outputs, and a name that is not listed
    // now is added at the end. The box then selects that entry. An empty value selects the first
    // output.
    for (const Case& c : cases) {
        prefs.PlaybackName = c.stored;
        Show(QDialog::Rejected, [&](PreferencesDialog& d) {
            std::vector<std::string> offered = listed;
            if (c.offeredByName)
                offered.push_back(c.stored);
            EXPECT_EQ(Offered(), offered);
            EXPECT_EQ(Child<QComboBox>(d, "cboPlaybackDevice")->currentText().toStdString(),
                      c.selected)
                << c.stored;
        });
        // Cancel never changes the choice.
        EXPECT_EQ(prefs.PlaybackName, c.stored);
    }
    // OK takes the ALSA name of the device shown; one not listed now stays chosen.
    struct Confirmed {
        const char* stored;
        const char* name;
    };
    // OK turns a stored description into its ALSA name, keeps a name that is not listed now, and
    // turns an empty choice into the first output, carda.
    for (const Confirmed c : {Confirmed{"cardb", "cardb"}, Confirmed{"Test Card B", "cardb"},
                              Confirmed{"unplugged", "unplugged"}, Confirmed{"", "carda"}}) {
        prefs.PlaybackName = c.stored;
        Show(QDialog::Accepted);
        EXPECT_EQ(prefs.PlaybackName, c.name) << c.stored;
    }
    // Choosing another entry stores that entry's ALSA name, not the text it shows.
    prefs.PlaybackName = "carda";
    Show(QDialog::Accepted, [](PreferencesDialog& d) {
        // Index 2 shows No Mixer Card, so OK stores nomixer.
        Child<QComboBox>(d, "cboPlaybackDevice")->setCurrentIndex(2);
    });
    EXPECT_EQ(prefs.PlaybackName, "nomixer");
}

TEST_F(PrefsFixture, BrowseStartsAtTheDirectoryHeldNotTheTypedText) {
    const testing_support::TempDir held, typed, chosen;
    // SetDir makes the held folder the Dir from which browsing starts.
    prefs.WaveDir.SetDir(held.Path().string());
    prefs.TargetDir.SetDir(held.Path().string());
    // Both false, so the "Directory:" radio buttons are checked and the browse buttons are
    // enabled.
    prefs.LastUsedDir = false;
    prefs.SameAsWaveDir = false;
    struct Case {
        const char* edit;   // the box's object name
        const char* button; // its browse button's
        const char* title;
    } cases[] = {
        {"edtWaveDirectory", "btnBrowseWave", "Default Wave Directory"},
        {"edtTargetDirectory", "btnBrowseTarget", "Target Directory"},
    };
    for (const Case& c : cases) {
        std::string seenTitle, seenStart;
        bool choose = true;
        // Stands in for the folder browser. It records the title and the starting folder. When
        // choose is true it writes chosen into directory and returns true; otherwise it leaves
        // directory alone and returns false.
        ChooseFolder = [&](const std::string& title, std::string& directory) {
            seenTitle = title;
            seenStart = directory;
            if (choose)
                directory = chosen.Path().string();
            return choose;
        };
        Show(QDialog::Rejected, [&](PreferencesDialog& d) {
            // The typed folder differs from the held one, so a start taken from the edit box would
            // show here.
            Child<QLineEdit>(d, c.edit)->setText(QString::fromStdString(typed.Path().string()));
            Child<QToolButton>(d, c.button)->click();
            EXPECT_EQ(seenTitle, c.title);
            // Browsing starts from the held Dir even though the box shows typed.
            EXPECT_EQ(seenStart, held.Path().string());
            EXPECT_EQ(Child<QLineEdit>(d, c.edit)->text().toStdString(), chosen.Path().string());
            // Cancelled browsing leaves the box alone.
            choose = false;
            // A plain string that is not a folder, which the cancelled browse must leave as it is.
            Child<QLineEdit>(d, c.edit)->setText(QStringLiteral("typed"));
            Child<QToolButton>(d, c.button)->click();
            EXPECT_EQ(Child<QLineEdit>(d, c.edit)->text(), "typed");
        });
    }
    // Nothing was stored without OK.
    EXPECT_EQ(prefs.WaveDir.Dir, held.Path().string());
    EXPECT_EQ(prefs.TargetDir.Dir, held.Path().string());
}

TEST_F(PrefsFixture, HelpTopicFollowsThePageAndTheGapBoxShowsThePosition) {
    Show(QDialog::Rejected, [](PreferencesDialog& d) {
        const char* topics[] = {"PreferencesDirectories", "PreferencesSettings",
                                "PreferencesOptions"};
        // The dialog opens on page 0, and the order 1, 2, 0 makes each setCurrentIndex a real page
        // change.
        for (int page : {1, 2, 0}) {
            Child<QTabWidget>(d, "PageControl")->setCurrentIndex(page);
            EXPECT_EQ(OwnHelpTopic(&d), topics[page]) << page;
        }
        // Clearing the edit box and then ending editing on the up-down writes the up-down's value,
        // 4, back into the box.
        Child<UpDown>(d, "udGapLength")->setValue(4);
        Child<QLineEdit>(d, "edtGapLength")->setText(QString());
        emit Child<UpDown>(d, "udGapLength")->editingFinished();
        EXPECT_EQ(Child<QLineEdit>(d, "edtGapLength")->text(), "4");
    });
}

TEST_F(PrefsFixture, StoredValuesOutOfRangeStopTheShowing) {
    struct Case {
        // A page outside 0..2 or a gap outside 16 bits, -32768..32767, makes ShowModal throw with
        // these messages.
        int32_t page, gap;
        const char* message;
    } cases[] = {
        {3, 0, "List index out of bounds (3)"},
        {-1, 0, "List index out of bounds (-1)"},
        {0, 32768, "Range check error"},
        {0, -32769, "Range check error"},
    };
    for (const Case& c : cases) {
        prefs.PreferenceTab = c.page;
        prefs.GapLength = c.gap;
        try {
            // ShowModal is called directly instead of through Show, since no modal dialog appears
            // for OnNextModal to close.
            Reopen();
            dialog->ShowModal();
            ADD_FAILURE() << c.message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        // The exception leaves the dialog hidden.
        EXPECT_FALSE(dialog->isVisible());
    }
    // Within 16 bits but beyond the up-down range: the box shows its nearest limit.
    prefs.PreferenceTab = 0;
    // 32767 fits in 16 bits but is above the up-down's maximum, so the box clamps it to 10 and OK
    // stores 10.
    prefs.GapLength = 32767;
    Show(QDialog::Accepted);
    EXPECT_EQ(prefs.GapLength, 10);
}
