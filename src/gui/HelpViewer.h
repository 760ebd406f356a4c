#pragma once
// HelpWindow: the in-program help viewer. It shows the table of contents beside a page of the
// help folder; links between pages open in the page pane, web and mail links in the desktop's
// own programs.

#include <QWidget>

#include <string>

class QTextBrowser;
class QUrl;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the window on the page a topic address names (helpFile::/html/Topic.htm). A page
    // that does not exist shows a short notice instead.
    void DisplayTopic(const std::string& address);
    // Shows the window with the table of contents of helpFile in its pane and the overview
    // page beside it.
    void DisplayContents(const std::string& helpFile);

    // The local file of the page showing; empty before the first page.
    std::string CurrentPage() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowLink(QTextBrowser* pane, const QUrl& link);
    void ShowPage(const QUrl& page);
    void LoadContents(const std::string& helpFile);
    void ShowWindow();
    // Whether `window` is this window or one opened over it (its parents lead here).
    bool OwnsWindow(const QWidget* window) const;

    std::string ContentsFile;
    std::string PageFile;

    QTextBrowser* ContentsPane = nullptr;
    QTextBrowser* PagePane = nullptr;
};
