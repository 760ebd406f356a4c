/*
 * Builds the split dialog and keeps its table of pieces in step with the chosen way of splitting.
 * The constructor lays out the controls, enables the markers and CUE sheet choices only when the
 * file has cue points or a regular file stands at the CUE sheet's name, checks the first enabled
 * choice, and wires each choice and the minutes box to ShowPieces. ShowPieces computes the pieces
 * for the checked choice and hands them to SplitPiecesModel; a failure goes to the problem label
 * and disables Split. accept takes the pieces as the model now holds them, then names and checks
 * them, and stores them in Chosen for the caller only when every step succeeds.
 */
#include "gui/SplitDialog.h"

#include "gui/Directories.h"
#include "gui/ErrorBox.h"
#include "gui/Help.h"
#include "gui/SplitPiecesModel.h"
#include "gui/WidgetHints.h"
#include "join/CueSheet.h"
#include "platform/Exception.h"
#include "platform/PosixFile.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

namespace {

// The minutes per piece the spin box starts at, which is also the length used when the file has
// neither markers nor a CUE sheet.
constexpr int DefaultMinutes = 10;

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// File is opened in the initializer, so a file SplitSource cannot open throws before any widget is
// made; CueSheetName is worked out once here and used for both the enabling test and every later
// read.
SplitDialog::SplitDialog(const std::string& fileName, const std::string& targetFolder,
                         DiskAccess disk, QWidget* parent)
    : QDialog(parent), File(std::make_shared<SplitSource>(fileName)),
      CueSheetName(CueSheetBeside(fileName)), Disk(std::move(disk)) {
    setObjectName(QStringLiteral("SplitDialog"));
    setWindowTitle(tr("Split a File"));
    SetHelpTopic(this, HelpTopic::Split);

    auto* layout = new QVBoxLayout(this);
    auto* lblFile = Named(new QLabel(this), "lblFile");
    // The length shown comes from the frame count and the sample rate of the opened file.
    lblFile->setText(tr("File: %1 (%2)")
                         .arg(FromUtf8(UserFileName(fileName)),
                              FromUtf8(SplitTimeText(File->Frames(), File->Format().SampleRate))));
    lblFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblFile);

    auto* grpSplitAt = Named(new QGroupBox(tr("Split"), this), "grpSplitAt");
    auto* atLayout = new QHBoxLayout(grpSplitAt);
    radMarkers = Named(new QRadioButton(tr("At its &markers"), grpSplitAt), "radMarkers");
    SetHint(radMarkers, tr("At its markers|A piece from each cue point of the file"));
    radCueSheet =
        Named(new QRadioButton(tr("At the &CUE sheet beside it"), grpSplitAt), "radCueSheet");
    SetHint(radCueSheet, tr("At the CUE sheet|A piece for each track of the CUE sheet of the same "
                            "name beside the file"));
    radEvery = Named(new QRadioButton(tr("&Every"), grpSplitAt), "radEvery");
    SetHint(radEvery, tr("Every|Pieces of the same length"));
    spnMinutes = Named(new QSpinBox(grpSplitAt), "spnMinutes");
    spnMinutes->setRange(1, 600);
    spnMinutes->setValue(DefaultMinutes);
    spnMinutes->setSuffix(tr(" min"));
    spnMinutes->setAccessibleName(tr("Minutes per piece"));
    SetHint(spnMinutes, tr("Minutes|The length of every piece but the last, in minutes"));
    for (QWidget* widget :
         std::initializer_list<QWidget*>{radMarkers, radCueSheet, radEvery, spnMinutes})
        atLayout->addWidget(widget);
    atLayout->addStretch();
    layout->addWidget(grpSplitAt);

    PiecesModel = new SplitPiecesModel(this);
    tblPieces = Named(new QTableView(this), "tblPieces");
    tblPieces->setModel(PiecesModel);
    tblPieces->setAccessibleName(tr("Pieces"));
    tblPieces->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblPieces->setSelectionMode(QAbstractItemView::SingleSelection);
    tblPieces->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    // With Tab key navigation off, Tab leaves the table for the next control instead of stepping
    // between cells.
    tblPieces->setTabKeyNavigation(false);
    tblPieces->verticalHeader()->hide();
    tblPieces->horizontalHeader()->setSectionResizeMode(SplitPiecesModel::Title,
                                                        QHeaderView::Stretch);
    SetHint(tblPieces, tr("Pieces|The pieces the file is split into; F2 edits a title"));
    layout->addWidget(tblPieces, 1);

    lblProblem = Named(new QLabel(this), "lblProblem");
    lblProblem->setWordWrap(true);
    // Stays hidden until ShowPieces has a problem to report.
    lblProblem->hide();
    layout->addWidget(lblProblem);

