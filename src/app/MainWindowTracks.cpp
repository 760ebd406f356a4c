// The main window's track list view: the editing commands through its model, row
// reordering by drag and drop, and the rules that enable the commands.

#include "app/EventHook.h"
#include "app/MainActions.h"
#include "app/MainWindow.h"
#include "app/StatusPanels.h"
#include "app/TrackView.h"
#include "gui/CommandIcon.h"
#include "gui/ErrorBox.h"
#include "gui/Help.h"
#include "join/OpenWave.h"
#include "platform/Checked.h"
#include "support/TimeUtils.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyle>

#include <algorithm>

void MainWindow::ConnectTrackCommands() {
    TrackModel->SetTrackIcon(CommandIcon("audio-x-generic", QStyle::SP_MediaVolume));
    // The enabled states follow every change of the selection (the list's changes end in
    // TracksChanged, which updates them too) and are refreshed before a menu opens.
    connect(lstTracks->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            Guard([this] { UpdateCommands(); }));
    for (QMenu* menu : Actions->MenuBar()->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, Guard([this] { UpdateCommands(); }));

    // The view starts a drag of the selected row by itself; the drop is ours (TrackListDrop)
    // and is accepted as a copy, so the view never removes the dragged row on its own.
    lstTracks->setDragDropMode(QAbstractItemView::DragOnly);
    lstTracks->setDefaultDropAction(Qt::CopyAction);
    lstTracks->viewport()->setAcceptDrops(true);
    lstTracks->viewport()->setMouseTracking(true);
    EventHooks.push_back(std::make_unique<EventHook>(lstTracks->viewport(), [this](QEvent* event) {
        bool consumed = false;
        Guarded([&] { consumed = TrackViewEvent(event); });
        return consumed;
    }));
    // Nor does the hand stay while another window is active or this one is hidden.
    EventHooks.push_back(std::make_unique<EventHook>(this, [this](QEvent* event) {
        if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide)
            SetHandPointer(false);
        return false;
    }));
    UpdateCommands();
}

bool MainWindow::TrackViewEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
        TrackListMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        return false;
    case QEvent::Leave:
        // Restored as the pointer leaves the view, so the hand never stays over the menus, the
        // tool bar or a dialog.
        SetHandPointer(false);
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (TrackListDragOver(drag->source())) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            ShowLanding(drag->position().toPoint());
        } else {
            FileDragOver(drag);
        }
        return true;
    }
    case QEvent::DragLeave:
        lstTracks->ShowDropLine(-1, false);
        return false;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        lstTracks->ShowDropLine(-1, false);
        if (TrackListDragOver(drop->source())) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            TrackListDrop(drop->position().toPoint());
        } else {
            DropFiles(drop);
        }
        return true;
    }
    default:
        return false;
    }
}

void MainWindow::ShowTracks() {
    TrackModel->SetGap(Prefs.GapLength);
    TrackModel->Refresh();
    TracksChanged();
}

void MainWindow::TracksChanged() {
    // Start and End are where each track lies in the joined file, the gaps before it included.
    TrackModel->SetGap(Prefs.GapLength);
    if (SelectedRow() < 0 && TrackModel->rowCount() > 0)
        lstTracks->selectRow(0);
    // Under the plain policy every list is 16-bit PCM: only another's format is worth showing.
    Status->ShowTotals(Tracks(), TrackModel->JoinedLength(), Prefs.Formats().ReadsEveryFormat());
    lstTracks->FitColumns();
    UpdateCommands();
    // Every command ends here: the keys go back to the list.
    lstTracks->setFocus();
}

int MainWindow::SelectedRow() const {
    const QModelIndexList rows = lstTracks->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void MainWindow::NewList() {
    TrackModel->SetTracks(TrackList());
    TracksChanged();
}

void MainWindow::DeleteSelectedTrack() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    TrackModel->Remove(row);
    TracksChanged();
    if (TrackModel->rowCount() > 0)
        lstTracks->selectRow(std::min(row, TrackModel->rowCount() - 1));
}

void MainWindow::MoveTrackUp() {
    const int row = SelectedRow();
    if (row <= 0)
        return;
    TrackModel->Move(row, row - 1);
    TracksChanged();
    lstTracks->selectRow(row - 1);
}

void MainWindow::MoveTrackDown() {
    const int row = SelectedRow();
    if (row < 0 || row >= TrackModel->rowCount() - 1)
        return;
    TrackModel->Move(row, row + 1);
    TracksChanged();
    lstTracks->selectRow(row + 1);
}

void MainWindow::SortTracksBy(TrackOrder order) {
    if (Tracks().Count() < 2)
        return;
    const int row = SelectedRow();
    const std::vector<int> sorted = TrackModel->Sort(order);
    TracksChanged();
    if (row >= 0) {
        const auto landed = std::find(sorted.begin(), sorted.end(), row);
        lstTracks->selectRow(static_cast<int>(landed - sorted.begin()));
    }
}

bool MainWindow::TrackListDragOver(QObject* source) const {
    return qobject_cast<QAbstractItemView*>(source) != nullptr;
}

void MainWindow::TrackListDrop(const QPoint& position) {
    const int target = lstTracks->rowAt(position.y());
    const int row = SelectedRow();
    if (target < 0 || row < 0)
        return;
    TrackModel->Move(row, target);
    TracksChanged();
    lstTracks->selectRow(target);
}

void MainWindow::ShowLanding(const QPoint& position) {
    // The line goes where TrackListDrop puts the track: above the row under the pointer when the
    // track comes from below it, else below it.
    const int target = lstTracks->rowAt(position.y());
    const int row = SelectedRow();
    if (target < 0 || row < 0 || target == row)
        lstTracks->ShowDropLine(-1, false);
    else
        lstTracks->ShowDropLine(target, target > row);
}

void MainWindow::TrackListMouseMove(const QPoint& position) {
    SetHandPointer(lstTracks->indexAt(position).isValid());
}

void MainWindow::SetHandPointer(bool hand) {
    // At most one override of ours is on the application's stack at any time.
    if (hand == HandPointer)
        return;
    HandPointer = hand;
    if (hand)
        QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void MainWindow::UpdateCommands() {
    const int rows = TrackModel->rowCount();
    const bool hasTracks = rows != 0;
    const int row = SelectedRow();
    using enum MainActions::Command;
    const auto enable = [this](MainActions::Command command, bool enabled) {
        Actions->Action(command)->setEnabled(enabled);
    };
    enable(SaveTracks, hasTracks);
    enable(PreviewTracks, hasTracks);
    enable(MoveDown, rows > 0 && row >= 0 && row < rows - 1);
    enable(MoveUp, rows > 0 && row > 0);
    enable(Delete, rows > 0 && row >= 0);
    enable(SortByName, rows > 1);
    enable(SortByTime, rows > 1);
    enable(New, rows > 0);
}

std::vector<PreviewTrack> MainWindow::PreviewTracks() {
    std::vector<PreviewTrack> tracks;
    for (const Track& track : Tracks())
        tracks.push_back({track.Title, track.Length});
    return tracks;
}

void MainWindow::OpenPreview() {
    if (!Actions->Action(MainActions::Command::PreviewTracks)->isEnabled())
        return;
    PreviewDialog dialog(Prefs, Settings(), PreviewTracks(), SelectedRow(), this);
    dialog.exec();
    Status->ClearHint();
}
