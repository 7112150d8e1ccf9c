// A UI text's font name picks the language it is laid out in.
#include <gtest/gtest.h>

#include "platform/gl/text_system_source.h"

namespace tov {
namespace {

using gl::TextBlock;

glm::vec2 FirstGlyphUv(const TextBlock& block) {
  return block.glyphs.empty() ? glm::vec2(-1.0f) : block.glyphs[0].uvMin;
}

TEST(TextFontChoice, TheFontNameSelectsTheLanguagesGlyphFormsEvenFromTheCache) {
  TextSystem text;
  gl::TextSystemSource source(text);
  // 直 has a Japanese and a Chinese shape in the CJK collection.
  TextBlock japanese, chinese, again, plain;
  source.UseFont("NotoSansCJKjp");
  source.Layout("直", 40.0f, 0.0f, render::TextAlign::Left, japanese);
  source.UseFont("NotoSansCJKsc");
  source.Layout("直", 40.0f, 0.0f, render::TextAlign::Left, chinese);
  source.UseFont("NotoSansCJKjp");
  source.Layout("直", 40.0f, 0.0f, render::TextAlign::Left, again);
  ASSERT_EQ(japanese.glyphs.size(), 1u) << source.LastError();
  ASSERT_EQ(chinese.glyphs.size(), 1u) << source.LastError();
  EXPECT_NE(FirstGlyphUv(japanese), FirstGlyphUv(chinese));
  EXPECT_EQ(FirstGlyphUv(again), FirstGlyphUv(japanese));

  // A text without a font of its language takes the source's language.
  source.SetLanguage(TextLanguage::SimplifiedChinese);
  source.UseFont("NotoSans");
  source.Layout("直", 40.0f, 0.0f, render::TextAlign::Left, plain);
  EXPECT_EQ(FirstGlyphUv(plain), FirstGlyphUv(chinese));
}

TEST(TextFontChoice, AnArabicFontMakesANeutralParagraphRunRightToLeft) {
  TextSystem text;
  gl::TextSystemSource source(text);
  // "1 - 2" has no strong letter: its direction is the language's.
  const auto layout = [&](const char* font, const char* s) {
    TextBlock block;
    source.UseFont(font);
    source.Layout(s, 40.0f, 0.0f, render::TextAlign::Left, block);
    return block;
  };
  const TextBlock latin = layout("NotoSans", "1 - 2"), latinOne = layout("NotoSans", "1");
  const TextBlock arabic = layout("NotoSansArabic", "1 - 2");
  const TextBlock arabicOne = layout("NotoSansArabic", "1");
  ASSERT_EQ(latin.glyphs.size(), 3u) << source.LastError();
  ASSERT_EQ(arabic.glyphs.size(), 3u) << source.LastError();
  const auto byX = [](const TextBlock& block, bool rightmost) {
    const gl::GlyphQuad* pick = &block.glyphs[0];
    for (const auto& g : block.glyphs)
      if (rightmost ? g.min.x > pick->min.x : g.min.x < pick->min.x) pick = &g;
    return pick->uvMin;
  };
  // The "1" is the leftmost glyph in English and the rightmost in Arabic.
  EXPECT_EQ(byX(latin, false), FirstGlyphUv(latinOne));
  EXPECT_EQ(byX(arabic, true), FirstGlyphUv(arabicOne));
  EXPECT_NE(byX(arabic, false), FirstGlyphUv(arabicOne));
}

}  // namespace
}  // namespace tov
