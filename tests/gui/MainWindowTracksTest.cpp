// The track list view from the user's side: what the rows and the total show, the editing
// commands with the selection they leave, dragging rows, the pointer, and which commands are
// enabled after each step.

#include "TrackViewFixture.h"

#include "gui/PreviewDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDrag>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <fcntl.h>
#include <sys/stat.h>

using testing_support::Child;

namespace {

// The enabled commands, in a fixed order: New, Remove, Move Up, Move Down, Save All, Preview,
// Sort by Name, Sort by Recording Time.
std::string EnabledCommands(const MainWindow& w) {
    // Builds a space-separated list of the short names of the enabled commands in the array's
    // order, so "" means none is enabled; with only New and Save on, it gives "New Save".
    std::string text;
    const std::pair<const char*, const char*> actions[] = {
        {"ActionNew", "New"},         {"ActionDelete", "Remove"},
        {"ActionMoveUp", "Up"},       {"ActionMoveDown", "Down"},
        {"ActionSaveTracks", "Save"}, {"ActionPreviewTracks", "Preview"},
        {"ActionSortByName", "Sort"}, {"ActionSortByTime", "SortTime"}};
    for (const auto& [action, name] : actions)
        if (Child<QAction>(w, action)->isEnabled())
            text += (text.empty() ? "" : " ") + std::string(name);
    return text;
}

// A mouse event as the window system delivers it: to the window, which passes it to the widget
// under the pointer.
void WindowMouseEvent(QWidget& window, QEvent::Type type, const QPoint& at,
                      Qt::MouseButtons buttons) {
    // A move names no button as its cause, while a press or release names the left one; buttons
    // gives what is held after the event.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, window.mapToGlobal(at), button, buttons, Qt::NoModifier);
    // Sent to the QWindow rather than a widget, so Qt's own delivery finds the widget under the
    // pointer and starts drags as it does for real input.
    QApplication::sendEvent(window.windowHandle(), &event);
}

void MoveMouse(QWidget* widget, const QPoint& at) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// True only when an override cursor is set and it is the pointing hand; the widget's own cursor is
// not consulted.
bool HandShown() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::PointingHandCursor;
}

} // namespace

TEST_F(TrackViewTest, RowsShowSizesInKBAndTheTotal) {
    // Sizes round to the nearest KB: 441,000 / 1024 = 430.7 gives 431, 1,000 / 1024 = 0.98 gives
    // 1, and the total 442,000 / 1024 = 431.6 gives 432.
    window->OpenFiles({Wav("a.wav", 441'000), Wav("b.wav", 1'000)});
    EXPECT_EQ(Column(1), (std::vector<std::string>{"431", "1"}));
    EXPECT_EQ(Total(), "Total Size: 432 KB");
    EXPECT_EQ(Column(0), (std::vector<std::string>{dir.File("a.wav"), dir.File("b.wav")}));

    // 512 bytes is exactly half a KB and rounds up to 1, while 511 rounds down to 0; the total
    // 443,023 / 1024 = 432.6 shows as 433.
    window->OpenFiles({Wav("c.wav", 512), Wav("d.wav", 511)});
    EXPECT_EQ(Column(1), (std::vector<std::string>{"431", "1", "1", "0"}));
    EXPECT_EQ(Total(), "Total Size: 433 KB"); // 443'023 bytes
    // Beside it the joined file's length, gaps included: 2.5 s + 3 gaps of 2 s + a little.
    prefs.GapLength = 2;
    // The new gap length shows only after the tracks are redrawn.
    window->ShowTracks();
    EXPECT_EQ(Child<QLabel>(*window, "StatusTotalLength")->text().toStdString(),
              "Total Length: 0:08.5");
    // 3 << 31 bytes is 6,442,450,944, and dividing by 1024 gives 3 << 21 = 6,291,456, which a
    // 32-bit byte total could not hold.
    EXPECT_EQ(BytesToKB(uint64_t{3} << 31), uint64_t{3} << 21) << "totals past 4 GB";
}

