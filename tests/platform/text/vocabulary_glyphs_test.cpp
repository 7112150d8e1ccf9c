// Every text of every shipped vocabulary can be drawn in its language's
// fonts: no character falls back to a box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/scene/resources.h"
#include "platform/text/text_language.h"
#include "platform/text/text_system.h"

namespace tov {
namespace {

namespace fs = std::filesystem;

TEST(VocabularyGlyphs, EveryTextOfEveryLanguageHasItsGlyphs) {
  const fs::path folder = Resources::ContentRoot() / "vocabularies";
  int files = 0;
  // Shared by all vocabularies, so they run through one set of fonts and one atlas.
  TextSystem text;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    const std::string code = entry.path().stem().string();
    SCOPED_TRACE(code);
    std::ifstream in(entry.path());
    // Parsing without exceptions yields a discarded value for bad JSON. That is not an object, so
    // the next line stops the test.
    const nlohmann::json vocabulary = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(vocabulary.is_object());
    const std::string font = vocabulary.value("font", "");
    ASSERT_FALSE(font.empty());
    // The font names the language for the non-Latin scripts.
    const std::optional<TextLanguage> byCode = LanguageFromCode(code);
    ASSERT_TRUE(byCode);
    // Empty for a font such as NotoSans that does not name one language; then the file name alone
    // decides.
    const std::optional<TextLanguage> byFont = LanguageOfFont(font);
    if (byFont) {
      EXPECT_EQ(*byFont, *byCode) << font;
    }
    TextStyle style;
    style.pixelSize = 24;
    style.maxWidth = 600;
    style.language = *byCode;
    for (const auto& [key, value] : vocabulary["texts"].items()) {
      // An entry is either a plain string or an object that holds the string under "text". An
      // object without that key counts as an empty text.
      const std::string s = value.is_string() ? value.get<std::string>() : value.value("text", "");
      const TextLayout layout = text.LayoutText(s, style);
      EXPECT_TRUE(layout.error.empty()) << key << ": " << layout.error;
      for (const TextQuad& quad : layout.quads)
        EXPECT_NE(quad.kind, QuadKind::Box) << key << " at byte " << quad.cluster;
    }
  }
  // Also catches an empty folder, for which the loop would check nothing. Adding or removing a
  // vocabulary means changing this number.
  EXPECT_EQ(files, 15);
}

// The match is case-sensitive: the lower-case spelling of a known font gives no language.
TEST(VocabularyGlyphs, FontNamesOfTheVocabulariesNameTheirLanguage) {
  const std::pair<const char*, std::optional<TextLanguage>> cases[] = {
      {"NotoSansArabic", TextLanguage::Arabic},
      {"NotoSansDevanagari", TextLanguage::Hindi},
      {"NotoSansCJKjp", TextLanguage::Japanese},
      {"NotoSansCJKkr", TextLanguage::Korean},
      {"NotoSansCJKsc", TextLanguage::SimplifiedChinese},
      {"NotoSansCJKtc", TextLanguage::TraditionalChinese},
      {"NotoSans", std::nullopt},
      {"", std::nullopt},
      {"notosansarabic", std::nullopt},
  };
  for (const auto& [font, language] : cases) EXPECT_EQ(LanguageOfFont(font), language) << font;
}

}  // namespace
}  // namespace tov
