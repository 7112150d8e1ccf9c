/*
 * Checks how glyph bitmaps are packed into atlas pages, cached, marked for upload and refused.
 * Find takes a face, a glyph index and a pixel size; the first request draws the glyph and later
 * ones return the same place. LayoutText reaches the atlas through a shaper, and the pages it adds
 * to stay dirty until MarkClean. A refused request returns a glyph that is not ok and leaves a
 * message in Errors.
 */
#include "platform/text/glyph_atlas.h"

#include <gtest/gtest.h>

#include "platform/text/glyph_rasterizer.h"
#include "platform/text/text_layout.h"
#include "platform/text/text_shaper.h"

namespace tov {
namespace {

// A request kept with the place it was given, so the glyph can be drawn again later and compared
// with the page.
struct Entry {
  int face;
  std::uint32_t glyph;
  int size;
  AtlasGlyph placed;
};

// Glyphs of several faces at many sizes, so shelves of different heights fill
// several small pages.
std::vector<Entry> FillAtlas(FontLibrary& fonts, GlyphAtlas& atlas) {
  const int latin = fonts.FaceForSlot(FontSlot::Sans);
  const int cjk = fonts.FaceForSlot(FontSlot::CjkJapanese);
  std::vector<Entry> entries;
  // Sizes run 9, 26, 43 and 60, and with 11 characters each that makes 44 entries.
  for (int size = 9; size <= 60; size += 17) {
    for (char32_t c : std::u32string(U"AgjQ%Wy.日本語")) {
      // A glyph index only has meaning within its own face, so the face is settled before the
      // index is looked up.
      const int face = c < 0x80 ? latin : cjk;
      hb_codepoint_t glyph = 0;
      hb_font_get_nominal_glyph(fonts.HarfBuzzFont(face), c, &glyph);
      entries.push_back({face, glyph, size, atlas.Find(face, glyph, size)});
    }
  }
  return entries;
}

TEST(GlyphAtlasTest, PackedGlyphsNeverOverlapAndKeepTheirPixels) {
  FontLibrary fonts;
  GlyphAtlas atlas(fonts, AtlasOptions{128, 64, 1});
  const auto entries = FillAtlas(fonts, atlas);
  EXPECT_GT(atlas.PageCount(), 1);

  const int pad = atlas.Options().padding;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const AtlasGlyph& a = entries[i].placed;
    ASSERT_TRUE(a.ok);
    ASSERT_GE(a.page, 0);
    const AtlasPage& page = atlas.Page(a.page);
    EXPECT_GE(a.x, pad);
    EXPECT_GE(a.y, pad);
    EXPECT_LE(a.x + a.width + pad, page.width);
    EXPECT_LE(a.y + a.height + pad, page.height);
    for (std::size_t j = i + 1; j < entries.size(); ++j) {
      const AtlasGlyph& b = entries[j].placed;
      if (b.page != a.page) continue;
      // Two glyphs are apart when one, with its padding, ends at or before the start of the other
      // on either axis. With padding 1, a glyph at x 1 and 10 wide lets its neighbour start at x
      // 12.
      const bool apart = a.x + a.width + pad <= b.x || b.x + b.width + pad <= a.x ||
                         a.y + a.height + pad <= b.y || b.y + b.height + pad <= a.y;
      EXPECT_TRUE(apart) << "glyphs " << i << " and " << j << " overlap";
    }
  }
  // Nothing placed later wrote over an earlier glyph.
  for (const Entry& e : entries) {
    // A fresh bitmap drawn outside the atlas is the reference. Its size is asserted first, because
    // the loop below uses it to index the page.
    const GlyphBitmap bitmap = RasterizeGlyph(fonts, e.face, e.glyph, e.size);
    const AtlasPage& page = atlas.Page(e.placed.page);
    ASSERT_EQ(bitmap.width, e.placed.width);
    ASSERT_EQ(bitmap.height, e.placed.height);
    EXPECT_EQ(bitmap.bearingX, e.placed.bearingX);
    EXPECT_EQ(bitmap.bearingY, e.placed.bearingY);
    for (int y = 0; y < bitmap.height; ++y) {
      for (int x = 0; x < bitmap.width; ++x) {
        // Rows of the page are page.width apart and rows of the bitmap are bitmap.width apart, so
        // each index needs its own stride.
        ASSERT_EQ(
            page.pixels[static_cast<std::size_t>(e.placed.y + y) * page.width + e.placed.x + x],
            bitmap.pixels[static_cast<std::size_t>(y) * bitmap.width + x]);
      }
    }
    // Texture coordinates are shares of the page: x 32 on a page 128 wide gives u0 0.25. v1 is the
    // glyph's bottom edge, without padding.
    EXPECT_FLOAT_EQ(e.placed.u0 * static_cast<float>(page.width), static_cast<float>(e.placed.x));
    EXPECT_FLOAT_EQ(e.placed.v1 * static_cast<float>(page.height),
                    static_cast<float>(e.placed.y + e.placed.height));
  }
}

TEST(GlyphAtlasTest, CachedGlyphsAreReusedNotRedrawn) {
  FontLibrary fonts;
  GlyphAtlas atlas(fonts);
  const auto first = FillAtlas(fonts, atlas);
  const int drawn = atlas.RasterizedCount();
  EXPECT_EQ(static_cast<std::size_t>(drawn), atlas.CachedCount());
  const auto second = FillAtlas(fonts, atlas);
  EXPECT_EQ(atlas.RasterizedCount(), drawn);
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].placed.page, second[i].placed.page);
    EXPECT_EQ(first[i].placed.x, second[i].placed.x);
    EXPECT_EQ(first[i].placed.y, second[i].placed.y);
  }
}