TEST_F(TrackViewTest, RowsShowLengthsStartsAndEndsInTenths) {
    // Lengths of 2.5, 1 and 0.7 s: starts are running sums (0, 2.5, 3.5) and ends add each length
    // (2.5, 3.5, 4.2); whole seconds drop the tenth, as in "0:01".
    window->OpenFiles({Wav("a.wav", 25 * StereoSecond / 10), Wav("b.wav", StereoSecond),
                       Wav("c.wav", 7 * StereoSecond / 10)});
    EXPECT_EQ(Column(2), (std::vector<std::string>{"  0:02.5", "  0:01", "  0:00.7"}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{"  0:00", "  0:02.5", "  0:03.5"}));
    EXPECT_EQ(Column(4), (std::vector<std::string>{"  0:02.5", "  0:03.5", "  0:04.2"}));

    // Starts follow the order after a move.
    Child<TrackView>(*window, "lstTracks")->selectRow(2);
    Child<QAction>(*window, "ActionMoveUp")->trigger();
    EXPECT_EQ(Column(3), (std::vector<std::string>{"  0:00", "  0:02.5", "  0:03.2"}));
}

TEST_F(TrackViewTest, CommandsLeaveTheSelectionAndTheEnabledCommandsOfTheirTable) {
    EXPECT_EQ(EnabledCommands(*window), "") << "an empty list at start";
    std::vector<std::string> files;
    for (const char* name : {"A.wav", "B.wav", "C.wav", "D.wav", "E.wav"})
        files.push_back(Wav(name, 1'764));
    window->OpenFiles(files);

    // Each step runs its action, then checks the names in order, the selected row (-1 for none)
    // and the enabled commands.
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* names;
        int selected;
        const char* enabled;
    };
    QTableView* view = Child<TrackView>(*window, "lstTracks");
    // Up is off on the first row and Down on the last; Remove, Up and Down need a selection; New,
    // Save, Preview and both sorts need at least one track.
    const Step steps[] = {
        {"opened", [] {}, "A.wav B.wav C.wav D.wav E.wav", 0,
         "New Remove Down Save Preview Sort SortTime"},
        {"user selects the last row", [&] { view->selectRow(4); }, "A.wav B.wav C.wav D.wav E.wav",
         4, "New Remove Up Save Preview Sort SortTime"},
        {"Move Up on the last row", [&] { Child<QAction>(*window, "ActionMoveUp")->trigger(); },
         "A.wav B.wav C.wav E.wav D.wav", 3, "New Remove Up Down Save Preview Sort SortTime"},
        {"Move Down", [&] { Child<QAction>(*window, "ActionMoveDown")->trigger(); },
         "A.wav B.wav C.wav D.wav E.wav", 4, "New Remove Up Save Preview Sort SortTime"},
        {"Move Down on the last row does nothing",
         [&] { Child<QAction>(*window, "ActionMoveDown")->trigger(); },
         "A.wav B.wav C.wav D.wav E.wav", 4, "New Remove Up Save Preview Sort SortTime"},
        {"Remove on the last row", [&] { Child<QAction>(*window, "ActionDelete")->trigger(); },
         "A.wav B.wav C.wav D.wav", 3, "New Remove Up Save Preview Sort SortTime"},
        {"Remove on row 1",
         [&] { view->selectRow(1), Child<QAction>(*window, "ActionDelete")->trigger(); },
         "A.wav C.wav D.wav", 1, "New Remove Up Down Save Preview Sort SortTime"},
        {"Move Up on the first row does nothing",
         [&] { view->selectRow(0), Child<QAction>(*window, "ActionMoveUp")->trigger(); },
         "A.wav C.wav D.wav", 0, "New Remove Down Save Preview Sort SortTime"},
        {"no selection", [&] { view->clearSelection(); }, "A.wav C.wav D.wav", -1,
         "New Save Preview Sort SortTime"},
        {"Remove without a selection does nothing", [&] { window->DeleteSelectedTrack(); },
         "A.wav C.wav D.wav", -1, "New Save Preview Sort SortTime"},
        {"New", [&] { Child<QAction>(*window, "ActionNew")->trigger(); }, "", -1, ""},
    };
    // The steps run in order, and each one starts from the state the previous step left.
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(Names(), step.names) << step.what;
        EXPECT_EQ(window->SelectedRow(), step.selected) << step.what;
        EXPECT_EQ(EnabledCommands(*window), step.enabled) << step.what;
    }
    EXPECT_EQ(Total(), "Total Size: 0 KB");
    EXPECT_EQ(window->Tracks().Count(), 0);

    // Removing the only track empties the list and turns every listed command off, as New does.
    window->OpenFiles({files[0]});
    Child<QAction>(*window, "ActionDelete")->trigger();
    EXPECT_EQ(view->model()->rowCount(), 0) << "Remove on the only row";
    EXPECT_EQ(EnabledCommands(*window), "");
    // No error was reported during the whole sequence.
    EXPECT_TRUE(testing_support::CapturedErrors().empty());
}

