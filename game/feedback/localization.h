#pragma once
#include <map>
#include <string>
#include <string_view>

namespace tov {

// Text lookup by localization key ("/Common/LevelText") in the current
// language. Leading and trailing "/" of a key are ignored; a key without an
// entry answers the caller's default text; "|" in an entry is a line break.
// The vocabularies, fonts and language switching come with the language
// feature; until a vocabulary is set every lookup answers its default.
class Localization {
 public:
  static std::string Get(std::string_view key, std::string_view defaultText = {});
  // Replaces the current language's entries (key without surrounding "/").
  static void SetEntries(std::map<std::string, std::string, std::less<>> entries);
  // The current language's default font name (empty: the font library's
  // default, as for a Text without a font).
  static const std::string& DefaultFont() { return Font(); }
  static void SetDefaultFont(std::string font) { Font() = std::move(font); }

 private:
  static std::map<std::string, std::string, std::less<>>& Entries();
  static std::string& Font() {
    static std::string font;
    return font;
  }
};

}  // namespace tov
