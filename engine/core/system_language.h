#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tov {

// Device languages the game tells apart: the fourteen it has texts for, the
// Chinese variants its language detection knows, and everything else.
enum class SystemLanguage {
  English,
  French,
  Vietnamese,
  Spanish,
  German,
  Hindi,
  Italian,
  Japanese,
  Korean,
  Russian,
  Turkish,
  Arabic,
  Portuguese,
  Indonesian,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Unknown,
};

// "English", ..., "ChineseSimplified", "Unknown".
const char* SystemLanguageName(SystemLanguage language);
// Inverse of SystemLanguageName (exact, case-sensitive).
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);

// A POSIX locale name ("vi_VN.UTF-8", "pt_BR@euro", "zh_TW") or a language
// tag ("zh-Hant", "pt-BR"), split into lower-case language, upper-case
// territory and title-case script. "C" and "POSIX" give an empty language.
struct LocaleParts {
  std::string language;
  std::string territory;
  std::string script;
};
LocaleParts ParseLocale(std::string_view locale);

// ISO 639 code of the locale's language ("vi"); the old code "in" reads as
// Indonesian "id". Empty for "C", "POSIX", empty or malformed text.
std::string LanguageCodeOfLocale(std::string_view locale);
SystemLanguage LanguageOfLocale(std::string_view locale);

// The locale that names the language of messages, from environment values
// (null = unset): LC_ALL, then LC_MESSAGES, then LANG, the first one set and
// not empty; then, as gettext does, the first entry of the LANGUAGE list wins
// unless that locale is "C" or "POSIX" (or nothing was set).
std::string MessagesLocale(const char* lcAll, const char* lcMessages, const char* lang,
                           const char* languageList);
// The same from the process environment.
std::string MessagesLocaleFromEnvironment();

}  // namespace tov
