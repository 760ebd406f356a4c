/*
 * Shows a list of split pieces as a flat Qt table whose five columns follow the Column enum.
 * SetPieces swaps in a whole new list under a model reset, and views read cells through data and
 * headerData. Only the Title column can be edited: setData writes the text straight into the held
 * piece, so Pieces() returns the edited titles. Times are formatted from frame counts using the
 * sample rate given to the last SetPieces call.
 */
#include "gui/SplitPiecesModel.h"

SplitPiecesModel::SplitPiecesModel(QObject* parent) : QAbstractTableModel(parent) {}

void SplitPiecesModel::SetPieces(std::vector<SplitPiece> pieces, uint32_t sampleRate) {
    // beginResetModel must come before the swap so that attached views let go of indexes into the
    // old list before Items changes; endResetModel makes them read it again.
    beginResetModel();
    Items = std::move(pieces);
    SampleRate = sampleRate;
    endResetModel();
}

int SplitPiecesModel::rowCount(const QModelIndex& parent) const {
    // Table items have no children, so only the invisible root (an invalid parent) has rows.
    return parent.isValid() ? 0 : static_cast<int>(Items.size());
}

int SplitPiecesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SplitPiecesModel::data(const QModelIndex& index, int role) const {
    // Rejects indexes from a view that has not caught up with a shorter list.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SplitPiece& piece = Items[static_cast<size_t>(index.row())];
    // Alignment is answered before the role filter below, so numbers and times line up to the
    // right while titles keep the default.
    if (role == Qt::TextAlignmentRole && index.column() != Title)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case Number:
        // The number comes from the row, not from the piece, so it always follows row order.
        return index.row() + 1;
    case Title:
        return QString::fromStdString(piece.Title);
    case Start:
        return QString::fromStdString(SplitTimeText(piece.FirstFrame, SampleRate));
    case End:
        return QString::fromStdString(SplitTimeText(piece.EndFrame, SampleRate));
    case Length:
        return QString::fromStdString(SplitTimeText(piece.Frames(), SampleRate));
    default:
        return {};
    }
}

QVariant SplitPiecesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and other roles get the base class's defaults.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Number:
        return tr("No.");
    case Title:
        return tr("Title");
    case Start:
        return tr("Start");
    case End:
        return tr("End");
    case Length:
        return tr("Length");
    default:
        return {};
    }
}

Qt::ItemFlags SplitPiecesModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only title cells get the editable flag, so a view opens an editor only there.
    if (index.isValid() && index.column() == Title)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool SplitPiecesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Returns false for any other column, role or row, and the view keeps the old text.
    if (!index.isValid() || index.column() != Title || role != Qt::EditRole ||
        index.row() >= rowCount())
        return false;
    Items[static_cast<size_t>(index.row())].Title = value.toString().toStdString();
    // Both roles are named because data() serves the title for each.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}
