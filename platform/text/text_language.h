#pragma once
#include <optional>
#include <string_view>

namespace tov {

// The interface languages, plus Chinese (the device-language detection can
// store "cn") and Traditional Chinese for completeness of the CJK collection.
enum class TextLanguage {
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
  SimplifiedChinese,
  TraditionalChinese,
};

// Accepts the game's own codes ("en", "gm", "in", "ita", "jp", "kr", "cn", ...)
// and the usual BCP 47 tags ("de", "hi", "ja", "ko", "zh-Hans", "zh-Hant", ...).
// Case-insensitive; "_" and "-" are the same. Unknown codes give nothing.
std::optional<TextLanguage> LanguageFromCode(std::string_view code);

// The language a UI text's font name stands for: the vocabularies name the
// face of their script ("NotoSans", "NotoSansArabic", "NotoSansDevanagari",
// "NotoSansCJKjp", "NotoSansCJKkr", "NotoSansCJKsc", "NotoSansCJKtc"), and
// the text is laid out in that language (its first face, CJK glyph forms,
// right-to-left paragraphs). "NotoSans" and unknown names give nothing.
std::optional<TextLanguage> LanguageOfFont(std::string_view fontName);

// BCP 47 tag handed to the shaper so fonts can pick local forms.
const char* LanguageTag(TextLanguage language);

}  // namespace tov
