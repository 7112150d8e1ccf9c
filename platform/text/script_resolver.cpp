/*
 * Gives each code point a definite script, so that punctuation, digits and marks join the text
 * around them. A forward pass lets neutral characters take the script before them, and a backward
 * pass fills those at the start from the first real script.
 */
#include "platform/text/script_resolver.h"

namespace tov {

namespace {

bool IsNeutral(hb_script_t script) {
  return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

}  // namespace

// Used for text without any real script: "123" under Russian resolves to Cyrillic throughout.
hb_script_t LanguageScript(TextLanguage language) {
  switch (language) {
    case TextLanguage::Arabic:
      return HB_SCRIPT_ARABIC;
    case TextLanguage::Hindi:
      return HB_SCRIPT_DEVANAGARI;
    case TextLanguage::Russian:
      return HB_SCRIPT_CYRILLIC;
    case TextLanguage::Japanese:
    case TextLanguage::SimplifiedChinese:
    case TextLanguage::TraditionalChinese:
      return HB_SCRIPT_HAN;
    case TextLanguage::Korean:
      return HB_SCRIPT_HANGUL;
    default:
      return HB_SCRIPT_LATIN;
  }
}

std::vector<hb_script_t> ResolveScripts(const char32_t* text, std::size_t length,
                                        TextLanguage language) {
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  std::vector<hb_script_t> scripts(length, HB_SCRIPT_COMMON);
  // Invalid means no real script seen yet, and marks the entries the second pass must fill.
  hb_script_t current = HB_SCRIPT_INVALID;
  for (std::size_t i = 0; i < length; ++i) {
    const hb_script_t own = hb_unicode_script(unicode, text[i]);
    if (!IsNeutral(own)) current = own;
    scripts[i] = IsNeutral(own) ? current : own;
  }
  // Neutrals before the first real script.
  hb_script_t next = HB_SCRIPT_INVALID;
  // The decrement inside the test reaches index 0 without wrapping the unsigned counter. In "12
  // abc" the first three entries become Latin here.
  for (std::size_t i = length; i-- > 0;) {
    if (scripts[i] != HB_SCRIPT_INVALID) {
      next = scripts[i];
    } else {
      scripts[i] = next != HB_SCRIPT_INVALID ? next : LanguageScript(language);
    }
  }
  return scripts;
}

}  // namespace tov
