// The list as a user meets it: titles that keep the file name in sight, the Title column taking
// the room the window has, the keyboard reaching the rows without a mouse, and Start and End
// where the tracks lie in the joined file.

#include "TrackViewFixture.h"

#include "gui/PreferencesDialog.h"
#include "gui/PreviewDialog.h"
#include "gui/SettingsStore.h"
#include "gui/TrackTitle.h"
#include "platform/IniFile.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include <limits>

using testing_support::Child;

namespace {

const QString Ellipsis = QStringLiteral("\u2026");

} // namespace

TEST(TrackTitle, ElidesTheFolderFirstSoTheFileNameStays) {
    const QFontMetrics metrics(QApplication::font());
    const QString path = QStringLiteral("/home/ann/Music/concert/takes/Take 2.wav");
    const QString name = QStringLiteral("Take 2.wav");
    const auto width = [&](const QString& text) {
        return metrics.horizontalAdvance(text);
    };
    struct Case {
        const char* what;
        QString title;
        int room;
        QString starts; // the shown text begins with this
        QString ends;   // and ends with this
    } cases[] = {
        {"fits", path, width(path), path, path},
        {"one pixel short", path, width(path) - 1, QStringLiteral("/home"),
         QStringLiteral("/") + name},
        {"room for the name only", path, width(Ellipsis + QStringLiteral("/") + name), Ellipsis,
         QStringLiteral("/") + name},
        {"not even the name", path,
         width(Ellipsis + QStringLiteral("/") + name) - width(QStringLiteral("e 2")),
         Ellipsis + QStringLiteral("/T"), QStringLiteral("av")},
        {"a bare name", name, width(name) - width(QStringLiteral("e 2")), QStringLiteral("T"),
         QStringLiteral("av")},
    };
    for (const Case& c : cases) {
        const QString shown = ElideTitle(c.title, metrics, c.room);
        EXPECT_TRUE(shown.startsWith(c.starts)) << c.what << ": " << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(c.ends)) << c.what << ": " << shown.toStdString();
        EXPECT_LE(width(shown), c.room) << c.what << ": " << shown.toStdString();
        EXPECT_EQ(shown == c.title, c.room >= width(c.title)) << c.what;
    }
}

TEST_F(TrackViewTest, TitleCellsHoldTheFullPathAsTextTipAndAccessibleText) {
    const std::string file = Wav("a rather long name of a recording.wav", 1'764);
    window->OpenFiles({file});
    const QModelIndex title = Child<TrackView>(*window, "lstTracks")->model()->index(0, 0);
    for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::AccessibleTextRole)})
        EXPECT_EQ(title.data(role).toString().toStdString(), file) << "role " << role;

    // The preview's track box: its tip is the full path of the track shown.
    PreviewDialog preview(prefs, window->Settings(), window->PreviewTracks(), 0);
    EXPECT_EQ(Child<QComboBox>(preview, "cboTrack")->toolTip().toStdString(), file);
}

