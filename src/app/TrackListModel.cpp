/*
 * Owns the track list and shows it to Qt views as a flat five-column table. Each edit method wraps
 * its change to List in the matching Qt notification (a reset, an insert, a remove, a move or a
 * layout change). It then calls StartsChanged, which recomputes the starts from Gap and signals
 * the Start and End cells of the rows the edit touched. data() formats sizes through BytesToKB and
 * times through FormatTenths. headerData translates its captions in the MainWindow context.
 */
#include "app/TrackListModel.h"

#include "platform/Checked.h"
#include "support/TimeUtils.h"

#include <QCoreApplication>
#include <QFile>

#include <utility>

namespace {

QString TimeText(int32_t tenths) {
    return QString::fromStdString(FormatTenths(tenths));
}

} // namespace

uint64_t BytesToKB(uint64_t bytes) {
    // Adding 512 before the division rounds a half KB up: 1535 bytes gives 2047/1024 = 1, and 1536
    // gives 2048/1024 = 2. CheckedAdd raises instead of wrapping at the top of uint64_t.
    return CheckedAdd<uint64_t>(bytes, 512) / 1024;
}

TrackListModel::TrackListModel(QObject* parent) : QAbstractTableModel(parent) {}

void TrackListModel::Refresh() {
    beginResetModel();
    // The guard ends the reset even when RecalcStarts throws, so views are never left inside an
    // unfinished reset.
    struct EndReset {
        TrackListModel* Model;
        ~EndReset() { Model->endResetModel(); }
    } end{this};
    List.RecalcStarts(Gap);
}

void TrackListModel::SetTracks(TrackList tracks) {
    beginResetModel();
    List = std::move(tracks);
    endResetModel();
    // The reset already redraws everything; this recomputes the starts for the new list. With an
    // empty list the range 0..-1 signals nothing.
    StartsChanged(0, List.Count() - 1);
}

void TrackListModel::Append(TrackList longer) {
    // Every check runs before List is touched, so a rejected list leaves the model as it was.
    const int count = List.Count();
    if (longer.Count() < count)
        RaiseOutOfRange();
    for (int row = 0; row < count; ++row)
        if (longer.At(row).Title != List.At(row).Title)
            RaiseOutOfRange();
    // With no track added, the new list is swapped in without any signal.
    if (longer.Count() == count) {
        List = std::move(longer);
        return;
    }
    // The new rows run from the old count to the new last row: 3 tracks taking a list of 5 inserts
    // rows 3..4.
    beginInsertRows({}, count, longer.Count() - 1);
    List = std::move(longer);
    endInsertRows();
    // Only the new rows' Start and End cells are signalled.
    StartsChanged(count, List.Count() - 1);
}

void TrackListModel::Remove(int row) {
    // An out-of-range row is raised before any notification begins.
    CheckRange(row, 0, List.Count() - 1);
    beginRemoveRows({}, row, row);
    List.DeleteTrack(row);
    endRemoveRows();
    // The rows after the removed one move up and get new starts. Removing the last row gives an
    // empty range, so nothing is signalled.
    StartsChanged(row, List.Count() - 1);
}

void TrackListModel::Move(int from, int to) {
    CheckRange(from, 0, List.Count() - 1);
    CheckRange(to, 0, List.Count() - 1);
    if (from == to)
        return;
    // Qt names the row before which the moved row goes, counted before the move.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    List.MoveTrack(from, to);
    endMoveRows();
    // Only rows between from and to change place, so only their starts are signalled.
    StartsChanged(std::min(from, to), std::max(from, to));
}

std::vector<int> TrackListModel::Sort(TrackOrder order) {
    // Every layoutAboutToBeChanged must be matched by a layoutChanged. That is why the catch emits
    // it before rethrowing.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> sorted;
    try {
        sorted = SortTracks(List, order);
    } catch (...) {
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        throw;
    }
    // Each persistent index (the selection, the current row) follows its track.
    std::vector<int> landed(sorted.size());
    // sorted[k] is the old row now at k, and landed inverts it: sorted {2,0,1} gives landed[2]=0,
    // landed[0]=1, landed[1]=2.
    for (std::size_t k = 0; k < sorted.size(); ++k)
        landed[static_cast<std::size_t>(sorted[k])] = static_cast<int>(k);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& index : before)
        after.push_back(this->index(landed[static_cast<std::size_t>(index.row())], index.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // Every track may have moved, so every start is recomputed.
    StartsChanged(0, List.Count() - 1);
    return sorted;
}

void TrackListModel::SetGap(int32_t seconds) {
    if (seconds == Gap)
        return;
    // A gap too large to count is raised with the starts and the gap as they were.
    List.RecalcStarts(seconds);
    Gap = seconds;
    // An empty list has no cells to signal. Start and End are adjacent columns, so this range
    // covers exactly those two.
    if (!List.Empty())
        emit dataChanged(index(0, Start), index(List.Count() - 1, End));
}

// Empty lists join to nothing. Otherwise the joined file ends where the last track ends: a start
// of 1200 and a length of 450 give 1650 tenths. CheckedAdd raises on int32 overflow.
int32_t TrackListModel::JoinedLength() const {
    if (List.Empty())
        return 0;
    const Track& last = List.At(List.Count() - 1);
    return CheckedAdd(last.Start, last.Length);
}

void TrackListModel::StartsChanged(int first, int last) {
    List.RecalcStarts(Gap);
    // first > last marks an empty range, as after removing the last row.
    if (first <= last)
        emit dataChanged(index(first, Start), index(last, End));
}

int TrackListModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: no index has child rows.
    return parent.isValid() ? 0 : List.Count();
}

int TrackListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TrackListModel::data(const QModelIndex& index, int role) const {
    // A row past the end returns an empty value rather than reading outside List.
    if (!index.isValid() || index.row() >= List.Count())
        return {};
    const Track& track = List.At(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Title:
            // Titles are held as bytes; decodeName turns them into text with the local file-name
            // encoding.
            return QFile::decodeName(QByteArray::fromStdString(track.Title));
        case Size:
            return QString::number(BytesToKB(static_cast<uint64_t>(track.Size)));
        case Length:
            return TimeText(track.Length);
        case Start:
            return TimeText(track.Start);
        case End:
            // End is not stored; it is computed here from Start and Length.
            return TimeText(CheckedAdd(track.Start, track.Length));
        default:
            return {};
        }
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        if (index.column() == Title)
            return QFile::decodeName(QByteArray::fromStdString(track.Title));
        return {};
    case Qt::DecorationRole:
        if (index.column() == Title)
            return TrackIcon;
        return {};
    case Qt::TextAlignmentRole:
        // Sizes are right-aligned so that their digits line up.
        return QVariant::fromValue((index.column() == Size ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TrackListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue((section == Size ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    // In the window's translations, where the captions have always been.
    switch (section) {
    case Title:
        return QCoreApplication::translate("MainWindow", "Title");
    case Size:
        return QCoreApplication::translate("MainWindow", "Size");
    case Length:
        return QCoreApplication::translate("MainWindow", "Length");
    case Start:
        return QCoreApplication::translate("MainWindow", "Start");
    case End:
        return QCoreApplication::translate("MainWindow", "End");
    default:
        return {};
    }
}

Qt::ItemFlags TrackListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No ItemIsEditable: rows can be selected and dragged but not edited in place.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
}
