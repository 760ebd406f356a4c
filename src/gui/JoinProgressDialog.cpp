#include "gui/JoinProgressDialog.h"

#include "gui/ErrorBox.h"
#include "gui/Help.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// The bar is redrawn at most 20 times a second, however many steps the sources make.
constexpr int ProgressRedrawMs = 50;

// The caption until the first source names itself.
const char* const InitialCaption = QT_TRANSLATE_NOOP("JoinProgressDialog", "Saving Wave File");

// A bar with nothing to show stands empty: a range of 0..0 would animate it as busy.
void SetEmptyBar(QProgressBar* bar, int32_t maximum) {
    bar->setRange(0, std::max(maximum, 1));
    bar->setValue(0);
}

} // namespace

JoinProgressDialog::JoinProgressDialog(DiskAccess disk, QWidget* parent)
    : QDialog(parent), engine_(*this, std::move(disk)) {
    setWindowTitle(tr(InitialCaption));
    // Fixed dialog border without border icons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(313, 101);
    SetHelpTopic(this, HelpTopic::SaveTracks);

    ProgressBox = new QFrame(this);
    ProgressBox->setObjectName(QStringLiteral("ProgressBox"));
    ProgressBox->setFrameShape(QFrame::Box);
    ProgressBox->setFrameShadow(QFrame::Sunken);
    ProgressBox->setGeometry(8, 8, 297, 49);

    ProgressCopy = new QProgressBar(this);
    ProgressCopy->setObjectName(QStringLiteral("ProgressCopy"));
    ProgressCopy->setGeometry(24, 24, 265, 16);
    SetEmptyBar(ProgressCopy, 0);
    ProgressCopy->setTextVisible(false);
    ProgressCopy->setAccessibleName(tr("Progress"));

    // How far the whole join is, beside the bar of the track being copied.
    lblTrackCount = new QLabel(this);
    lblTrackCount->setObjectName(QStringLiteral("lblTrackCount"));
    lblTrackCount->setGeometry(8, 72, 108, 17);

    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(119, 68, 75, 25);
    SetHelpTopic(btnCancel, HelpTopic::SaveTracks);
    connect(btnCancel, &QPushButton::clicked, this, Guard([this] { CancelJoin(); }));

    ProgressTimer = new QTimer(this);
    ProgressTimer->setInterval(ProgressRedrawMs);
    connect(ProgressTimer, &QTimer::timeout, this, Guard([this] { ShowProgress(); }));
}

JoinProgressDialog::~JoinProgressDialog() {
    if (Worker.joinable()) {
        CancelJoin();
        Worker.join();
    }
}

void JoinProgressDialog::RunJoin(std::function<void(JoinEngine& engine)> join, int trackCount) {
    Running = true;
    Ended = false;
    JoinError = nullptr;
    // A cancel asked of the join before (closing the dialog at its end) is over.
    StopSource = std::stop_source();
    engine_.SetStopToken(StopSource.get_token());
    SetEmptyBar(ProgressCopy, 0);
    {
        const std::lock_guard lock(ProgressLock);
        ShownSerial = FirstSerial = SourceSerial;
    }
    TrackCount = trackCount;
    lblTrackCount->clear();
    // Not the last join's last source: the caption is right from the first frame.
    setWindowTitle(tr(InitialCaption));
    // Not modal: the caller disables its window instead. Qt drops the window manager's close of
    // a window that a modal dialog blocks, and closing the program must cancel the join.
    show();
    try {
        Worker = std::thread([this, join = std::move(join)] {
            try {
                join(engine_);
            } catch (...) {
                JoinError = std::current_exception();
            }
            QMetaObject::invokeMethod(
                this, [this] { JoinEnded(); }, Qt::QueuedConnection);
        });
    } catch (...) {
        Running = false;
        hide();
        throw;
    }
    ProgressTimer->start();
    // Whatever hides the dialog early, it waits on. A loop that an application quitting
    // meanwhile would no longer run waits for the worker instead.
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    while (!Ended) {
        if (loop.exec() < 0) {
            CancelAndWait();
            JoinEnded();
        }
    }
    Running = false;
    if (JoinError)
        std::rethrow_exception(std::exchange(JoinError, nullptr));
}

void JoinProgressDialog::JoinEnded() {
    if (Ended)
        return;
    if (Worker.joinable())
        Worker.join();
    ProgressTimer->stop();
    ShowProgress();
    Ended = true;
    done(QDialog::Accepted);
}

void JoinProgressDialog::CancelJoin() {
    StopSource.request_stop();
}

void JoinProgressDialog::CancelAndWait() {
    CancelJoin();
    if (Worker.joinable())
        Worker.join();
}

void JoinProgressDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void JoinProgressDialog::closeEvent(QCloseEvent* event) {
    Guarded([this] { OnClose(); });
    if (Running && !Ended)
        event->ignore();
    else
        event->accept();
}

void JoinProgressDialog::reject() {
    Guarded([this] { CancelJoin(); });
}

void JoinProgressDialog::OnClose() {
    CancelJoin();
}

void JoinProgressDialog::ShowProgress() {
    bool newSource = false;
    QString caption;
    int32_t maximum = 0;
    int32_t position = 0;
    {
        // Under the lock, so that the position belongs to the source of the range read.
        const std::lock_guard lock(ProgressLock);
        if (ShownSerial != SourceSerial) {
            ShownSerial = SourceSerial;
            newSource = true;
            caption = QString::fromStdString(NewCaption);
            maximum = NewMaximum;
        }
        position = NewPosition.load(std::memory_order_relaxed);
    }
    if (newSource) {
        setWindowTitle(caption);
        SetEmptyBar(ProgressCopy, maximum);
        if (TrackCount > 0)
            lblTrackCount->setText(
                tr("Track %1 of %2").arg(ShownSerial - FirstSerial).arg(TrackCount));
    }
    if (position <= ProgressCopy->maximum())
        ProgressCopy->setValue(position);
}

void JoinProgressDialog::SetCaption(const std::string& caption) {
    const std::lock_guard lock(ProgressLock);
    NewCaption = caption;
}

void JoinProgressDialog::SetRange(int32_t maximum) {
    const std::lock_guard lock(ProgressLock);
    NewMaximum = maximum;
    NewPosition.store(0, std::memory_order_relaxed);
    ++SourceSerial;
}

void JoinProgressDialog::SetPosition(int32_t position) {
    NewPosition.store(position, std::memory_order_relaxed);
}
