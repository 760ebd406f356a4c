/*
 * Sets up the program's texts for the user's locale. It first points the message catalogue at the
 * locale folder found from the program's directory. Then, unless LC_MESSAGES is C or POSIX, it
 * installs Qt's base translation and the program's own translation from its translations folder.
 */
#include "gui/Languages.h"

#include "platform/Translation.h"
#include "support/HelpMap.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>
#include <cstring>
#include <string>

namespace {

void Install(QCoreApplication& app, const QString& name, const QString& folder) {
    auto* translator = new QTranslator(&app);
    // A translator that finds no file for the system locale in folder is deleted rather than
    // installed, so only loaded translations are added.
    if (translator->load(QLocale::system(), name, QStringLiteral("_"), folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void UseUserLanguage(QCoreApplication& app) {
    const std::string programDir = QCoreApplication::applicationDirPath().toStdString();
    // Set before the C-locale check, so the catalogue is in place whatever the locale.
    UseMessageCatalogue(LocateDataFolder(programDir, "locale"));
    // As gettext does: the C locale means English, whatever LANGUAGE says.
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (!messages || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)
        return;
    Install(app, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    Install(app, QStringLiteral("brindle"),
            QString::fromStdString(LocateDataFolder(programDir, "translations")));
}
