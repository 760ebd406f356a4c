#pragma once
// JoinProgressDialog: the join dialog. It shows which file is being copied and lets the user
// cancel. The join itself runs on a worker thread with the dialog's engine while the dialog stands
// over the caller's disabled window, so the window repaints and Cancel answers whatever the disk's
// speed.

#include "join/JoinEngine.h"

#include <QDialog>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class JoinProgressDialog : public QDialog, private IJoinProgress {
    Q_OBJECT
public:
    // disk: the file-system calls of the joins it runs (the real ones unless a test gives its own).
    explicit JoinProgressDialog(DiskAccess disk = {}, QWidget* parent = nullptr);
    // Waits for a join still running (none does once RunJoin has returned).
    ~JoinProgressDialog() override;

    // Runs `join` with the engine on a worker thread while the dialog is shown (not modal: the
    // caller disables what must not be used meanwhile), and returns once it has ended; its error
    // is raised here, on the calling (GUI) thread. `join` must own everything it reads: nothing of
    // the window may change or go while it runs. Every join gets a fresh stop token, which
    // Cancel, Esc and closing the dialog set. With trackCount the dialog also shows which of
    // that many sources is being copied ("Track 2 of 4").
    void RunJoin(std::function<void(JoinEngine& engine)> join, int trackCount = 0);
    // A join is running (between the start of RunJoin and its return).
    bool Joining() const { return Running; }
    // Asks the running join to stop at its next chance; the same as the Cancel button.
    void CancelJoin();
    // CancelJoin, then waits for the join to end without letting any event in; RunJoin still
    // returns (raising its error) once control comes back to it.
    void CancelAndWait();

    // The engine behind the join.
    JoinEngine& Engine() { return engine_; }
    // A cancel was asked for since the last join started.
    bool Cancelled() const { return StopSource.stop_requested(); }

protected:
    void showEvent(QShowEvent* event) override;
    // While a join runs the dialog stays until it has ended.
    void closeEvent(QCloseEvent* event) override;
    // Esc presses Cancel; the dialog stays until the join ends.
    void reject() override;

private:
    void OnClose();
    // The bar and the caption as the worker left them; at most ProgressRedrawMs apart.
    void ShowProgress();
    void JoinEnded();

    // Called by the engine on the worker thread: they only note what to show.
    void SetCaption(const std::string& caption) override;
    void SetRange(int32_t maximum) override;
    void SetPosition(int32_t position) override;

    QFrame* ProgressBox = nullptr;
    QProgressBar* ProgressCopy = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* lblTrackCount = nullptr;

    JoinEngine engine_;
    std::thread Worker;
    std::exception_ptr JoinError;
    bool Running = false;
    bool Ended = false;
    // The running (or last) join's cancel request; replaced when a join starts.
    std::stop_source StopSource;

    // What the worker last reported. Caption and range change once per source, under the lock;
    // the position at every step, without it.
    std::mutex ProgressLock;
    std::string NewCaption;
    int32_t NewMaximum = 0;
    uint64_t SourceSerial = 0; // counts SetRange calls
    uint64_t ShownSerial = 0;
    uint64_t FirstSerial = 0; // SourceSerial when the running join started
    int TrackCount = 0;
    std::atomic<int32_t> NewPosition = 0;
    QTimer* ProgressTimer = nullptr;
};
