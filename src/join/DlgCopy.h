#pragma once
// TDlgCopyWave: the join dialog. It shows which file is being copied and lets the user cancel,
// and offers the join engine's operations to the save command.

#include "join/JoinEngine.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QFrame;
class QProgressBar;
class QPushButton;

class TDlgCopyWave : public QDialog, private IJoinProgress {
    Q_OBJECT
public:
    explicit TDlgCopyWave(QWidget* parent = nullptr);

    void CreateOutFile(const std::string& fileName) { Engine.CreateOutFile(fileName); }
    void WriteHeader(const std::string& firstFileName, uint32_t total) {
        Engine.WriteHeader(firstFileName, total);
    }
    void AppendFile(const std::string& fileName) { Engine.AppendFile(fileName); }
    void WriteSilence(int32_t seconds) { Engine.WriteSilence(seconds); }
    void CloseFile() { Engine.CloseFile(); }

    // The engine behind the operations, for the save sequence.
    TJoinEngine& JoinEngine() { return Engine; }
    bool Cancelled() const { return Engine.Cancelled; }

    QFrame* Bevel1 = nullptr;
    QProgressBar* ProgressCopy = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Esc presses Cancel; the dialog stays until the join ends.
    void reject() override;

private:
    void CancelBtnClick();
    void FormClose();

    void SetCaption(const std::string& caption) override;
    void SetRange(int32_t maximum) override;
    void SetPosition(int32_t position) override;
    void ProcessMessages() override;

    TJoinEngine Engine{*this};
};

// The join dialog, created once at start-up.
extern TDlgCopyWave* DlgCopyWave;
