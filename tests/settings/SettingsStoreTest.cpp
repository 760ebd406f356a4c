// The settings store against the private config folder of the test process.

#include "gui/SettingsStore.h"
#include "app/MainWindow.h"
#include "app/TrackView.h"
#include "gui/ErrorBox.h"
#include "gui/PreferencesDialog.h"
#include "platform/Exception.h"
#include "support/Tracer.h"

#include "GuiTestSupport.h"
#include "TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using testing_support::Child;

using testing_support::FileText;

namespace {

std::string IniName() {
    return testing_support::SettingsFileName();
}

void WriteStore(const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(IniName()).parent_path());
    std::ofstream(IniName(), std::ios::trunc) << text;
}

QRect Screen() {
    return QGuiApplication::primaryScreen()->geometry();
}

std::vector<int> ColumnWidths(const MainWindow& window) {
    std::vector<int> widths;
    for (int column = 0; column < 5; ++column)
        widths.push_back(Child<TrackView>(window, "lstTracks")->columnWidth(column));
    return widths;
}

// The widths the view keeps for the settings: -1 for a column nobody has set.
std::vector<int> OwnWidths(const MainWindow& window) {
    std::vector<int> widths;
    for (int column = 0; column < 5; ++column)
        widths.push_back(Child<TrackView>(window, "lstTracks")->StoredColumnWidth(column));
    return widths;
}

// A value as stored now, read through a store of its own.
int32_t Stored(const std::string& ident, int32_t def = -12345) {
    return SettingsIniFile().ReadInteger("Setting", ident, def);
}

// Counts the tool-tip requests that reach it.
class TipTarget : public QWidget {
public:
    int Requests = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip)
            ++Requests;
        return QWidget::event(event);
    }
};

