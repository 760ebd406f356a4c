#pragma once
// The pieces of a split as a table: number, title (editable), start, end and length.

#include "split/SplitPlan.h"

#include <QAbstractTableModel>

#include <vector>

class SplitPiecesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Title, Start, End, Length, ColumnCount };

    explicit SplitPiecesModel(QObject* parent = nullptr);

    // Shows these pieces of audio at sampleRate, replacing what was shown.
    void SetPieces(std::vector<SplitPiece> pieces, uint32_t sampleRate);
    // The pieces with the titles as edited.
    const std::vector<SplitPiece>& Pieces() const { return Items; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    std::vector<SplitPiece> Items;
    uint32_t SampleRate = 1;
};
