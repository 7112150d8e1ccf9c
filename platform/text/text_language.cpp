#include "platform/text/text_language.h"

#include <array>
#include <string>
#include <utility>

namespace tov {

namespace {

std::string Normalise(std::string_view code) {
  std::string out;
  out.reserve(code.size());
  for (char c : code) {
    if (c == '_') c = '-';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    out.push_back(c);
  }
  return out;
}

}  // namespace

std::optional<TextLanguage> LanguageFromCode(std::string_view code) {
  static const std::array<std::pair<const char*, TextLanguage>, 38> kCodes{{
      {"en", TextLanguage::English},
      {"fr", TextLanguage::French},
      {"vi", TextLanguage::Vietnamese},
      {"es", TextLanguage::Spanish},
      {"gm", TextLanguage::German},
      {"de", TextLanguage::German},
      {"in", TextLanguage::Hindi},
      {"hi", TextLanguage::Hindi},
      {"ita", TextLanguage::Italian},
      {"it", TextLanguage::Italian},
      {"jp", TextLanguage::Japanese},
      {"ja", TextLanguage::Japanese},
      {"kr", TextLanguage::Korean},
      {"ko", TextLanguage::Korean},
      {"ru", TextLanguage::Russian},
      {"tr", TextLanguage::Turkish},
      {"ar", TextLanguage::Arabic},
      {"pt", TextLanguage::Portuguese},
      {"id", TextLanguage::Indonesian},
      {"cn", TextLanguage::SimplifiedChinese},
      {"zh", TextLanguage::SimplifiedChinese},
      {"zh-hans", TextLanguage::SimplifiedChinese},
      {"zh-cn", TextLanguage::SimplifiedChinese},
      {"zh-sg", TextLanguage::SimplifiedChinese},
      {"zh-hant", TextLanguage::TraditionalChinese},
      {"zh-tw", TextLanguage::TraditionalChinese},
      {"zh-hk", TextLanguage::TraditionalChinese},
      {"tw", TextLanguage::TraditionalChinese},
      {"en-us", TextLanguage::English},
      {"en-gb", TextLanguage::English},
      {"fr-fr", TextLanguage::French},
      {"es-es", TextLanguage::Spanish},
      {"de-de", TextLanguage::German},
      {"it-it", TextLanguage::Italian},
      {"ja-jp", TextLanguage::Japanese},
      {"ko-kr", TextLanguage::Korean},
      {"pt-br", TextLanguage::Portuguese},
      {"pt-pt", TextLanguage::Portuguese},
  }};
  const std::string key = Normalise(code);
  for (const auto& [name, language] : kCodes) {
    if (key == name) return language;
  }
  return std::nullopt;
}

const char* LanguageTag(TextLanguage language) {
  switch (language) {
    case TextLanguage::English:
      return "en";
    case TextLanguage::French:
      return "fr";
    case TextLanguage::Vietnamese:
      return "vi";
    case TextLanguage::Spanish:
      return "es";
    case TextLanguage::German:
      return "de";
    case TextLanguage::Hindi:
      return "hi";
    case TextLanguage::Italian:
      return "it";
    case TextLanguage::Japanese:
      return "ja";
    case TextLanguage::Korean:
      return "ko";
    case TextLanguage::Russian:
      return "ru";
    case TextLanguage::Turkish:
      return "tr";
    case TextLanguage::Arabic:
      return "ar";
    case TextLanguage::Portuguese:
      return "pt";
    case TextLanguage::Indonesian:
      return "id";
    case TextLanguage::SimplifiedChinese:
      return "zh-Hans";
    case TextLanguage::TraditionalChinese:
      return "zh-Hant";
  }
  return "en";
}

std::optional<TextLanguage> LanguageOfFont(std::string_view fontName) {
  static const std::array<std::pair<std::string_view, TextLanguage>, 6> kFonts{{
      {"NotoSansArabic", TextLanguage::Arabic},
      {"NotoSansDevanagari", TextLanguage::Hindi},
      {"NotoSansCJKjp", TextLanguage::Japanese},
      {"NotoSansCJKkr", TextLanguage::Korean},
      {"NotoSansCJKsc", TextLanguage::SimplifiedChinese},
      {"NotoSansCJKtc", TextLanguage::TraditionalChinese},
  }};
  for (const auto& [name, language] : kFonts)
    if (fontName == name) return language;
  return std::nullopt;
}

}  // namespace tov
