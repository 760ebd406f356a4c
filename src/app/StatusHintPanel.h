#pragma once
// Status-bar panel 0: the long hint of the control or command under the pointer. It takes the
// width the other panels leave; a hint longer than that ends in "…" instead of being cut.

#include <QLabel>

class StatusHintPanel : public QLabel {
public:
    explicit StatusHintPanel(QWidget* parent = nullptr);

    // Shows `hint` (empty clears the panel).
    void SetHint(const QString& hint);
    // The whole hint shown, however much of it fits.
    QString Hint() const { return FullHint; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowFitting();
    QString FullHint;
};
