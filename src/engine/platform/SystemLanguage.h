#pragma once
// The language the system asks programs to speak, as a lower-case language code ("zh", "en"),
// or "" when it names none (unset, "C", "POSIX"). On the desktop it is the POSIX message
// locale: the first non-empty of LC_ALL, LC_MESSAGES and LANG.
#include <string>
#include <string_view>

namespace engine {

// The language part of a locale name: "zh_CN.UTF-8" -> "zh", "en_GB@euro" -> "en",
// "C"/"POSIX"/"" -> "".
std::string LanguageOfLocale(std::string_view locale);

// The message locale's language from the three variables in their order of precedence
// (each may be null).
std::string LanguageOfEnvironment(const char* lcAll, const char* lcMessages, const char* lang);

// The running system's language (reads the environment).
std::string SystemLanguage();

}  // namespace engine
