#pragma once
// Texts the user reads, in the language of the user's locale. The Qt-free code (the engine's
// messages, brindle-join) takes them from the gettext catalogue "brindle"; the window's own texts
// go through Qt's tr(). A text without a translation stays the English one given.

#include <initializer_list>
#include <string>
#include <string_view>

// english in the user's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), or english itself.
const char* Translated(const char* english);

// Marks a text for the catalogue where it is defined; Translated() is applied where it is shown.
constexpr const char* TranslatableText(const char* english) {
    return english;
}

// pattern with %1 .. %9 replaced by the values in order (a translation may reorder them).
std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> values);

// Reads the catalogue from folder/LANG/LC_MESSAGES/brindle.mo, as UTF-8. The program must have
// set its locale (setlocale) for a language to be chosen.
void UseMessageCatalogue(const std::string& folder);

// The singular or one of the plural forms of a text about count things, in the user's language
// (which may have several plural forms).
const char* TranslatedCount(const char* singular, const char* plural, unsigned long count);
