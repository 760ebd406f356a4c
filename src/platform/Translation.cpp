/*
 * Looks up texts in the gettext domain "brindle", for single texts and for counted ones. FillIn
 * puts values into numbered placeholders.
 */
#include "platform/Translation.h"

#include <libintl.h>

#include <vector>

namespace {
constexpr const char* Domain = "brindle";
}

const char* Translated(const char* english) {
    return dgettext(Domain, english);
}

const char* TranslatedCount(const char* singular, const char* plural, unsigned long count) {
    return dngettext(Domain, singular, plural, count);
}

std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> values) {
    const std::vector<std::string_view> list(values);
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // With only one value, "%2" gives index 1, which is not below the size of 1, so "%2" is
        // copied as it stands. FillIn("%2 of %1", {"a","b"}) gives "b of a".
        const auto index = static_cast<std::size_t>(next - '1');
        if (pattern[i] == '%' && next >= '1' && next <= '9' && index < list.size()) {
            out += list[index];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

void UseMessageCatalogue(const std::string& folder) {
    bindtextdomain(Domain, folder.c_str());
    bind_textdomain_codeset(Domain, "UTF-8");
}