TEST_F(TrackViewTest, SortCommandsOfTheEditMenuKeepTheSelectedTrackAndRecountStarts) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // What the user does: Alt+E opens the Edit menu, then the command's underlined letter.
    const auto pressInEditMenu = [&](Qt::Key key) {
        QTest::keyClick(window->windowHandle(), Qt::Key_E, Qt::AltModifier);
        QWidget* menu = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (menu = QApplication::activePopupWidget()); }));
        if (!menu)
            return;
        EXPECT_EQ(qobject_cast<QMenu*>(menu)->title(), "&Edit");
        QTest::keyClick(menu, key);
        EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }))
            << "the menu closes";
    };
    // Sets both the access and the modification time to the given seconds; the recording-time sort
    // is expected to follow these times.
    const auto setModified = [](const std::string& name, time_t seconds) {
        const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
    };

    // Lengths of 1, 2 and 3 seconds; modified in the order take2, Take1, take10.
    const std::string take10 = Wav("take10.wav", StereoSecond);
    const std::string take2 = Wav("take2.wav", 2 * StereoSecond);
    const std::string take1 = Wav("Take1.wav", 3 * StereoSecond);
    setModified(take2, 1'000'000);
    setModified(take1, 2'000'000);
    setModified(take10, 3'000'000);

    window->OpenFiles({take10});
    // Opens the Edit menu and leaves it with Escape, running no command.
    pressInEditMenu(Qt::Key_Escape);
    EXPECT_FALSE(Child<QAction>(*window, "ActionSortByName")->isEnabled())
        << "one track: nothing to sort";
    EXPECT_FALSE(Child<QAction>(*window, "ActionSortByTime")->isEnabled());
    window->OpenFiles({take2, take1});
    EXPECT_TRUE(Child<QAction>(*window, "ActionSortByName")->isEnabled());
    EXPECT_TRUE(Child<QAction>(*window, "ActionSortByTime")->isEnabled());

    struct Step {
        const char* what;
        int select; // the row the user selects first
        Qt::Key key;
        const char* names;
        int selected;
        std::vector<std::string> starts;
    } steps[] = {
        {"by name, take10 selected",
         0,
         Qt::Key_N,
         "Take1.wav take2.wav take10.wav",
         2,
         {"  0:00", "  0:03", "  0:05"}},
        {"by recording time, take10 selected",
         2,
         Qt::Key_T,
         "take2.wav Take1.wav take10.wav",
         2,
         {"  0:00", "  0:02", "  0:05"}},
        {"by name, Take1 selected",
         1,
         Qt::Key_N,
         "Take1.wav take2.wav take10.wav",
         0,
         {"  0:00", "  0:03", "  0:05"}},
        {"by recording time, take2 selected",
         1,
         Qt::Key_T,
         "take2.wav Take1.wav take10.wav",
         0,
         {"  0:00", "  0:02", "  0:05"}},
        {"again: nothing moves",
         1,
         Qt::Key_T,
         "take2.wav Take1.wav take10.wav",
         1,
         {"  0:00", "  0:02", "  0:05"}},
    };
    // The row selected before each sort follows its track to the track's new place; sorting a list
    // already in order leaves row 1 at row 1.
    for (const Step& step : steps) {
        Child<TrackView>(*window, "lstTracks")->selectRow(step.select);
        pressInEditMenu(step.key);
        EXPECT_EQ(Names(), step.names) << step.what;
        EXPECT_EQ(window->SelectedRow(), step.selected) << step.what;
        EXPECT_EQ(Column(3), step.starts) << step.what;
        // After the menu closes, focus is back on the track list.
        EXPECT_EQ(QApplication::focusWidget(), Child<TrackView>(*window, "lstTracks")) << step.what;
    }
    EXPECT_TRUE(testing_support::CapturedErrors().empty());
}

