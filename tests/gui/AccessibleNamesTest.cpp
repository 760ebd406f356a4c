// Every control of every window has a name a screen reader can say: the accessibility tree that
// the desktop's assistive technologies read, walked for each window as the program makes it.

#include "GuiTestSupport.h"
#include "app/MainWindow.h"
#include "gui/AboutDialog.h"
#include "gui/JoinProgressDialog.h"
#include "gui/PreferencesDialog.h"
#include "gui/PreviewDialog.h"

#include "GuiTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testing_support::Child;

namespace {

// The roles of things a user acts on or reads a value from (a label's name is its text).
bool IsControl(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::ProgressBar:
    case QAccessible::PageTab:
    case QAccessible::PageTabList:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::ToolBar:
    case QAccessible::MenuBar:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::StatusBar:
    case QAccessible::Grouping:
        return true;
    default:
        return false;
    }
}

// The visible controls under `node` that have no name, as "Role objectName".
void CollectUnnamed(QAccessibleInterface* node, std::vector<std::string>& unnamed) {
    if (!node || node->state().invisible)
        return;
    if (IsControl(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty()) {
        QObject* object = node->object();
        unnamed.push_back(std::to_string(node->role()) + " " +
                          (object ? object->metaObject()->className() + std::string(" ") +
                                        object->objectName().toStdString()
                                  : std::string("(part)")));
    }
    for (int i = 0; i < node->childCount(); ++i)
        CollectUnnamed(node->child(i), unnamed);
}

std::vector<std::string> Unnamed(QWidget* window) {
    window->show();
    QApplication::processEvents();
    std::vector<std::string> unnamed;
    CollectUnnamed(QAccessible::queryAccessibleInterface(window), unnamed);
    window->hide();
    return unnamed;
}

} // namespace

TEST(AccessibleNames, EveryControlOfEveryWindowHasAName) {
    Preferences prefs;
    auto window = std::make_unique<MainWindow>(prefs, std::vector<std::string>{},
                                               testing_support::TestServices());
    // A track, so that the list has cells to read.
    window->Tracks().AddTrack("/home/ann/Music/take 1.wav", 1'764, 176'400);
    window->ShowTracks();

    PreferencesDialog& dialog =
        *new PreferencesDialog(prefs, *window->Devices(), window->Settings(),
                               window.get()); // the window's, as in the program
    JoinProgressDialog copy;
    AboutDialog about;
    std::vector<std::pair<const char*, QWidget*>> windows = {{"main window", window.get()},
                                                             {"preferences", &dialog},
                                                             {"join", &copy},
                                                             {"about", &about}};
    for (const auto& [name, widget] : windows)
        EXPECT_EQ(Unnamed(widget), std::vector<std::string>{}) << name;
    // Every page of the preferences.
    for (int page = 1; page < 3; ++page) {
        Child<QTabWidget>(dialog, "PageControl")->setCurrentIndex(page);
        EXPECT_EQ(Unnamed(&dialog), std::vector<std::string>{}) << "preferences page " << page;
    }

    // The preview, not shown (its showing opens the sound device): its controls one by one.
    PreviewDialog& preview = *new PreviewDialog(prefs, window->Settings(), window->PreviewTracks(),
                                                window->SelectedRow(), window.get());
    std::vector<std::string> unnamed;
    for (QWidget* control : preview.findChildren<QWidget*>())
        if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
            node && control->isVisibleTo(&preview))
            if (IsControl(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty())
                unnamed.push_back(control->metaObject()->className() + std::string(" ") +
                                  control->objectName().toStdString());
    EXPECT_EQ(unnamed, std::vector<std::string>{}) << "preview";

    window.reset();
}

// What a screen reader calls the bars and the track box, and Tab through the preview: from the
// track box to each button of its tool bar, in order, then on to the start bar.
TEST(AccessibleNames, ToolBarsAreNamedAndTabReachesThePreviewButtons) {
    Preferences prefs;
    auto window = std::make_unique<MainWindow>(prefs, std::vector<std::string>{},
                                               testing_support::TestServices());
    const auto name = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    EXPECT_EQ(name(Child<QToolBar>(*window, "ActionToolBar")), "Tool bar");

    PreviewDialog& preview = *new PreviewDialog(prefs, window->Settings(), {}, 0, window.get());
    EXPECT_EQ(name(Child<QToolBar>(preview, "ActionToolBar")), "Playback");
    EXPECT_EQ(Child<QLabel>(preview, "lblTrack")->buddy(), Child<QComboBox>(preview, "cboTrack"))
        << "the box is labelled Track";
    EXPECT_EQ(Child<QLabel>(preview, "lblTrack")->text(), "Track");

    // The Tab chain as Qt walks it: every enabled control that takes the focus by Tab.
    QStringList chain;
    for (QWidget* next = Child<QComboBox>(preview, "cboTrack")->nextInFocusChain();
         next != Child<QComboBox>(preview, "cboTrack"); next = next->nextInFocusChain())
        // Not shown, so the tool bar has not laid out (shown) its buttons yet; Qt's own parts
        // (the tool bar's extension button) are left out.
        if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() &&
            next->window() == &preview && !next->objectName().startsWith("qt_") &&
            (next->isVisibleTo(&preview) ||
             next->parentWidget() == Child<QToolBar>(preview, "ActionToolBar")))
            chain << (next->objectName().isEmpty() ? name(next) : next->objectName());
    EXPECT_EQ(chain.mid(0, 6),
              (QStringList{"Play", "Stop", "Pause", "Next", "Previous", "TrackBarPlay"}))
        << chain.join(", ").toStdString();

    window.reset();
}
