// The windows in every language the program ships: each keyboard mnemonic (the letter after
// "&") leads to one control only among what shows at once: the menu bar's menus, each menu's
// commands, the preferences' page tabs, each page's controls, the other dialogs' controls.

#include "GuiTestSupport.h"
#include "app/MainWindow.h"
#include "gui/AboutDialog.h"
#include "gui/HelpViewer.h"
#include "gui/PreferencesDialog.h"
#include "gui/PreviewDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTranslator>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

using testing_support::Child;

namespace {

// The mnemonic of a text, lower case ("&&" is a plain "&"); none: 0.
QChar Mnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return text[i + 1].toLower();
        ++i;
    }
    return QChar();
}

// "window: 'a' in A and B" for every mnemonic that two texts of one group share.
// A text met twice (an action and its tool button) is one command.
void CollectClashes(const std::string& group, QStringList texts,
                    std::vector<std::string>& clashes) {
    texts.removeDuplicates();
    std::map<QChar, QString> seen;
    for (const QString& text : texts) {
        const QChar key = Mnemonic(text);
        if (key.isNull())
            continue;
        if (seen.count(key))
            clashes.push_back(group + ": '" + QString(key).toStdString() + "' in \"" +
                              seen[key].toStdString() + "\" and \"" + text.toStdString() + "\"");
        else
            seen[key] = text;
    }
}

// The texts that can carry a mnemonic under root: buttons, labels, group titles, actions.
QStringList TextsUnder(const QWidget* root) {
    QStringList texts;
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>())
        texts << button->text();
    for (const QLabel* label : root->findChildren<QLabel*>())
        texts << label->text();
    for (const QGroupBox* group : root->findChildren<QGroupBox*>())
        texts << group->title();
    for (const QAction* action : root->findChildren<QAction*>())
        texts << action->text();
    return texts;
}

std::vector<std::string> Clashes() {
    std::vector<std::string> clashes;
    Preferences prefs;
    auto window = std::make_unique<MainWindow>(prefs, std::vector<std::string>{},
                                               testing_support::TestServices());
    QStringList menus;
    for (const QAction* menu : window->menuBar()->actions()) {
        menus << menu->text();
        QStringList commands;
        if (menu->menu())
            for (const QAction* command : menu->menu()->actions())
                commands << command->text();
        CollectClashes("menu " + menu->text().toStdString(), commands, clashes);
    }
    CollectClashes("menu bar", menus, clashes);

    auto* prefsDialog =
        new PreferencesDialog(prefs, *window->Devices(), window->Settings(), window.get());
    QTabWidget* pages = Child<QTabWidget>(*prefsDialog, "PageControl");
    QStringList tabs;
    for (int page = 0; page < pages->count(); ++page) {
        tabs << pages->tabText(page);
        // The page's own controls and the dialog's buttons, which show with every page.
        QStringList texts = TextsUnder(pages->widget(page));
        for (const QAbstractButton* button : prefsDialog->findChildren<QAbstractButton*>())
            if (!pages->isAncestorOf(button))
                texts << button->text();
        CollectClashes("preferences page " + std::to_string(page), texts, clashes);
    }
    CollectClashes("preferences pages", tabs, clashes);

    auto* preview = new PreviewDialog(prefs, window->Settings(), {}, 0, window.get());
    CollectClashes("preview", TextsUnder(preview), clashes);
    AboutDialog about;
    CollectClashes("about", TextsUnder(&about), clashes);
    HelpWindow help;
    CollectClashes("help", TextsUnder(&help), clashes);
    window.reset();
    return clashes;
}

std::vector<std::string> Languages() {
    std::ifstream list(BRINDLE_LINGUAS);
    std::vector<std::string> languages;
    for (std::string language; list >> language;)
        languages.push_back(language);
    return languages;
}

} // namespace

TEST(Languages, MnemonicsAreUniqueInEveryWindowInEveryLanguage) {
    EXPECT_EQ(Clashes(), std::vector<std::string>{}) << "English";
    const std::vector<std::string> languages = Languages();
    ASSERT_EQ(languages.size(), 7U);
    for (const std::string& language : languages) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(QString::fromStdString("brindle_" + language),
                                    QStringLiteral(BRINDLE_TRANSLATIONS)))
            << language;
        QCoreApplication::installTranslator(&translator);
        // The windows are made in the language: the Edit menu is not called "&Edit".
        EXPECT_NE(QCoreApplication::translate("MainWindow", "&Edit"), QStringLiteral("&Edit"))
            << language;
        EXPECT_EQ(Clashes(), std::vector<std::string>{}) << language;
        QCoreApplication::removeTranslator(&translator);
    }
}
