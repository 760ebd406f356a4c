// The main window's menu style and hint switches as the preferences dialog leaves them: the bars
// drawn with the XP or the standard colour map, status-bar hints and tool tips on or off.

#include "app/MainWindow.h"
#include "app/StatusHintPanel.h"
#include "gui/ColorMaps.h"
#include "gui/PreferencesDialog.h"
#include "gui/SettingsStore.h"

#include "GuiTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolTip>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testing_support::Child;

namespace {

// Builds a main window over the fixture's own Preferences, with no file arguments and the test
// services. The destructor destroys the window, then turns tool tips back on so a test that
// switched them off does not carry that into the next test.
struct MenuStyleFixture : ::testing::Test {
    MenuStyleFixture() {
        window = std::make_unique<MainWindow>(prefs, std::vector<std::string>{},
                                              testing_support::TestServices());
        window->resize(600, 290);
        // Activating the layout now gives the tool bar its final size before any grab, so
        // ToolBarBackground reads a settled bar.
        window->layout()->activate();
    }
    ~MenuStyleFixture() override {
        window.reset();
        ApplyToolTips(true);
    }

    // The Preferences command, with act run on the dialog before it closes with `result`.
    void RunPreferencesDialog(int result, const std::function<void(PreferencesDialog&)>& act) {
        // The handler is armed before the trigger because the dialog runs modally: trigger()
        // returns only after the handler has called done().
        testing_support::OnNextModal([result, act](QWidget* modal) {
            auto* dialog = qobject_cast<PreferencesDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
            // Accepted or Rejected ends the modal loop; the window then reacts to that result.
            dialog->done(result);
        });
        Child<QAction>(*window, "ActionPreferences")->trigger();
    }

    // The tool bar's colour right of its buttons, where only the bar itself is drawn.
    QRgb ToolBarBackground() const {
        const QImage image = Child<QToolBar>(*window, "ActionToolBar")->grab().toImage();
        // Reads a pixel 4 in from the right edge at half height, e.g. row 15 of a bar 30 pixels
        // high. OR-ing in 0xff000000 forces the alpha to opaque, so the grab compares equal to
        // opaque QRgb values.
        return image.pixel(image.width() - 4, image.height() / 2) | 0xff000000u;
    }

    // Resolved from the current application palette, so the expected XP colour follows any palette
    // a test sets.
    QRgb XPUnused() const {
        return Child<PaletteColorMap>(*window, "XPColorMap")
            ->ToolBarColor.Resolve(QApplication::palette())
            .rgb();
    }

    // Declared before the window, so it already exists when the window's constructor is given it.
    Preferences prefs;
    std::unique_ptr<MainWindow> window;
};

// A fixed value, unlike XPUnused, which depends on the palette.
constexpr QRgb StandardUnused = 0xfff9f8f3; // RGB (249, 248, 243)

} // namespace

TEST_F(MenuStyleFixture, BarsSwitchStyleWhenThePreferencesClose) {
    // Styles the bars from the starting preferences before any grab; the test expects these
    // starting preferences to give the XP map.
    window->ApplyMenuStyle();
    // If the palette made both maps give the same colour, the switches below could not be seen, so
    // the test stops here.
    ASSERT_NE(XPUnused(), StandardUnused);
    EXPECT_EQ(ToolBarBackground(), XPUnused());
    // Kept so the test can check that the menu bar's sheet changes along with the tool bar.
    const QString xpMenuBar = window->menuBar()->styleSheet();

    RunPreferencesDialog(QDialog::Accepted, [](PreferencesDialog& d) {
        Child<QCheckBox>(d, "chkXPStyles")->setChecked(false);
    });
    EXPECT_FALSE(window->CurrentPreferences().XPStyles);
    EXPECT_EQ(ToolBarBackground(), StandardUnused);
    EXPECT_NE(window->menuBar()->styleSheet(), xpMenuBar);

    RunPreferencesDialog(QDialog::Accepted, [](PreferencesDialog& d) {
        Child<QCheckBox>(d, "chkXPStyles")->setChecked(true);
    });
    EXPECT_EQ(ToolBarBackground(), XPUnused());

    // Cancel re-applies the style of the value in memory, changed or not.
    prefs.XPStyles = false;
    RunPreferencesDialog(QDialog::Rejected, [](PreferencesDialog& d) {
        Child<QCheckBox>(d, "chkXPStyles")->setChecked(true);
    });
    EXPECT_FALSE(window->CurrentPreferences().XPStyles);
    EXPECT_EQ(ToolBarBackground(), StandardUnused);
}

