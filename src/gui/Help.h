#pragma once
// Help: the program's help pages and F1. One object, owned by the main window, shows a page of
// the help folder by its topic name in the help window (made when first needed, and only when
// the help pages are there) and, while it lives, answers F1 anywhere in the program with the
// page of what has the focus.
//
// A widget, window or menu command names its page with SetHelpTopic; one without a topic takes
// its enclosing widget's.

#include <QObject>
#include <QPointer>
#include <QString>

#include <string>

class HelpWindow;
class QAction;
class QMenu;
class QWidget;

// The topics: the names of the pages in the help folder's html folder (Open.htm).
namespace HelpTopic {
constexpr const char* Overview = "Overview";
constexpr const char* Open = "Open";
constexpr const char* SaveTracks = "SaveTracks";
constexpr const char* PreviewTracks = "PreviewTracks";
constexpr const char* New = "New";
constexpr const char* Exit = "Exit";
constexpr const char* Edit = "Edit";
constexpr const char* Split = "Split";
constexpr const char* PreferencesDirectories = "PreferencesDirectories";
constexpr const char* PreferencesSettings = "PreferencesSettings";
constexpr const char* PreferencesOptions = "PreferencesOptions";
} // namespace HelpTopic

// Names the page F1 shows for `object` (a widget or a menu command).
void SetHelpTopic(QObject* object, const char* topic);
// The topic of `object` itself; empty when it has none.
QString OwnHelpTopic(const QObject* object);
// The topic F1 asks for with `widget` focused: its own, else its nearest enclosing widget's up
// to and including its window (a pop-up counts as part of the control that opened it); empty
// when none has one.
QString HelpTopicOf(const QWidget* widget);
// Asks the help for the page of `widget` (HelpTopicOf), as F1 on it does: for a Help button.
void RequestHelp(QWidget* widget);

class Help : public QObject {
    Q_OBJECT
public:
    // The help pages of `helpFolder` (the pages in its html folder); without them no request
    // shows anything.
    explicit Help(std::string helpFolder, QObject* parent = nullptr);
    // Closes the help window.
    ~Help() override;

    // The table of contents beside the overview.
    void ShowContents();
    // The page of `topic`; a topic without a page shows a notice in its place.
    void ShowTopic(const QString& topic);

    // The help window; null until a page is first shown (and while there are no pages).
    HelpWindow* Window() const { return window.data(); }

protected:
    // F1, wherever it is pressed.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window, made when first needed; null without help pages.
    HelpWindow* UsableWindow();
    QString MenuTopic(const QMenu* menu, const QPoint& pointer) const;

    std::string folder;
    bool pagesFound;
    QPointer<HelpWindow> window;
    // Where the pointer last moved over an open menu, in that menu's coordinates.
    QPointer<QMenu> pointerMenu;
    QPoint pointer;
};
