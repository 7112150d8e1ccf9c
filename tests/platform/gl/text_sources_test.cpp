/*
 * Lays out short strings with the two text sources and checks the quads they put into a TextBlock:
 * how many, of which kind, where, and from which atlas page. BoxTextSource needs no fonts and is
 * tested on its own. The TextSystemSource tests get a fresh text system from the fixture, so
 * counts of rasterized glyphs and page versions depend only on the layouts made earlier in the
 * same test.
 */
#include <gtest/gtest.h>

#include "platform/gl/box_text_source.h"
#include "platform/gl/text_system_source.h"

namespace tov {
namespace {

using gl::GlyphKind;
using gl::TextBlock;

TEST(BoxTextSource, DrawsABoxPerVisibleCharacterAligned) {
  gl::BoxTextSource boxes;
  TextBlock left, right;
  boxes.Layout("ab c\nxyz1", 20.0f, 0.0f, render::TextAlign::Left, left);
  boxes.Layout("ab c\nxyz1", 20.0f, 0.0f, render::TextAlign::Right, right);
  // The string has nine characters, but the space and the line break get no box, which leaves
  // seven.
  ASSERT_EQ(left.glyphs.size(), 7u);
  for (const auto& g : left.glyphs) EXPECT_EQ(g.kind, GlyphKind::Solid);
  EXPECT_FLOAT_EQ(left.size.y, 2 * 20.0f * 1.2f);
  // The shorter first line moves right; the widest line stays put.
  EXPECT_GT(right.glyphs[0].min.x, left.glyphs[0].min.x);
  // Glyph 3 is the x that opens the second line, because a, b and c take indices 0 to 2.
  EXPECT_FLOAT_EQ(right.glyphs[3].min.x, left.glyphs[3].min.x);
}

TEST(BoxTextSource, WrapsAtTheGivenWidth) {
  gl::BoxTextSource boxes;
  TextBlock block;
  // Ten 6-pixel characters, five to a 31-pixel line.
  boxes.Layout("aaaaaaaaaa", 10.0f, 31.0f, render::TextAlign::Left, block);
  EXPECT_LE(block.size.x, 31.0f);
  // Five characters take 30 pixels and a sixth would need 36, so the text makes two lines of 10 *
  // 1.2 = 12 pixels each.
  EXPECT_FLOAT_EQ(block.size.y, 2 * 12.0f);
}

class TextSystemSourceTest : public ::testing::Test {
 protected:
  // Must stay declared before source_, which is built from a reference to it; members are
  // constructed in order of declaration and destroyed in reverse.
  TextSystem text_;
  gl::TextSystemSource source_{text_};
};

TEST_F(TextSystemSourceTest, LaysOutGlyphsFromAtlasPages) {
  TextBlock block;
  source_.Layout("+10", 64.0f, 0.0f, render::TextAlign::Center, block);
  ASSERT_EQ(block.glyphs.size(), 3u) << source_.LastError();
  for (const auto& g : block.glyphs) {
    EXPECT_EQ(g.kind, GlyphKind::Glyph);
    EXPECT_GE(g.page, 0);
    EXPECT_LT(g.uvMin.x, g.uvMax.x);
    EXPECT_GT(g.max.x - g.min.x, 5.0f);
  }
  EXPECT_GT(block.size.x, 60.0f);
  EXPECT_GT(source_.PageCount(), 0);
}

TEST_F(TextSystemSourceTest, RepeatedLayoutsComeFromTheCache) {
  TextBlock a, b;
  source_.Layout("LEVEL 12", 30.0f, 0.0f, render::TextAlign::Left, a);
  const int rasterized = text_.Atlas().RasterizedCount();
  source_.Layout("LEVEL 12", 30.0f, 0.0f, render::TextAlign::Left, b);
  EXPECT_EQ(text_.Atlas().RasterizedCount(), rasterized);
  ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
  for (size_t i = 0; i < a.glyphs.size(); ++i) EXPECT_EQ(a.glyphs[i].min, b.glyphs[i].min);
  // A different size is a different layout.
  source_.Layout("LEVEL 12", 31.0f, 0.0f, render::TextAlign::Left, b);
  EXPECT_GT(text_.Atlas().RasterizedCount(), rasterized);
}

TEST_F(TextSystemSourceTest, PageVersionsMoveOnOnlyWhenGlyphsAreAdded) {
  TextBlock block;
  source_.Layout("AB", 40.0f, 0.0f, render::TextAlign::Left, block);
  const gl::AtlasPage first = source_.Page(0);
  EXPECT_GT(first.dirtyY1, first.dirtyY0);
  EXPECT_EQ(source_.Page(0).version, first.version);  // nothing new
  source_.Layout("AB", 40.0f, 0.0f, render::TextAlign::Left, block);
  EXPECT_EQ(source_.Page(0).version, first.version);
  source_.Layout("CD", 40.0f, 0.0f, render::TextAlign::Left, block);
  // C and D arrive in one layout before the page is read again, so together they move the version
  // by one step, not two.
  EXPECT_EQ(source_.Page(0).version, first.version + 1);
  // A cleared atlas forces whole-page uploads: the version skips ahead.
  text_.Atlas().Clear();
  source_.Layout("CD", 40.0f, 0.0f, render::TextAlign::Left, block);
  // The version stood at first + 1, and an ordinary addition would make it first + 2. Reaching
  // first + 3 shows that at least one number was skipped.
  EXPECT_GE(source_.Page(0).version, first.version + 3);
}

TEST_F(TextSystemSourceTest, ColourTagsTintAndSpriteTagsMakeSpriteQuads) {
  TextBlock block;
  source_.Layout("a<color=#FF0000>b</color><sprite=3>", 40.0f, 0.0f, render::TextAlign::Left,
                 block);
  // The tags themselves produce no glyphs: the three quads are a, b and the sprite.
  ASSERT_EQ(block.glyphs.size(), 3u);
  EXPECT_EQ(block.glyphs[0].tint, glm::vec4(1.0f));
  EXPECT_EQ(block.glyphs[1].tint, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(block.glyphs[2].kind, GlyphKind::Sprite);
  EXPECT_EQ(block.glyphs[2].sprite, 3);
}

TEST_F(TextSystemSourceTest, OutOfRangePagesAreEmpty) {
  EXPECT_EQ(source_.Page(-1).pixels, nullptr);
  EXPECT_EQ(source_.Page(50).pixels, nullptr);
}

}  // namespace
}  // namespace tov