TEST_F(MenuStyleFixture, MenuBarAndToolBarFollowANewPalette) {
    // setPalette is application-wide, so the palette is saved here and restored at the end.
    const QPalette saved = QApplication::palette();
    window->ApplyMenuStyle();
    QPalette palette = saved;
    palette.setColor(QPalette::Highlight, QColor(0, 0, 255));
    palette.setColor(QPalette::Button, QColor(128, 128, 128));
    QApplication::setPalette(palette);
    // SelectedColor and the highlight variant of the new button face.
    for (QWidget* bar : {static_cast<QWidget*>(window->menuBar()),
                         static_cast<QWidget*>(Child<QToolBar>(*window, "ActionToolBar"))}) {
        // On failure, the streamed sheet shows which colours the bar did get.
        EXPECT_TRUE(bar->styleSheet().contains("#ababff")) << bar->styleSheet().toStdString();
    }
    // No second ApplyMenuStyle call is made: the bar follows the new button colour from the
    // palette change alone.
    EXPECT_EQ(ToolBarBackground(), qRgb(143, 143, 143));
    QApplication::setPalette(saved);
}

TEST_F(MenuStyleFixture, StatusTipsOffStopsTheStatusBarHints) {
    // Sends the status tip straight to `target` and returns whatever the window's hint panel shows
    // afterwards.
    const auto hint = [&](QWidget* target, const char* text) {
        QStatusTipEvent event(QString::fromLatin1(text));
        QApplication::sendEvent(target, &event);
        return Child<StatusHintPanel>(*window, "StatusHint")->text().toStdString();
    };
    // The dialog's hints show in the main window's status bar.
    PreferencesDialog dialog(prefs, *window->Devices(), window->Settings(), window.get());
    EXPECT_EQ(hint(Child<QCheckBox>(dialog, "chkXPStyles"), "from the dialog"), "from the dialog");
    EXPECT_EQ(hint(window.get(), "on"), "on");

    RunPreferencesDialog(QDialog::Accepted, [](PreferencesDialog& d) {
        Child<QCheckBox>(d, "chkStatusTips")->setChecked(false);
    });
    EXPECT_FALSE(window->CurrentPreferences().StatusTips);
    // The panel stays empty: the last hint before the switch went with the dialog.
    EXPECT_EQ(hint(window.get(), "off"), "");
    EXPECT_EQ(hint(Child<QCheckBox>(dialog, "chkXPStyles"), "off"), "");

    RunPreferencesDialog(QDialog::Accepted, [](PreferencesDialog& d) {
        Child<QCheckBox>(d, "chkStatusTips")->setChecked(true);
    });
    EXPECT_EQ(hint(window.get(), "back"), "back");
}

TEST_F(MenuStyleFixture, ToolTipsOffSuppressesToolTips) {
    // Shown so the tool button has a real screen position for mapToGlobal and can raise a tip.
    window->show();
    QWidget* button = Child<QToolBar>(*window, "ActionToolBar")
                          ->widgetForAction(Child<QAction>(*window, "ActionOpen"));
    ASSERT_NE(button, nullptr);
    const auto tipShown = [&] {
        // Hides any tip left from the last call, so only the tip raised by this event is counted.
        QToolTip::hideText();
        QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button, &event);
        // An empty string means no tip was shown.
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    };
    EXPECT_EQ(tipShown(), "Open");

    RunPreferencesDialog(QDialog::Accepted, [](PreferencesDialog& d) {
        Child<QCheckBox>(d, "chkToolTips")->setChecked(false);
    });
    EXPECT_FALSE(window->CurrentPreferences().ToolTips);
    EXPECT_EQ(tipShown(), "");

    RunPreferencesDialog(QDialog::Accepted, [](PreferencesDialog& d) {
        Child<QCheckBox>(d, "chkToolTips")->setChecked(true);
    });
    EXPECT_EQ(tipShown(), "Open");
    // Hides the last tip so it does not outlive the test.
    QToolTip::hideText();
}
