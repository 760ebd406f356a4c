#pragma once
// Help: the program's help pages, owned by the main window. While it lives, F1 anywhere in the
// program shows the page of what has the focus (a control, its window, a highlighted menu
// command, a message box); the Help menu's contents command shows them all. A widget, window,
// menu command or box names its page with SetHelpTopic; one without a topic takes its
// enclosing widget's.

#include "gui/HelpViewer.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <string>

class QMenu;
class QWidget;

// The pages of the help, by the name of their file (html/NAME.htm).
namespace HelpTopic {
constexpr const char* Overview = "Overview";
constexpr const char* New = "New";
constexpr const char* Open = "Open";
constexpr const char* SaveTracks = "SaveTracks";
constexpr const char* Exit = "Exit";
constexpr const char* PreviewTracks = "PreviewTracks";
constexpr const char* Edit = "Edit";
constexpr const char* Split = "Split";
constexpr const char* PreferencesSettings = "PreferencesSettings";
constexpr const char* PreferencesDirectories = "PreferencesDirectories";
constexpr const char* PreferencesOptions = "PreferencesOptions";
} // namespace HelpTopic

// Names the page F1 shows for `object` (a widget or a menu command); an empty topic takes it away.
void SetHelpTopic(QObject* object, const QString& topic);
// The topic of `object` itself; empty when it has none.
QString OwnHelpTopic(const QObject* object);
// The topic F1 asks for with `widget` focused: its own, else its nearest enclosing widget's up
// to and including its window (a pop-up counts as part of the control that opened it); empty
// when none has one.
QString HelpTopicOf(const QWidget* widget);

// Asks for the page of `widget` as F1 on it does (a Help button); nothing without a Help object.
void RequestHelp(QWidget* widget);

class Help : public QObject {
    Q_OBJECT
public:
    // The pages of helpFolder (its html folder); without that folder nothing is shown. F1 is
    // handled for the whole application from here until the object goes.
    explicit Help(std::string helpFolder, QObject* parent = nullptr);
    // Closes and releases the help window.
    ~Help() override;
    Help(const Help&) = delete;
    Help& operator=(const Help&) = delete;

    // Shows the help window on the page of `topic` (a page that does not exist shows a notice).
    void ShowTopic(const QString& topic);
    // Shows the help window with the table of contents beside the overview.
    void ShowContents();
    // The help window; null until help is first shown, and after a modal dialog it stood by
    // was destroyed (the next request makes a new one).
    HelpWindow* Window() const { return Viewer.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window, made on first use; null when the help folder is missing.
    HelpWindow* MadeWindow();

    std::string Folder;
    QPointer<HelpWindow> Viewer;
    // Where the pointer last moved over an open menu, in that menu's coordinates.
    QPointer<QMenu> PointerMenu;
    QPoint Pointer;
};
