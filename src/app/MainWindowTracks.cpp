// The main window's track list view: its rebuild from the track list, the editing commands, row
// reordering by drag and drop, and the rules that enable the commands.

#include "app/EventHook.h"
#include "app/MainWindow.h"
#include "join/OpenWave.h"
#include "platform/Checked.h"
#include "platform/ErrorBox.h"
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
#include <QTableWidget>

#include <algorithm>

namespace {

QTableWidgetItem* MakeItem(const QString& text, Qt::Alignment alignment) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
    return item;
}

QString TimeText(int32_t tenths) {
    return QString::fromStdString(FormatTenths(tenths));
}

} // namespace

uint64_t BytesToKB(uint64_t bytes) {
    return CheckedAdd<uint64_t>(bytes, 512) / 1024;
}

void MainWindow::ConnectTrackCommands() {
    TrackPicture = ImageListIcon(14);
    connect(ActionNew, &QAction::triggered, this, Guard([this] { NewList(); }));
    connect(ActionDelete, &QAction::triggered, this, Guard([this] { DeleteSelectedTrack(); }));
    connect(ActionMoveUp, &QAction::triggered, this, Guard([this] { MoveTrackUp(); }));
    connect(ActionMoveDown, &QAction::triggered, this, Guard([this] { MoveTrackDown(); }));
    connect(ActionPreviewTracks, &QAction::triggered, this, Guard([this] { OpenPreview(); }));
    connect(ActionSortByName, &QAction::triggered, this, Guard([this] { SortByName(); }));
    connect(ActionSortByTime, &QAction::triggered, this, Guard([this] { SortByRecordingTime(); }));

    // The enabled states follow every change of the selection (the list's changes end in
    // ShowTracks, which updates them too) and are refreshed before a menu opens.
    connect(lstTracks->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            Guard([this] { UpdateCommands(); }));
    for (QMenu* menu : ActionMainMenuBar->findChildren<QMenu*>())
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
        } else {
            FileDragOver(drag);
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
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
    // One batch update: the view repaints once, after the rebuild.
    lstTracks->setUpdatesEnabled(false);
    struct EndUpdate {
        QWidget* view;
        ~EndUpdate() { view->setUpdatesEnabled(true); }
    } endUpdate{lstTracks};

    // Start and End are where each track lies in the joined file, the gaps before it included.
    // Worked out before the rows go, so that a gap too large to count leaves the view whole.
    TrackList& tracks = Tracks();
    tracks.RecalcStarts(Prefs.GapLength);
    ClearTracks();
    tracks.First();
    int32_t joinedLength = 0; // the joined file's, gaps included: the last track's End
    for (int row = 0; row < tracks.Count; ++row) {
        const int32_t start = tracks.CurrentStart();
        const int32_t length = tracks.CurrentLength();
        const QString title = QFile::decodeName(QByteArray::fromStdString(tracks.CurrentTitle()));
        lstTracks->insertRow(row);
        QTableWidgetItem* titleItem = TrackView::MakeTitleItem(title);
        titleItem->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        titleItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
        titleItem->setIcon(TrackPicture);
        lstTracks->setItem(row, 0, titleItem);
        lstTracks->setItem(
            row, 1,
            MakeItem(QString::number(BytesToKB(static_cast<uint64_t>(tracks.CurrentSize()))),
                     Qt::AlignRight));
        lstTracks->setItem(row, 2, MakeItem(TimeText(length), Qt::AlignLeft));
        lstTracks->setItem(row, 3, MakeItem(TimeText(start), Qt::AlignLeft));
        joinedLength = CheckedAdd(start, length);
        lstTracks->setItem(row, 4, MakeItem(TimeText(joinedLength), Qt::AlignLeft));
        tracks.Next();
    }
    if (SelectedRow() < 0 && lstTracks->rowCount() > 0)
        lstTracks->selectRow(0);
    StatusTotalSize->setText(tr("Total Size: %1 KB").arg(BytesToKB(tracks.TotalSize())));
    StatusTotalLength->setText(tr("Total Length: %1").arg(TimeText(joinedLength).trimmed()));
    StatusFormat->setVisible(Prefs.AllFormats && tracks.Count > 0);
    StatusFormat->setText(StatusFormat->isVisibleTo(this)
                              ? QString::fromStdString(FormatText(tracks.Format))
                              : QString());
    lstTracks->FitColumns();
    UpdateCommands();
    // Every command ends here: the keys go back to the list.
    lstTracks->setFocus();
}

void MainWindow::ClearTracks() {
    for (int row = lstTracks->rowCount() - 1; row >= 0; --row)
        lstTracks->removeRow(row);
}

int MainWindow::SelectedRow() const {
    const QModelIndexList rows = lstTracks->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void MainWindow::NewList() {
    ClearTracks();
    List = std::make_unique<TrackList>();
    ShowTracks();
}

void MainWindow::DeleteSelectedTrack() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    Tracks().DeleteTrack(row);
    ShowTracks();
    if (lstTracks->rowCount() > 0)
        lstTracks->selectRow(std::min(row, lstTracks->rowCount() - 1));
}

void MainWindow::MoveTrackUp() {
    const int row = SelectedRow();
    if (row <= 0)
        return;
    Tracks().SwapTracks(row, row - 1);
    ShowTracks();
    lstTracks->selectRow(row - 1);
}

void MainWindow::MoveTrackDown() {
    const int row = SelectedRow();
    if (row < 0 || row >= lstTracks->rowCount() - 1)
        return;
    Tracks().SwapTracks(row, row + 1);
    ShowTracks();
    lstTracks->selectRow(row + 1);
}

void MainWindow::SortByName() {
    SortTracksBy(TrackOrder::Name);
}

void MainWindow::SortByRecordingTime() {
    SortTracksBy(TrackOrder::RecordingTime);
}

void MainWindow::SortTracksBy(TrackOrder order) {
    if (Tracks().Count < 2)
        return;
    const int row = SelectedRow();
    const std::vector<int> sorted = SortTracks(Tracks(), order);
    ShowTracks();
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
    Tracks().MoveTrack(row, target);
    ShowTracks();
    lstTracks->selectRow(target);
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
    const bool hasTracks = List && List->Count != 0;
    const int rows = lstTracks->rowCount();
    const int row = SelectedRow();
    ActionSaveTracks->setEnabled(hasTracks);
    ActionPreviewTracks->setEnabled(hasTracks);
    ActionMoveDown->setEnabled(rows > 0 && row >= 0 && row < rows - 1);
    ActionMoveUp->setEnabled(rows > 0 && row > 0);
    ActionDelete->setEnabled(rows > 0 && row >= 0);
    ActionSortByName->setEnabled(rows > 1);
    ActionSortByTime->setEnabled(rows > 1);
    ActionNew->setEnabled(rows > 0);
}

std::vector<PreviewTrack> MainWindow::PreviewTracks() {
    std::vector<PreviewTrack> tracks;
    TrackList& list = Tracks();
    for (int i = 0; i < list.Count; ++i) {
        list.SetCurrent(i);
        tracks.push_back({list.CurrentTitle(), list.CurrentLength()});
    }
    return tracks;
}

void MainWindow::OpenPreview() {
    if (!ActionPreviewTracks->isEnabled())
        return;
    PreviewDialog dialog(Prefs, Settings(), PreviewTracks(), SelectedRow(), this);
    dialog.exec();
    ClearStatusHint();
}