TEST_F(TrackViewTest, TitleColumnTakesTheRoomTheOthersLeaveAndKeepsItsOwnWidthStored) {
    window->OpenFiles({Wav("a.wav", 1'764)});
    window->show();
    TrackView* view = Child<TrackView>(*window, "lstTracks");
    const auto others = [view] {
        return view->columnWidth(1) + view->columnWidth(2) + view->columnWidth(3) +
               view->columnWidth(4);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        int stored;     // the Title width the settings store
        bool fillsRoom; // the Title column ends at the viewport's right edge
    } steps[] = {
        {"wide window", [&] { window->resize(900, 300); }, -1, true},
        {"a wider Size column", [&] { view->setColumnWidth(1, 300); }, -1, true},
        {"a Title wider than the room", [&] { view->setColumnWidth(0, 1200); }, 1200, false},
        {"back to a narrow Title", [&] { view->setColumnWidth(0, 120); }, 120, true},
        {"the smallest window", [&] { window->resize(462, 290); }, 120, true},
    };
    for (const Step& step : steps) {
        step.act();
        QApplication::processEvents();
        EXPECT_EQ(view->StoredColumnWidth(0), step.stored) << step.what;
        const int room = view->viewport()->width() - others();
        EXPECT_EQ(view->columnWidth(0), step.fillsRoom ? std::max(step.stored, room) : step.stored)
            << step.what;
    }

    // The settings keep the Title column's own width, not the room it was widened to.
    window->resize(900, 300);
    QApplication::processEvents();
    ASSERT_GT(view->columnWidth(0), 120);
    window->Settings().Ini = std::make_unique<SettingsIniFile>();
    window->Settings().WriteMainWindow(window->Layout());
    EXPECT_EQ(window->Settings().Ini->ReadInteger("Setting", "TrackTitle", -99), 120);
    EXPECT_EQ(window->Settings().Ini->ReadInteger("Setting", "TrackSize", -99), 300);
    window->Settings().Ini.reset();
}

// The first screen at the design size: ten recordings with typical names and sizes of five
// digits. The number columns are as wide as their widest value (or header), the Title column has
// all the rest, and no horizontal scroll bar appears, also once the rows need a vertical one.
// A width the user set by dragging stays, whatever the list holds.
TEST_F(TrackViewTest, ColumnsFitTheirValuesAndTenTracksNeedNoHorizontalScrollBar) {
    window->show();
    TrackView* view = Child<TrackView>(*window, "lstTracks");
    // Recordings of a minute or more (sizes of five digits in KB), as sparse files.
    std::vector<std::string> files;
    for (uint32_t i = 1; i <= 10; ++i) {
        const uint32_t bytes = (50 + 7 * i) * StereoSecond;
        const std::string file = Wav("Recording 2026-05-" + std::to_string(10 + i) + " take " +
                                         std::to_string(i) + ".wav",
                                     4);
        testing_support::Bytes header = testing_support::ReadFileBytes(file);
        header.resize(44);
        for (const auto& [at, value] : {std::pair{4u, 36 + bytes}, std::pair{40u, bytes}})
            for (uint32_t b = 0; b < 4; ++b)
                header[at + b] = static_cast<uint8_t>(value >> (8 * b));
        testing_support::WriteFileBytes(file, header);
        std::filesystem::resize_file(file, 44 + bytes);
        files.push_back(file);
    }
    for (int count : {1, 10}) {
        SCOPED_TRACE(std::to_string(count) + " tracks");
        Child<QAction>(*window, "ActionNew")->trigger();
        window->OpenFiles(std::vector<std::string>(files.begin(), files.begin() + count));
        QApplication::processEvents();
        ASSERT_EQ(window->size(), QSize(462, 290));
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
        int others = 0;
        for (int column = 1; column < 5; ++column) {
            int fits = view->horizontalHeader()->sectionSizeHint(column);
            for (int row = 0; row < view->model()->rowCount(); ++row)
                fits = std::max(fits,
                                view->sizeHintForIndex(view->model()->index(row, column)).width());
            EXPECT_GE(view->columnWidth(column), fits) << "column " << column << " is cut";
            EXPECT_LE(view->columnWidth(column), fits + 2) << "column " << column;
            others += view->columnWidth(column);
        }
        EXPECT_EQ(view->columnWidth(0), view->viewport()->width() - others);
        EXPECT_GT(view->columnWidth(0), others) << "the title has the most room";
    }
    EXPECT_TRUE(view->verticalScrollBar()->isVisible()) << "ten rows need scrolling here";

    // Dragged wider by the user: the column keeps that width through a rebuild.
    view->horizontalHeader()->resizeSection(1, 150);
    Child<QAction>(*window, "ActionNew")->trigger();
    window->OpenFiles({files[0]});
    QApplication::processEvents();
    EXPECT_EQ(view->columnWidth(1), 150);
    EXPECT_EQ(view->StoredColumnWidth(1), 150);
    EXPECT_EQ(view->StoredColumnWidth(2), -1);
}

TEST_F(TrackViewTest, KeysReachTheListFromTheStartAndAfterEveryCommand) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    TrackView* view = Child<TrackView>(*window, "lstTracks");
    EXPECT_EQ(QApplication::focusWidget(), view) << "the list has the keys at start";
    EXPECT_FALSE(view->focusPolicy() & Qt::TabFocus) << "and is no Tab stop";
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (widget != view && !view->isAncestorOf(widget) && widget->isVisible()) {
            EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus)
                << "takes keys: " << widget->metaObject()->className() << " "
                << widget->objectName().toStdString();
        }

    std::vector<std::string> files;
    for (const char* name : {"A.wav", "B.wav", "C.wav", "D.wav"})
        files.push_back(Wav(name, 1'764));
    window->OpenFiles(files);

    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* names;
        int selected;
    } presses[] = {
        {Qt::Key_Down, Qt::NoModifier, "A.wav B.wav C.wav D.wav", 1},
        {Qt::Key_End, Qt::NoModifier, "A.wav B.wav C.wav D.wav", 3},
        {Qt::Key_Up, Qt::NoModifier, "A.wav B.wav C.wav D.wav", 2},
        {Qt::Key_Home, Qt::NoModifier, "A.wav B.wav C.wav D.wav", 0},
        {Qt::Key_Down, Qt::ControlModifier, "B.wav A.wav C.wav D.wav", 1},
        {Qt::Key_Down, Qt::ControlModifier, "B.wav C.wav A.wav D.wav", 2},
        {Qt::Key_Up, Qt::ControlModifier, "B.wav A.wav C.wav D.wav", 1},
        {Qt::Key_Delete, Qt::NoModifier, "B.wav C.wav D.wav", 1},
        {Qt::Key_Tab, Qt::NoModifier, "B.wav C.wav D.wav", 1},
        {Qt::Key_Down, Qt::NoModifier, "B.wav C.wav D.wav", 2},
        {Qt::Key_Delete, Qt::NoModifier, "B.wav C.wav", 1},
    };
    for (const Press& press : presses) {
        const std::string what = QKeySequence(press.key | press.modifiers).toString().toStdString();
        QTest::keyClick(window->windowHandle(), press.key, press.modifiers);
        EXPECT_EQ(Names(), press.names) << what;
        EXPECT_EQ(window->SelectedRow(), press.selected) << what;
        EXPECT_EQ(QApplication::focusWidget(), view) << "after " << what;
    }
    EXPECT_TRUE(testing_support::CapturedErrors().empty());
}

TEST_F(TrackViewTest, StartAndEndCountTheGapsAndFollowTheGapSetInThePreferences) {
    // Tracks of 2.5 s, 1 s and 0.7 s.
    window->OpenFiles({Wav("a.wav", 25 * StereoSecond / 10), Wav("b.wav", StereoSecond),
                       Wav("c.wav", 7 * StereoSecond / 10)});
    Child<TrackView>(*window, "lstTracks")->selectRow(2);
    struct Case {
        int gap;
        std::vector<std::string> starts, ends;
    } cases[] = {
        {2, {"  0:00", "  0:04.5", "  0:07.5"}, {"  0:02.5", "  0:05.5", "  0:08.2"}},
        {0, {"  0:00", "  0:02.5", "  0:03.5"}, {"  0:02.5", "  0:03.5", "  0:04.2"}},
        {10, {"  0:00", "  0:12.5", "  0:23.5"}, {"  0:02.5", "  0:13.5", "  0:24.2"}},
    };
    for (const Case& c : cases) {
        // The gap confirmed with OK changes the list as the dialog closes.
        testing_support::OnNextModal([&](QWidget* modal) {
            auto& dialog = dynamic_cast<PreferencesDialog&>(*modal);
            Child<UpDown>(dialog, "udGapLength")->setValue(c.gap);
            dialog.done(QDialog::Accepted);
        });
        Child<QAction>(*window, "ActionPreferences")->trigger();
        EXPECT_EQ(prefs.GapLength, c.gap);
        EXPECT_EQ(Column(3), c.starts) << "gap " << c.gap;
        EXPECT_EQ(Column(4), c.ends) << "gap " << c.gap;
        EXPECT_EQ(window->SelectedRow(), 2) << "the selection stays";
    }
    // The list is rebuilt from the stored gap at any rebuild.
    prefs.GapLength = 1;
    window->ShowTracks();
    EXPECT_EQ(Column(3), (std::vector<std::string>{"  0:00", "  0:03.5", "  0:05.5"}));
    // A stored gap too large to count is refused, and the view keeps its rows.
    prefs.GapLength = std::numeric_limits<int32_t>::max();
    EXPECT_ANY_THROW(window->ShowTracks());
    EXPECT_EQ(Column(3), (std::vector<std::string>{"  0:00", "  0:03.5", "  0:05.5"}));
    EXPECT_TRUE(testing_support::CapturedErrors().empty());
}
