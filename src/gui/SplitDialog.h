#pragma once
// SplitDialog: File > Split a File... shows the pieces a WAV file would be split into, at its
// markers, at the CUE sheet of the same name beside it, or every N minutes, in a table whose
// titles can be edited, and the folder the pieces go to. Split (Enter) checks the pieces' places
// and accepts; the caller then writes them.

#include "split/SplitWriter.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class QToolButton;
class SplitPiecesModel;

class SplitDialog : public QDialog {
    Q_OBJECT
public:
    // Opens fileName (the errors of SplitSource) and shows its pieces: at its markers when it
    // has some, else at the CUE sheet beside it, else every ten minutes. targetFolder is where
    // the pieces go unless the user picks another; disk tells the free space they need.
    SplitDialog(const std::string& fileName, const std::string& targetFolder, DiskAccess disk,
                QWidget* parent = nullptr);
    ~SplitDialog() override;

    // After Split: the source, still open, and the pieces, named and checked.
    std::shared_ptr<SplitSource> Source() const { return File; }
    const std::vector<SplitPiece>& Pieces() const { return Chosen; }

public slots:
    // Names the pieces and checks their places and the disk space (an error box and the dialog
    // stays when one fails), then closes with Accepted.
    void accept() override;

private:
    void ShowPieces();
    void BrowseTarget();

    std::shared_ptr<SplitSource> File;
    std::string CueSheetName;
    DiskAccess Disk;
    std::vector<SplitPiece> Chosen;

    QRadioButton* radMarkers = nullptr;
    QRadioButton* radCueSheet = nullptr;
    QRadioButton* radEvery = nullptr;
    QSpinBox* spnMinutes = nullptr;
    QTableView* tblPieces = nullptr;
    QLabel* lblProblem = nullptr;
    QLineEdit* edtTargetDirectory = nullptr;
    QToolButton* btnBrowseTarget = nullptr;
    QPushButton* btnSplit = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
    SplitPiecesModel* PiecesModel = nullptr;
};
