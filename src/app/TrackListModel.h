#pragma once
// TrackListModel: the track list as the main window's table, one row per track (Title, Size,
// Length, Start, End). It owns the list; its edits signal exactly the rows they touch, so that a
// view keeps its selection and redraws only what changed.

#include "join/TrackList.h"
#include "join/TrackOrder.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <cstdint>
#include <vector>

// The nearest whole KB of a size in bytes, a half KB rounded up.
uint64_t BytesToKB(uint64_t bytes);

class TrackListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Title, Size, Length, Start, End, ColumnCount };

    explicit TrackListModel(QObject* parent = nullptr);

    const TrackList& Tracks() const { return List; }
    // The list itself, for a change made outside the model; Refresh must follow it.
    TrackList& Tracks() { return List; }
    // Shows the list anew after a change made through Tracks() (a reset of the whole table).
    void Refresh();
    // Replaces the list (a reset).
    void SetTracks(TrackList tracks);
    // Takes `longer`, this list with tracks added at its end, as the list: the new rows are
    // inserted. Anything else is "Range check error", the list unchanged.
    void Append(TrackList longer);
    // Removes the track of `row`.
    void Remove(int row);
    // Moves the track of `from` to `to`, as TrackList::MoveTrack.
    void Move(int from, int to);
    // Sorts the tracks (a layout change: the selection and the current row follow their
    // tracks); returns the order applied, as SortTracks.
    std::vector<int> Sort(TrackOrder order);
    // Seconds of silence before every track after the first: the starts and ends follow.
    void SetGap(int32_t seconds);
    // Where the joined file ends, gaps included (tenths of a second).
    int32_t JoinedLength() const;
    // The picture beside every title.
    void SetTrackIcon(const QIcon& icon) { TrackIcon = icon; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // Recomputes the starts and signals the Start and End cells of rows first..last.
    void StartsChanged(int first, int last);

    TrackList List;
    int32_t Gap = 0;
    QIcon TrackIcon;
};
