/*
 * Builds the join dialog's widgets in code at fixed positions, centres it on the primary screen
 * when shown, and turns Cancel, Esc and closing the window into the engine's Cancelled flag. The
 * engine it owns reports back through the private IJoinProgress overrides: caption, range,
 * position and event processing.
 */
#include "join/DlgCopy.h"

#include "platform/ErrorBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

TDlgCopyWave* DlgCopyWave = nullptr;

TDlgCopyWave::TDlgCopyWave(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Saving Wave File"));
    // Fixed dialog border without border icons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(313, 101);
    setProperty("HelpContext", 32);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 297, 49);

    ProgressCopy = new QProgressBar(this);
    ProgressCopy->setObjectName(QStringLiteral("ProgressCopy"));
    ProgressCopy->setGeometry(24, 24, 265, 16);
    // A range of 0 to 0 shows a busy bar until SetRange gives a maximum.
    ProgressCopy->setRange(0, 0);
    ProgressCopy->setTextVisible(false);
    ProgressCopy->setAccessibleName(QStringLiteral("Progress"));

    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(119, 68, 75, 25);
    CancelBtn->setProperty("HelpContext", 32);
    connect(CancelBtn, &QPushButton::clicked, this, Guard([this] { CancelBtnClick(); }));
}

void TDlgCopyWave::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // primaryScreen can return null, and then the dialog is not moved.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TDlgCopyWave::closeEvent(QCloseEvent* event) {
    Guarded([this] { FormClose(); });
    // The close is accepted whatever the flag is; setting it stops nothing here.
    event->accept();
}

void TDlgCopyWave::reject() {
    Guarded([this] { CancelBtnClick(); });
}

void TDlgCopyWave::CancelBtnClick() {
    Engine.Cancelled = true;
}

void TDlgCopyWave::FormClose() {
    Engine.Cancelled = true;
}

void TDlgCopyWave::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void TDlgCopyWave::SetRange(int32_t maximum) {
    ProgressCopy->setRange(0, maximum);
    // Back to 0, as the engine restarts Position for each source.
    ProgressCopy->setValue(0);
}

void TDlgCopyWave::SetPosition(int32_t position) {
    ProgressCopy->setValue(position);
}

void TDlgCopyWave::ProcessMessages() {
    // Lets clicks such as Cancel and repaints be handled in the middle of a join that runs on this
    // thread.
    QCoreApplication::processEvents();
}