void AskForToolTip(QWidget& widget) {
    QHelpEvent request(QEvent::ToolTip, QPoint(1, 1), widget.mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(&widget, &request);
}

// One run of the program's memory (main window, preferences) over the one stored key.
struct SettingsStoreTest : ::testing::Test {
    SettingsStoreTest() {
        std::filesystem::remove_all(IniName());
        StartRun();
    }
    ~SettingsStoreTest() override {
        EndRun();
        std::filesystem::remove_all(IniName());
    }
    void StartRun() {
        // A new run starts from the first run's values.
        prefs = Preferences();
        ApplyToolTips(true);
        window = std::make_unique<MainWindow>(prefs, std::vector<std::string>{},
                                              testing_support::TestServices());
    }
    void EndRun() {
        window.reset();
        ApplyToolTips(true);
    }
    void Restart() {
        EndRun();
        StartRun();
    }

    Preferences prefs;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(SettingsStoreTest, FirstRunCreatesTheKeyAndTakesTheDefaults) {
    window->move(1, 1);
    for (int column = 0; column < 5; ++column)
        Child<TrackView>(*window, "lstTracks")->setColumnWidth(column, 10);
    prefs.GapLength = 3; // a default is the value held now

    window->LoadStoredSettings();

    ASSERT_TRUE(window->Settings().Ini);
    EXPECT_TRUE(std::filesystem::exists(IniName()));
    EXPECT_EQ(window->size(), QSize(462, 290));
    EXPECT_EQ(window->pos(), QPoint((Screen().width() - 462) / 2, (Screen().height() - 290) / 2));
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
    // The columns follow their contents, here the header texts of an empty list.
    EXPECT_EQ(OwnWidths(*window), (std::vector<int>{-1, -1, -1, -1, -1}));
    for (int column = 1; column < 5; ++column)
        EXPECT_EQ(
            Child<TrackView>(*window, "lstTracks")->columnWidth(column),
            Child<TrackView>(*window, "lstTracks")->horizontalHeader()->sectionSizeHint(column))
            << column;
    EXPECT_TRUE(prefs.LastUsedDir);
    EXPECT_TRUE(prefs.SameAsWaveDir);
    EXPECT_EQ(prefs.PlaybackName, "");
    EXPECT_EQ(prefs.WaveDir.Dir, "");
    EXPECT_EQ(prefs.GapLength, 3);
    EXPECT_TRUE(prefs.ToolTips && prefs.StatusTips && prefs.XPStyles);
    EXPECT_FALSE(prefs.DeleteFiles);
    EXPECT_EQ(prefs.PreferenceTab, 0);
}

TEST_F(SettingsStoreTest, EveryValueSurvivesARestartAndThePreferencesAreTraced) {
    window->LoadStoredSettings();
    prefs.WaveDir.SetDir("/srv/wave dir");
    prefs.LastFile.SetDir("/srv/last");
    prefs.TargetDir.SetDir("/srv/target");
    prefs.LastUsedDir = false;
    prefs.SameAsWaveDir = false;
    prefs.PlaybackName = "hdmi:CARD=PCH,DEV=0"; // an ALSA name, with its "=" and ","
    prefs.GapLength = 7;
    prefs.ToolTips = false;
    prefs.StatusTips = false;
    prefs.XPStyles = false;
    prefs.DeleteFiles = true;
    prefs.PreferenceTab = 2;
    window->move(40, 30);
    window->resize(500, 350);
    for (int column = 0; column < 5; ++column)
        Child<TrackView>(*window, "lstTracks")->setColumnWidth(column, 101 + column);

    window->StoreSettings();

    EXPECT_FALSE(window->Settings().Ini);
    EXPECT_EQ(window->RunTrace()->Lines, (std::vector<std::string>{
                                             "Preferences",
                                             "Wave Directory /srv/wave dir",
                                             "Last Directory /srv/last",
                                             "Target Directory /srv/target",
                                             "Last Used Directory 0 ",
                                             "Same as Wave Directory 0 ",
                                             "Gap Length 7 ",
                                             "Tool Tips 0 ",
                                             "Status Tips 0 ",
                                             "XP Styles 0 ",
                                             "Delete Files 1 ",
                                             std::string(42, '-'),
                                         }));

    Restart();
    window->LoadStoredSettings();
    EXPECT_EQ(prefs.WaveDir.Dir, "/srv/wave dir");
    EXPECT_EQ(prefs.LastFile.Dir, "/srv/last");
    EXPECT_EQ(prefs.TargetDir.Dir, "/srv/target");
    EXPECT_FALSE(prefs.LastUsedDir);
    EXPECT_FALSE(prefs.SameAsWaveDir);
    EXPECT_EQ(prefs.PlaybackName, "hdmi:CARD=PCH,DEV=0");
    EXPECT_EQ(prefs.GapLength, 7);
    EXPECT_FALSE(prefs.ToolTips);
    EXPECT_FALSE(prefs.StatusTips);
    EXPECT_FALSE(prefs.XPStyles);
    EXPECT_TRUE(prefs.DeleteFiles);
    EXPECT_EQ(prefs.PreferenceTab, 2);
    EXPECT_EQ(window->pos(), QPoint(40, 30));
    EXPECT_EQ(window->size(), QSize(500, 350));
    EXPECT_EQ(ColumnWidths(*window), (std::vector<int>{101, 102, 103, 104, 105}));
}

// The file is read once and written once: a run that changes nothing leaves it as it is, and
// dialogs closing during a run only change what the exit then writes in one go.
TEST_F(SettingsStoreTest, TheFileIsRewrittenOnlyWhenAValueChanged) {
    const auto inode = [] {
        struct stat st {};
        EXPECT_EQ(::stat(IniName().c_str(), &st), 0);
        return st.st_ino;
    };
    window->LoadStoredSettings();
    window->StoreSettings();
    const ino_t first = inode();

    Restart();
    window->LoadStoredSettings();
    window->StoreSettings();
    EXPECT_EQ(inode(), first) << "nothing changed, yet the file was replaced";

    Restart();
    window->LoadStoredSettings();
    QWidget dialog;
    dialog.move(33, 44);
    window->Settings().WriteFormPosition(&dialog, "Pref");
    EXPECT_EQ(inode(), first) << "a dialog's place is kept until the settings are saved";
    prefs.GapLength = 4;
    window->StoreSettings();
    EXPECT_NE(inode(), first);
    const std::string text = FileText(IniName());
    EXPECT_NE(text.find("Gap%20Length=dword:00000004"), std::string::npos) << text;
    EXPECT_NE(text.find("PrefLeft="), std::string::npos) << text;
}

// A second window opened while the first runs comes a step down and right of the stored place,
// not exactly over the first; once the first has gone, its place is free again.
TEST_F(SettingsStoreTest, AWindowOpenedWhileAnotherIsOpenComesDownAndRightOfItsPlace) {
    window->LoadStoredSettings();
    window->move(40, 30);
    window->StoreSettings();
    Restart();
    window->LoadStoredSettings();
    EXPECT_EQ(window->pos(), QPoint(40, 30));

    auto second = std::make_unique<MainWindow>(prefs, std::vector<std::string>{},
                                               testing_support::TestServices());
    second->LoadStoredSettings();
    EXPECT_EQ(second->pos(), QPoint(72, 62));

    window.reset();
    auto third = std::make_unique<MainWindow>(prefs, std::vector<std::string>{},
                                              testing_support::TestServices());
    third->LoadStoredSettings();
    EXPECT_EQ(third->pos(), QPoint(40, 30)) << "the first place is free again";
}

TEST_F(SettingsStoreTest, MaximisedAndMinimisedClosingKeepTheLastNormalPlacement) {
    window->LoadStoredSettings();
    window->move(40, 30);
    window->resize(500, 350);
    window->StoreSettings();

    // Closed maximised: the flag is stored, the normal placement left as it was.
    Restart();
    window->LoadStoredSettings();
    window->move(0, 0); // moved, then maximised: neither placement is stored
    window->setWindowState(Qt::WindowMaximized);
    window->StoreSettings();
    EXPECT_EQ(Stored("Maximised"), 1);
    EXPECT_EQ(Stored("Height"), 350);
    EXPECT_EQ(Stored("Width"), 500);
    EXPECT_EQ(Stored("Top"), 30);
    EXPECT_EQ(Stored("Left"), 40);

    // The next start restores that placement, then maximises.
    Restart();
    window->LoadStoredSettings();
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window->normalGeometry().size(), QSize(500, 350));
    EXPECT_EQ(window->normalGeometry().topLeft(), QPoint(40, 30));

    // Closed minimised: not maximised, and no size or position.
    Restart();
    window->LoadStoredSettings();
    window->move(5, 5);
    window->resize(300, 200);
    window->setWindowState(Qt::WindowMinimized);
    window->StoreSettings();
    EXPECT_EQ(Stored("Maximised"), 0);
    EXPECT_EQ(Stored("Height"), 350);
    EXPECT_EQ(Stored("Width"), 500);
    EXPECT_EQ(Stored("Top"), 30);
    EXPECT_EQ(Stored("Left"), 40);
}

TEST_F(SettingsStoreTest, FlagsCountByTheirLowestByteAndTextIsReadAsDecimal) {
    WriteStore("[Preferences]\n"
               "Tool%20Tips=dword:00000100\n"
               "Delete%20Files=1\n"
               "Gap%20Length=4\n"
               "Same%20as%20Wave%20Directory=off\n");
    window->LoadStoredSettings();
    EXPECT_FALSE(prefs.ToolTips);
    EXPECT_TRUE(prefs.DeleteFiles);
    EXPECT_EQ(prefs.GapLength, 4);
    EXPECT_TRUE(prefs.SameAsWaveDir); // bad text: the default
}

// "All Formats" in [Preferences]: a DWORD 0/1 like the other switches, off at first, set through
// the Preferences command and read back at the next start.
TEST_F(SettingsStoreTest, AllFormatsIsStoredAsAFlagOffAtFirst) {
    const auto storedLine = [] {
        std::ifstream file(IniName());
        for (std::string line; std::getline(file, line);)
            if (line.rfind("All%20Formats=", 0) == 0)
                return line;
        return std::string();
    };
    window->LoadStoredSettings();
    EXPECT_FALSE(prefs.AllFormats);
    window->StoreSettings();
    EXPECT_EQ(storedLine(), "All%20Formats=dword:00000000");

    Restart();
    window->LoadStoredSettings();
    testing_support::OnNextModal([](QWidget* modal) {
        auto& dialog = dynamic_cast<PreferencesDialog&>(*modal);
        Child<QTabWidget>(dialog, "PageControl")
            ->setCurrentWidget(Child<QWidget>(dialog, "tabSettings"));
        Child<QCheckBox>(dialog, "chkAllFormats")->click();
        Child<QPushButton>(dialog, "btnOK")->click();
    });
    Child<QAction>(*window, "ActionPreferences")->trigger();
    EXPECT_TRUE(window->CurrentPreferences().AllFormats);
    window->StoreSettings();
    EXPECT_EQ(storedLine(), "All%20Formats=dword:00000001");
    Restart();
    window->LoadStoredSettings();
    EXPECT_TRUE(prefs.AllFormats);

    // Typed by hand: 1 is on, as for every switch; a value that must be refused leaves it off.
    struct Case {
        const char* stored;
        bool on;
    } cases[] = {{"1", true}, {"dword:00000001", true}, {"0", false}, {"@ByteArray(1)", false}};
    for (const Case& c : cases) {
        Restart();
        WriteStore(std::string("[Preferences]\nAll%20Formats=") + c.stored + "\n");
        try {
            window->LoadStoredSettings();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Invalid data type for 'All Formats'") << c.stored;
        }
        EXPECT_EQ(prefs.AllFormats, c.on) << c.stored;
    }
}

TEST_F(SettingsStoreTest, RefusedValuesAreNamedWithTheFileAndTheRestIsLoadedAndKept) {
    WriteStore("[Preferences]\n"
               "Wave%20Directory=dword:00000001\n"
               "Target%20Directory=/home/pat/Music, live\n"
               "XP%20Styles=@ByteArray(1)\n"
               "Gap%20Length=5\n"
               "Delete%20Files=1\n"
               "[Setting]\nTrackTitle=dword:00000078\nTrackSize=130\nTrackLength=-3\n"
               "TrackStart=70\nPreferenceTab=2\n");
    try {
        window->LoadStoredSettings();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid data type for 'Wave Directory'; Invalid data type for "
                               "'XP Styles'; Range check error for 'TrackLength'");
        EXPECT_EQ(e.FileName(), IniName());
    }
    // Every other value is read; a refused one keeps its default.
    EXPECT_EQ(prefs.WaveDir.Dir, "");
    EXPECT_EQ(prefs.TargetDir.Dir, "/home/pat/Music, live");
    EXPECT_TRUE(prefs.XPStyles);
    EXPECT_EQ(prefs.GapLength, 5);
    EXPECT_TRUE(prefs.DeleteFiles);
    EXPECT_EQ(OwnWidths(*window), (std::vector<int>{120, 130, -1, 70, -1}));
    EXPECT_EQ(prefs.PreferenceTab, 2);

    // The exit writes back what the user stored.
    window->StoreSettings();
    Restart();
    window->LoadStoredSettings();
    EXPECT_EQ(prefs.TargetDir.Dir, "/home/pat/Music, live");
    EXPECT_EQ(prefs.GapLength, 5);
    EXPECT_TRUE(prefs.DeleteFiles);
    EXPECT_EQ(prefs.PreferenceTab, 2);
    EXPECT_EQ(OwnWidths(*window), (std::vector<int>{120, 130, -1, 70, -1}));

    // -1 and -2 ask the view to size the column to its contents or its header.
    Restart();
    WriteStore("[Setting]\nTrackStart=dword:ffffffff\nTrackEnd=dword:fffffffe\n");
    window->LoadStoredSettings();
    QHeaderView* header = Child<TrackView>(*window, "lstTracks")->horizontalHeader();
    EXPECT_GT(Child<TrackView>(*window, "lstTracks")->columnWidth(3), 0);
    EXPECT_EQ(Child<TrackView>(*window, "lstTracks")->columnWidth(4), header->sectionSizeHint(4));
}