TEST_F(TrackViewTest, NewAndRemoveLeaveTheNextFileToSetTheFormat) {
    const std::string stereo = Wav("stereo.wav", 1'764);
    // A mono 22,050 Hz file of 882 bytes, against the stereo file's format.
    const std::string mono = Wav("mono.wav", 882, 1, 22050);
    window->OpenFiles({stereo});
    Child<QAction>(*window, "ActionNew")->trigger();
    // After New empties the list, the next file opened sets the format.
    window->OpenFiles({mono});
    EXPECT_EQ(Names(), "mono.wav");
    EXPECT_EQ(window->Tracks().Format().Channels, 1);
    EXPECT_EQ(window->Tracks().Format().SampleRate, 22050u);

    Child<QAction>(*window, "ActionDelete")->trigger();
    // Removing the only track also frees the format, and the same file can be listed twice.
    window->OpenFiles({stereo, stereo});
    EXPECT_EQ(Names(), "stereo.wav stereo.wav");
    EXPECT_EQ(window->Tracks().Format().Channels, 2);
    EXPECT_TRUE(testing_support::CapturedErrors().empty());
}

TEST_F(TrackViewTest, DraggingARowMovesItsTrack) {
    std::vector<std::string> files;
    for (const char* name : {"A.wav", "B.wav", "C.wav", "D.wav", "E.wav"})
        files.push_back(Wav(name, StereoSecond / 10));
    window->OpenFiles(files);
    window->show();
    QTableView* view = Child<TrackView>(*window, "lstTracks");
    // Only the track view is accepted as a drag source; the window itself and null are refused.
    EXPECT_TRUE(window->TrackListDragOver(view));
    EXPECT_FALSE(window->TrackListDragOver(window.get()));
    EXPECT_FALSE(window->TrackListDragOver(nullptr));

    view->selectRow(0);
    // With row 0 selected, dropping on row 3 moves A below D, giving B C D A E; A then starts
    // after three tracks of 0.1 s, at 0:00.3.
    window->TrackListDrop(view->visualRect(view->model()->index(3, 2)).center());
    EXPECT_EQ(Names(), "B.wav C.wav D.wav A.wav E.wav");
    EXPECT_EQ(window->SelectedRow(), 3);
    EXPECT_EQ(Column(3)[3], "  0:00.3");

    const QRect last = view->visualRect(view->model()->index(4, 0));
    // 10 pixels below the last row there is no row to land on, so nothing moves.
    window->TrackListDrop(QPoint(last.center().x(), last.bottom() + 10));
    EXPECT_EQ(Names(), "B.wav C.wav D.wav A.wav E.wav") << "below the last row";
    window->TrackListDrop(view->visualRect(view->model()->index(3, 0)).center());
    EXPECT_EQ(Names(), "B.wav C.wav D.wav A.wav E.wav") << "onto itself";
    EXPECT_EQ(window->SelectedRow(), 3);
}

// Needs a platform that runs drags (xcb: tests/gui/CMakeLists.txt runs it under xvfb-run when
// that is installed); the offscreen platform ends every drag at once.
TEST_F(TrackViewTest, MouseDragOfARowMovesItsTrackAndKeepsEveryRow) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "the offscreen platform runs no drags";
    std::vector<std::string> files;
    for (const char* name : {"A.wav", "B.wav", "C.wav", "D.wav", "E.wav"})
        files.push_back(Wav(name, StereoSecond / 10));
    window->OpenFiles(files);
    window->show();
    QTableView* view = Child<TrackView>(*window, "lstTracks");
    // Maps a row's centre from the viewport to window coordinates, which WindowMouseEvent expects.
    const auto rowCentre = [&](int row) {
        return view->viewport()->mapTo(window.get(),
                                       view->visualRect(view->model()->index(row, 0)).center());
    };
    // What the user sees while the pointer is over the target, before the release: the line
    // where the row will land (its y in the viewport, -1 when none is drawn) and the width of
    // the picture that follows the pointer.
    struct Seen {
        int lineY = -1;
        int dragPictureWidth = -1;
    };
    const QColor lineColour = view->palette().color(QPalette::Text);
    // Finds the first viewport y where samples every 7 pixels, from x = 2 to 2 short of the width,
    // all have the text colour; coordinates are scaled by the device pixel ratio because the grab
    // is in device pixels.
    const auto lineAt = [&](const QImage& shot) {
        const qreal ratio = shot.devicePixelRatio();
        for (int y = 0; y < view->viewport()->height(); ++y) {
            bool whole = true;
            for (int x = 2; x < view->viewport()->width() - 2 && whole; x += 7)
                whole = shot.pixelColor(int(x * ratio), int(y * ratio)) == lineColour;
            if (whole)
                return y;
        }
        return -1;
    };
    // The drag runs its own event loop; the pointer moves and is released from inside it.
    const auto drag = [&](const QPoint& from, const QPoint& to) {
        Seen seen;
        // Queued because the drag, once started, blocks in its own loop; the timer runs inside
        // that loop, moves to the target, records the line and the drag picture, and releases.
        QTimer::singleShot(0, [&] {
            WindowMouseEvent(*window, QEvent::MouseMove, to, Qt::LeftButton);
            QApplication::processEvents();
            seen.lineY = lineAt(view->viewport()->grab().toImage());
            if (const QDrag* running = view->findChild<QDrag*>())
                seen.dragPictureWidth = running->pixmap().width();
            WindowMouseEvent(*window, QEvent::MouseButtonRelease, to, Qt::NoButton);
        });
        WindowMouseEvent(*window, QEvent::MouseButtonPress, from, Qt::LeftButton);
        // Two 15-pixel steps move the pointer well past the usual start-drag distance, so the view
        // begins a drag.
        WindowMouseEvent(*window, QEvent::MouseMove, from + QPoint(0, 15), Qt::LeftButton);
        WindowMouseEvent(*window, QEvent::MouseMove, from + QPoint(0, 30), Qt::LeftButton);
        // Lets the drag and the drop finish before the result is read.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return seen;
    };
    const auto rowRect = [&](int row) {
        return view->visualRect(view->model()->index(row, 0));
    };

    ASSERT_EQ(lineAt(view->viewport()->grab().toImage()), -1) << "no line before a drag";
    Seen seen = drag(rowCentre(0), rowCentre(3));
    EXPECT_EQ(Names(), "B.wav C.wav D.wav A.wav E.wav");
    EXPECT_EQ(Column(3)[3], "  0:00.3");
    EXPECT_EQ(window->SelectedRow(), 3);
    // Moving down, the track lands below the row under the pointer.
    EXPECT_NEAR(seen.lineY, rowRect(3).bottom(), 1);
    // The picture that follows the pointer must be narrower than a quarter of a row.
    EXPECT_LT(seen.dragPictureWidth, rowRect(0).width() / 4) << "no copy of the row is dragged";
    EXPECT_EQ(lineAt(view->viewport()->grab().toImage()), -1) << "the line goes with the drop";

    // From B C D A E, dragging A onto C lands A above C, giving B A C D E.
    seen = drag(rowCentre(3), rowCentre(1));
    EXPECT_EQ(Names(), "B.wav A.wav C.wav D.wav E.wav");
    EXPECT_NEAR(seen.lineY, rowRect(1).top(), 1) << "moving up, it lands above that row";

    // 60 pixels below the last row nothing moves and A stays selected at row 1.
    seen = drag(rowCentre(1), rowCentre(4) + QPoint(0, 60));
    EXPECT_EQ(Names(), "B.wav A.wav C.wav D.wav E.wav") << "below the last row";
    EXPECT_EQ(window->SelectedRow(), 1);
    EXPECT_EQ(seen.lineY, -1) << "nowhere to land, no line";
}