    auto* targetRow = new QHBoxLayout;
    auto* lblTarget = Named(new QLabel(tr("Target &folder:"), this), "lblTarget");
    edtTargetDirectory = Named(new QLineEdit(FromUtf8(targetFolder), this), "edtTargetDirectory");
    lblTarget->setBuddy(edtTargetDirectory);
    SetHint(edtTargetDirectory, tr("Target folder|The folder the pieces are written to"));
    btnBrowseTarget = Named(new QToolButton(this), "btnBrowseTarget");
    btnBrowseTarget->setIcon(QApplication::style()->standardIcon(QStyle::SP_DirIcon));
    btnBrowseTarget->setAccessibleName(tr("Browse Directories"));
    SetHint(btnBrowseTarget, tr("Browse Directories|Select the directory from a list"));
    targetRow->addWidget(lblTarget);
    targetRow->addWidget(edtTargetDirectory, 1);
    targetRow->addWidget(btnBrowseTarget);
    layout->addLayout(targetRow);

    auto* buttons = new QDialogButtonBox(this);
    btnSplit = Named(buttons->addButton(tr("&Split"), QDialogButtonBox::AcceptRole), "btnSplit");
    btnCancel = Named(buttons->addButton(QDialogButtonBox::Cancel), "btnCancel");
    btnHelp = Named(buttons->addButton(QDialogButtonBox::Help), "btnHelp");
    btnSplit->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &SplitDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SplitDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] { RequestHelp(this); });
    connect(btnBrowseTarget, &QToolButton::clicked, this, Guard([this] { BrowseTarget(); }));

    // The choices are enabled and checked before their toggled signals are connected, so checking
    // one here does not run ShowPieces; the single explicit call below fills the table.
    radMarkers->setEnabled(!File->Markers().Cues.empty());
    radCueSheet->setEnabled(std::filesystem::is_regular_file(CueSheetName));
    (radMarkers->isEnabled()    ? radMarkers
     : radCueSheet->isEnabled() ? radCueSheet
                                : radEvery)
        ->setChecked(true);
    // toggled fires for the button switched off as well as the one switched on; reacting only to
    // on keeps a change of choice to one ShowPieces.
    for (QRadioButton* button : {radMarkers, radCueSheet, radEvery})
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ShowPieces();
        });
    // The minutes only shape the pieces under Every, so other choices ignore the spin box.
    connect(spnMinutes, &QSpinBox::valueChanged, this, [this] {
        if (radEvery->isChecked())
            ShowPieces();
    });
    // The first filling of the table, which covers whichever choice was checked above.
    ShowPieces();
    resize(560, 420);
}

SplitDialog::~SplitDialog() = default;

void SplitDialog::ShowPieces() {
    const uint32_t rate = File->Format().SampleRate;
    std::vector<SplitPiece> pieces;
    QString problem;
    try {
        // Each branch replaces pieces entirely; if one throws, pieces stays empty.
        if (radMarkers->isChecked()) {
            pieces = PiecesAtMarkers(File->Markers(), File->Frames(), File->FileName());
        } else if (radCueSheet->isChecked()) {
            pieces = PiecesAtCueSheet(ReadCueSheetFile(CueSheetName), UserFileName(CueSheetName),
                                      File->FileName(), rate, File->Frames(), File->Markers())
                         .Pieces;
        } else {
            // The piece length in frames, widened to 64 bits before multiplying: 600 min at 96000
            // Hz is 600*60*96000 = 3,456,000,000, beyond a 32-bit int; 10 min at 44100 Hz is
            // 26,460,000.
            pieces = PiecesEvery(uint64_t(spnMinutes->value()) * 60 * rate, File->Frames());
        }
    } catch (const Exception& e) {
        problem = FromUtf8(e.Message());
    }
    // The model is refilled even after a failure, so the table never shows pieces of an earlier
    // choice next to a new problem.
    PiecesModel->SetPieces(std::move(pieces), rate);
    lblProblem->setText(problem);
    lblProblem->setVisible(!problem.isEmpty());
    // Split is enabled only with no problem and at least one piece.
    btnSplit->setEnabled(problem.isEmpty() && PiecesModel->rowCount() > 0);
    // Columns are fitted to the new contents, then Title is set to stretch again so it takes the
    // width left over.
    tblPieces->resizeColumnsToContents();
    tblPieces->horizontalHeader()->setSectionResizeMode(SplitPiecesModel::Title,
                                                        QHeaderView::Stretch);
}

void SplitDialog::BrowseTarget() {
    std::string folder = edtTargetDirectory->text().toStdString();
    // folder goes in as the starting point and is changed in place; the edit is updated only when
    // BrowseForDirectory reports a choice.
    if (BrowseForDirectory(tr("Target folder").toStdString(), {}, folder))
        edtTargetDirectory->setText(FromUtf8(folder));
}

void SplitDialog::accept() {
    // The steps run in this order and stop at the first failure; Chosen is assigned and the dialog
    // closed only after naming, place and disk space checks all pass, so a failure leaves the
    // dialog open and Chosen unchanged.
    Guarded([this] {
        // A copy of the model's pieces, so naming them does not change what the table shows if a
        // later check fails.
        std::vector<SplitPiece> pieces = PiecesModel->Pieces();
        const std::string folder = edtTargetDirectory->text().toStdString();
        NamePieces(pieces, DefaultNameTemplate(pieces), folder, File->FileName());
        CheckPiecePlaces(pieces, File->FileName(), false);
        CheckPiecesFit(*File, pieces, Disk);
        Chosen = std::move(pieces);
        QDialog::accept();
    });
}
