/*
 * Reduces a POSIX locale name to its language part and picks that name from three environment
 * variables.
 */
#include "engine/platform/SystemLanguage.h"

#include <cctype>
#include <cstdlib>

namespace engine {

std::string LanguageOfLocale(std::string_view locale) {
    const size_t end = locale.find_first_of("_.@-");
    std::string language(locale.substr(0, end));
    // One character that is no letter rejects the whole name.
    for (char& c : language) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return "";
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (language == "c" || language == "posix") return "";
    return language;
}

std::string LanguageOfEnvironment(const char* lcAll, const char* lcMessages, const char* lang) {
    // The first non-empty value decides even when it names no language: LC_ALL=C with LANG=de_DE
    // gives "".
    for (const char* value : {lcAll, lcMessages, lang})
        if (value && *value) return LanguageOfLocale(value);
    return "";
}

std::string SystemLanguage() {
    return LanguageOfEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                 std::getenv("LANG"));
}

}  // namespace engine