TEST_F(TrackViewTest, PointerIsTheHandOnlyOverRows) {
    window->OpenFiles({Wav("a.wav", 1'764), Wav("b.wav", 1'764)});
    window->show();
    QWidget* viewport = Child<TrackView>(*window, "lstTracks")->viewport();
    const QRect row1 =
        Child<TrackView>(*window, "lstTracks")
            ->visualRect(Child<TrackView>(*window, "lstTracks")->model()->index(1, 0));
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);

    MoveMouse(viewport, row1.center());
    EXPECT_TRUE(HandShown());
    // A second move inside the same row must not push another override cursor onto the stack, so a
    // single move off the rows removes it.
    MoveMouse(viewport, row1.center() + QPoint(1, 0));
    MoveMouse(viewport, QPoint(row1.center().x(), row1.bottom() + 20));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "one override, taken back";

    MoveMouse(viewport, row1.center());
    ASSERT_TRUE(HandShown());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "leaving the view restores it";

    MoveMouse(viewport, row1.center());
    // Hiding the window while the hand shows must also remove the override.
    window->hide();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "hiding the window restores it";
}

TEST_F(TrackViewTest, PreviewOpensOnTheTracksAndTheSelectedTrack) {
    int shown = 0;
    const auto answer = [&](int track, const std::vector<std::string>& files) {
        // Captures track and files by value because the check runs later, when the dialog opens,
        // after answer has returned.
        testing_support::OnNextModal([&shown, track, files](QWidget* modal) {
            auto* preview = qobject_cast<PreviewDialog*>(modal);
            ASSERT_NE(preview, nullptr);
            ++shown;
            // The track box lists each file in the list's order and opens on the given track.
            ASSERT_EQ(Child<QComboBox>(*preview, "cboTrack")->count(), std::ssize(files));
            for (size_t i = 0; i < files.size(); ++i)
                EXPECT_EQ(Child<QComboBox>(*preview, "cboTrack")->itemText(int(i)).toStdString(),
                          files[i]);
            EXPECT_EQ(Child<QComboBox>(*preview, "cboTrack")->currentIndex(), track);
            preview->close();
        });
    };
    // Triggering a disabled action does nothing, so no dialog opens and shown stays 0.
    Child<QAction>(*window, "ActionPreviewTracks")->trigger();
    EXPECT_EQ(shown, 0) << "disabled on an empty list";

    std::vector<std::string> files;
    for (const char* name : {"A.wav", "B.wav", "C.wav", "D.wav", "E.wav"})
        files.push_back(Wav(name, 1'764));
    window->OpenFiles(files);
    Child<TrackView>(*window, "lstTracks")->selectRow(2);
    answer(2, files);
    Child<QAction>(*window, "ActionPreviewTracks")->trigger();
    EXPECT_EQ(shown, 1);

    Child<TrackView>(*window, "lstTracks")->clearSelection();
    // With no selection, the preview opens on the first track.
    answer(0, files);
    Child<QAction>(*window, "ActionPreviewTracks")->trigger();
    EXPECT_EQ(shown, 2);
}
