/*
 * Works out the user's language from POSIX locale names or language tags. MessagesLocale picks one
 * locale string out of the environment values, ParseLocale splits such a string into language,
 * script and territory, and LanguageOfLocale maps those parts to the enum. Malformed or unlisted
 * input ends as empty parts or Unknown; nothing here reports an error.
 */
#include "engine/core/system_language.h"

#include <cstdlib>
#include <iterator>

namespace tov {
namespace {

constexpr const char* kNames[] = {"English",
                                  "French",
                                  "Vietnamese",
                                  "Spanish",
                                  "German",
                                  "Hindi",
                                  "Italian",
                                  "Japanese",
                                  "Korean",
                                  "Russian",
                                  "Turkish",
                                  "Arabic",
                                  "Portuguese",
                                  "Indonesian",
                                  "Chinese",
                                  "ChineseSimplified",
                                  "ChineseTraditional",
                                  "Unknown"};
// The enum value is used as an index into kNames, so both lists must keep the same order. This
// catches a missing or extra name, but not two swapped ones.
static_assert(std::size(kNames) == static_cast<size_t>(SystemLanguage::Unknown) + 1);

struct CodeLanguage {
  const char* code;
  SystemLanguage language;
};

constexpr CodeLanguage kByCode[] = {
    {"en", SystemLanguage::English},    {"fr", SystemLanguage::French},
    {"vi", SystemLanguage::Vietnamese}, {"es", SystemLanguage::Spanish},
    {"de", SystemLanguage::German},     {"hi", SystemLanguage::Hindi},
    {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},     {"ru", SystemLanguage::Russian},
    {"tr", SystemLanguage::Turkish},    {"ar", SystemLanguage::Arabic},
    {"pt", SystemLanguage::Portuguese}, {"id", SystemLanguage::Indonesian},
};

bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool AllAlpha(std::string_view s) {
  for (char c : s) {
    if (!IsAlpha(c)) return false;
  }
  // An empty piece, as between the two separators of "en__US", does not count as alphabetic.
  return !s.empty();
}

bool AllAlnum(std::string_view s) {
  for (char c : s) {
    if (!IsAlpha(c) && !(c >= '0' && c <= '9')) return false;
  }
  return !s.empty();
}

bool Set(const char* value) {
  return value && *value;
}

}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
  // A value outside the enum, negative ones included, becomes an index past the table and reads as
  // "Unknown".
  auto index = static_cast<size_t>(language);
  return index < std::size(kNames) ? kNames[index] : "Unknown";
}

std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kNames); ++i) {
    if (name == kNames[i]) return static_cast<SystemLanguage>(i);
  }
  return std::nullopt;
}

LocaleParts ParseLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; tags use '-' between parts.
  std::string_view rest = locale.substr(0, locale.find_first_of(".@"));
  LocaleParts parts;
  size_t cut = rest.find_first_of("_-");
  std::string_view language = rest.substr(0, cut);
  // This is where "C" (one letter) and "POSIX" (five) drop out with every part empty.
  if (language.size() < 2 || language.size() > 3 || !AllAlpha(language)) return parts;
  for (char c : language) parts.language += Lower(c);
  // Each round takes one piece after a separator. "zh-Hant-TW" gives language "zh", then script
  // "Hant", then territory "TW".
  while (cut != std::string_view::npos) {
    rest = rest.substr(cut + 1);
    cut = rest.find_first_of("_-");
    std::string_view piece = rest.substr(0, cut);
    // Four letters are a script only while no script or territory has been read; a later one is
    // ignored.
    if (piece.size() == 4 && AllAlpha(piece) && parts.script.empty() && parts.territory.empty()) {
      parts.script = Upper(piece[0]);
      for (char c : piece.substr(1)) parts.script += Lower(c);
    } else if ((piece.size() == 2 && AllAlpha(piece)) || (piece.size() == 3 && AllAlnum(piece))) {
      if (parts.territory.empty()) {
        for (char c : piece) parts.territory += Upper(c);
      }
    }
  }
  return parts;
}

std::string LanguageCodeOfLocale(std::string_view locale) {
  std::string code = ParseLocale(locale).language;
  return code == "in" ? "id" : code;
}

SystemLanguage LanguageOfLocale(std::string_view locale) {
  LocaleParts parts = ParseLocale(locale);
  if (parts.language == "in") parts.language = "id";
  if (parts.language == "zh") {
    // The script is tested before the territory, so "zh-Hans-HK" is Simplified although HK alone
    // means Traditional. With neither part known, the result is plain Chinese.
    if (parts.script == "Hans") return SystemLanguage::ChineseSimplified;
    if (parts.script == "Hant") return SystemLanguage::ChineseTraditional;
    const std::string& t = parts.territory;
    if (t == "CN" || t == "SG") return SystemLanguage::ChineseSimplified;
    if (t == "TW" || t == "HK" || t == "MO") return SystemLanguage::ChineseTraditional;
    return SystemLanguage::Chinese;
  }
  for (const auto& entry : kByCode) {
    // The table holds two-letter codes only, so a three-letter language such as "fil" falls
    // through to Unknown.
    if (parts.language == entry.code) return entry.language;
  }
  return SystemLanguage::Unknown;
}

std::string MessagesLocale(const char* lcAll, const char* lcMessages, const char* lang,
                           const char* languageList) {
  std::string locale;
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (Set(value)) {
      locale = value;
      break;
    }
  }
  std::string_view base = std::string_view(locale).substr(0, locale.find_first_of(".@"));
  // The codeset is already cut off, so "C.UTF-8" is neutral too and the language list is ignored.
  bool neutral = base.empty() || base == "C" || base == "POSIX";
  if (!neutral && Set(languageList)) {
    std::string_view list = languageList;
    while (!list.empty()) {
      size_t colon = list.find(':');
      std::string_view first = list.substr(0, colon);
      // Empty entries are skipped: with LANG "en_US.UTF-8" and the list ":vi:en" the result is
      // "vi". A list of nothing but colons leaves the locale chosen above.
      if (!first.empty()) return std::string(first);
      if (colon == std::string_view::npos) break;
      list = list.substr(colon + 1);
    }
  }
  // May be empty when nothing was set, and still carries any codeset or modifier, which
  // ParseLocale strips.
  return locale;
}

std::string MessagesLocaleFromEnvironment() {
  return MessagesLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"),
                        std::getenv("LANGUAGE"));
}

}  // namespace tov