// Widths the user set win; the widths earlier versions wrote at every exit, set or not, are
// taken as never set, so that the columns follow their contents.
TEST_F(SettingsStoreTest, ColumnWidthsTheUserSetWinAndTheOldUnsetOnesFollowTheContents) {
    struct Row {
        const char* store;
        std::vector<int> own;
    };
    const Row rows[] = {
        {"", {-1, -1, -1, -1, -1}},
        {"TrackTitle=dword:00000096\nTrackSize=dword:00000096\nTrackLength=dword:00000032\n"
         "TrackStart=dword:00000032\nTrackEnd=dword:00000032\n",
         {-1, -1, -1, -1, -1}},
        {"TrackTitle=dword:00000096\nTrackSize=dword:00000040\nTrackLength=dword:00000032\n"
         "TrackStart=dword:00000032\nTrackEnd=dword:00000032\n",
         {150, 64, 50, 50, 50}},
        {"TrackSize=dword:0000004b\n", {-1, 75, -1, -1, -1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.store);
        Restart();
        WriteStore(std::string("[Setting]\n") + row.store);
        window->LoadStoredSettings();
        EXPECT_EQ(OwnWidths(*window), row.own);
        for (int column = 1; column < 5; ++column) {
            if (row.own[static_cast<size_t>(column)] > 0) {
                EXPECT_EQ(Child<TrackView>(*window, "lstTracks")->columnWidth(column),
                          row.own[static_cast<size_t>(column)]);
            }
        }
        // Stored back as they are held: a column nobody set stays unset.
        window->StoreSettings();
        EXPECT_EQ(Stored("TrackTitle"), row.own[0]);
        EXPECT_EQ(Stored("TrackSize"), row.own[1]);
        EXPECT_EQ(Stored("TrackEnd"), row.own[4]);
    }
}

TEST_F(SettingsStoreTest, NumbersOutOfRangeAreBroughtIntoRange) {
    struct Row {
        const char* store;
        int32_t gap, tab;
        QSize size;
    };
    const Row rows[] = {
        {"[Preferences]\nGap%20Length=1000\n[Setting]\nPreferenceTab=7\n", 10, 2, {462, 290}},
        {"[Preferences]\nGap%20Length=dword:7fffffff\n[Setting]\nPreferenceTab=dword:ffffffff\n"
         "Height=-40\nWidth=dword:80000000\n",
         10,
         0,
         {462, 290}},
        {"[Preferences]\nGap%20Length=-3\n[Setting]\nHeight=100\nWidth=600\n", 0, 0, {600, 290}},
        {"[Preferences]\nGap%20Length=3\n[Setting]\nPreferenceTab=1\nHeight=400\nWidth=500\n",
         3,
         1,
         {500, 400}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.store);
        Restart();
        WriteStore(row.store);
        window->LoadStoredSettings();
        EXPECT_EQ(prefs.GapLength, row.gap);
        EXPECT_EQ(prefs.PreferenceTab, row.tab);
        EXPECT_EQ(window->size(), row.size);
    }
}

TEST_F(SettingsStoreTest, APositionOffTheScreenComesBackCentredAndOneAtItsEdgeOnIt) {
    window->LoadStoredSettings();
    const QRect screen = Screen();
    QWidget dialog;
    dialog.resize(300, 200);
    const QPoint centred((screen.width() - 300) / 2, (screen.height() - 200) / 2);
    const QPoint lastOnScreen(screen.width() - 300, screen.height() - 200);
    struct Row {
        int top, left;
        QPoint placed;
    };
    const Row rows[] = {
        {-5, 10, centred},
        {10, -1, centred},
        {screen.height() + 1, 0, centred},
        {0, screen.width() + 1, centred},
        // The edge still counts, and the dialog is brought fully onto the screen.
        {screen.height(), screen.width(), lastOnScreen},
        {screen.height() - 100, 20, QPoint(20, lastOnScreen.y())},
        {0, 0, QPoint(0, 0)},
        {30, 40, QPoint(40, 30)},
    };
    for (const Row& row : rows) {
        window->Settings().Ini->WriteInteger("Setting", "PrevTop", row.top);
        window->Settings().Ini->WriteInteger("Setting", "PrevLeft", row.left);
        dialog.move(3, 3);
        window->Settings().ReadFormPosition(&dialog, "Prev");
        EXPECT_EQ(dialog.pos(), row.placed) << row.top << "," << row.left;
    }

    // Written as it is, negative or not; but only in the normal state.
    const auto held = [&](const char* ident) {
        return window->Settings().Ini->ReadInteger("Setting", ident, -12345);
    };
    dialog.move(-20, -10);
    window->Settings().WriteFormPosition(&dialog, "Pref");
    EXPECT_EQ(held("PrefTop"), -10);
    EXPECT_EQ(held("PrefLeft"), -20);
    dialog.move(50, 60);
    dialog.setWindowState(Qt::WindowMaximized);
    window->Settings().WriteFormPosition(&dialog, "Pref");
    EXPECT_EQ(held("PrefTop"), -10);
}

// A window larger than the screen (a size stored at another scale factor or on a larger screen)
// is moved onto it and shrunk to it, as far as its minimum size allows; one that cannot shrink
// shows its top-left corner, where its title bar is.
TEST_F(SettingsStoreTest, AWindowLargerThanTheScreenIsMovedAndShrunkOntoIt) {
    window->LoadStoredSettings();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize larger = screen.size() + QSize(300, 200);
    struct Row {
        const char* what;
        QSize size, minimum;
        QRect placed;
    };
    const Row rows[] = {
        {"shrinks", larger, QSize(100, 100), screen},
        {"shrinks down to its minimum", larger, screen.size() + QSize(20, 0),
         QRect(screen.topLeft(), screen.size() + QSize(20, 0))},
        {"fits", QSize(200, 100), QSize(100, 100),
         QRect(screen.right() + 1 - 200, screen.bottom() + 1 - 100, 200, 100)},
    };
    for (const Row& row : rows) {
        window->Settings().Ini->WriteInteger("Setting", "PrefTop", screen.height() - 5);
        window->Settings().Ini->WriteInteger("Setting", "PrefLeft", screen.width() - 5);
        QWidget dialog;
        dialog.setMinimumSize(row.minimum);
        dialog.resize(row.size);
        window->Settings().ReadFormPosition(&dialog, "Pref");
        EXPECT_EQ(dialog.geometry(), row.placed) << row.what;
    }

    // The main window's stored size, too.
    window->Settings().Ini->WriteInteger("Setting", "Width", larger.width());
    window->Settings().Ini->WriteInteger("Setting", "Height", larger.height());
    window->Settings().Ini->WriteInteger("Setting", "Top", 10);
    window->Settings().Ini->WriteInteger("Setting", "Left", 10);
    MainWindowLayout layout = window->Layout();
    window->Settings().ReadMainWindow(layout);
    EXPECT_EQ(window->geometry(), screen);
}

TEST_F(SettingsStoreTest, ToolTipsSwitchOffApplicationWide) {
    TipTarget target;
    target.setToolTip(QStringLiteral("tip"));
    WriteStore("[Preferences]\nTool%20Tips=dword:00000000\n");
    window->LoadStoredSettings();
    AskForToolTip(target);
    EXPECT_EQ(target.Requests, 0);
    ApplyToolTips(true);
    AskForToolTip(target);
    EXPECT_EQ(target.Requests, 1);
}

TEST_F(SettingsStoreTest, SavingWithoutALoadLeavesTheStoredValuesAlone) {
    WriteStore("[Preferences]\nLast%20Used%20Directory=dword:00000001\n");
    const std::string before = FileText(IniName());
    window->StoreSettings(); // never loaded
    EXPECT_EQ(FileText(IniName()), before);
    ASSERT_FALSE(window->RunTrace()->Lines.empty());
    EXPECT_EQ(window->RunTrace()->Lines.front(), "Preferences");
}

// A settings file that cannot be written: the user is told once, in plain words, and the program
// goes on; the dialogs' positions and the exit fail silently after that.
TEST_F(SettingsStoreTest, AFileThatCannotBeWrittenIsReportedOnceAndTheProgramGoesOn) {
    window->LoadStoredSettings();
    std::filesystem::remove(IniName());
    std::filesystem::create_directories(IniName()); // a folder: no file can be written there
    testing_support::ClearErrors();
    QWidget dialog;
    for (int closing = 0; closing < 3; ++closing)
        window->Settings().WriteFormPosition(&dialog, "Pref");
    EXPECT_TRUE(window->Settings().Ini) << "the store stays open for the rest of the run";
    window->StoreSettings();
    EXPECT_FALSE(window->Settings().Ini);
    EXPECT_EQ(testing_support::CapturedErrors(),
              std::vector<std::string>{"Brindle cannot save its settings in " + IniName() +
                                       ": Is a directory."});
    EXPECT_FALSE(window->RunTrace()->Lines.empty()) << "the preferences are still traced";

    // The next run reports it again, once (after the load's own report of a file it cannot read).
    Guarded([this] { window->LoadStoredSettings(); });
    testing_support::ClearErrors();
    window->Settings().WriteFormPosition(&dialog, "Pref");
    window->StoreSettings();
    EXPECT_EQ(testing_support::CapturedErrors().size(), 1u);
}
