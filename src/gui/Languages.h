#pragma once
// The program in the user's language.

class QCoreApplication;

// Installs, for the language of the user's locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), Qt's
// own translation (its dialogs and buttons), the window's and the engine's message catalogue,
// each found beside the program (build tree) or in its data folder (installed). Under the C or
// POSIX locale, or without a translation, the texts stay English.
void UseUserLanguage(QCoreApplication& app);