TEST(GlyphAtlasTest, DirtyFlagMarksNewGlyphsUntilUploaded) {
  FontLibrary fonts;
  TextShaper shaper(fonts);
  GlyphAtlas atlas(fonts);
  TextStyle style;
  LayoutText("Play now", style, shaper, atlas);
  ASSERT_EQ(atlas.PageCount(), 1);
  const AtlasPage& page = atlas.Page(0);
  EXPECT_TRUE(page.dirty);
  // An empty rectangle on a dirty page would leave the upload with nothing to copy.
  EXPECT_LT(page.dirtyX0, page.dirtyX1);
  EXPECT_LT(page.dirtyY0, page.dirtyY1);
  atlas.MarkClean(0);
  const int drawn = atlas.RasterizedCount();
  LayoutText("Play now", style, shaper, atlas);
  EXPECT_FALSE(atlas.Page(0).dirty);
  EXPECT_EQ(atlas.RasterizedCount(), drawn);
  // Only "!" is new, so one more glyph is drawn, and that alone makes the page dirty again.
  LayoutText("Play now!", style, shaper, atlas);
  EXPECT_TRUE(atlas.Page(0).dirty);
  EXPECT_EQ(atlas.RasterizedCount(), drawn + 1);
}

TEST(GlyphAtlasTest, FullAtlasReportsInsteadOfOverwriting) {
  FontLibrary fonts;
  GlyphAtlas atlas(fonts, AtlasOptions{64, 1, 1});
  const int face = fonts.FaceForSlot(FontSlot::Sans);
  int failed = 0;
  // Thirty glyphs at size 40 are more than this single small page can hold. The ones that do not
  // fit must fail without opening a second page.
  for (std::uint32_t glyph = 30; glyph < 60; ++glyph) {
    if (!atlas.Find(face, glyph, 40).ok) ++failed;
  }
  EXPECT_GT(failed, 0);
  EXPECT_EQ(atlas.PageCount(), 1);
  ASSERT_FALSE(atlas.Errors().empty());
  EXPECT_NE(atlas.Errors().back().find("full"), std::string::npos);
  atlas.Clear();
  // Clearing raises the generation, which tells holders of earlier places that those no longer
  // count. The room is free again, so a glyph can be placed once more.
  EXPECT_EQ(atlas.Generation(), 1);
  EXPECT_EQ(atlas.PageCount(), 0);
  EXPECT_TRUE(atlas.Find(face, 40, 40).ok);
}

TEST(GlyphAtlasTest, BadRequestsGiveMessages) {
  FontLibrary fonts;
  GlyphAtlas atlas(fonts, AtlasOptions{16, 1, 1});
  const int face = fonts.FaceForSlot(FontSlot::Sans);
  // Entries in a braced list are evaluated from left to right, so the messages arrive in table
  // order, and the loop below can match them by index.
  const std::pair<AtlasGlyph, const char*> cases[] = {
      {atlas.Find(face, 40, 200), "larger than an atlas page"},
      {atlas.Find(face, 9999999, 20), "does not exist"},
      {atlas.Find(kNoFace, 40, 20), "not open"},
  };
  ASSERT_EQ(atlas.Errors().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(cases[i].first.ok);
    EXPECT_NE(atlas.Errors()[i].find(cases[i].second), std::string::npos) << atlas.Errors()[i];
  }
}

}  // namespace
}  // namespace tov
