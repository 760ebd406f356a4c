#pragma once
// AboutDialog: the modal About dialog with the product name, the version and the maker's web and
// e-mail addresses as links.

#include <QDialog>
#include <QLabel>

#include <functional>
#include <string>

class QPushButton;

// A label that looks like a web link (blue, underlined, hand cursor) and runs OnClick when
// clicked with the left button.
class LinkLabel : public QLabel {
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);

    // Hands address to the desktop on behalf of this box.
    void OpenLink(const std::string& address);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnShow();
    void OpenWebSite();
    void WriteEmail();

    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* lblNotice = nullptr;
    QLabel* lblHome = nullptr;
    LinkLabel* lblWebSite = nullptr;
    QLabel* lblMail = nullptr;
    LinkLabel* lblEmail = nullptr;
    QPushButton* btnOK = nullptr;
};

// The program's icon drawn at size x size pixels.
QPixmap ProgramIconPixmap(int size);
