/*
 * Lays out strings with TextSystem::LayoutText and checks the quads, lines, size and error text
 * that come back. A quad's cluster is a byte offset into the source string, markup included, which
 * ties it back to the character or tag it came from. Most checks relate edges to one another or
 * allow a small tolerance, because exact positions depend on the font metrics. The cases run from
 * two plain letters through tags, missing fonts and bad sizes to random broken input.
 */
#include "platform/text/text_layout.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/text/text_system.h"

namespace tov {
namespace {

TEST(TextLayoutTest, GlyphQuadsPointIntoTheAtlas) {
  TextSystem text;
  TextStyle style;
  style.pixelSize = 24;
  style.color = TextColor{10, 20, 30, 255};
  const TextLayout layout = text.LayoutText("Hi", style);
  EXPECT_TRUE(layout.error.empty()) << layout.error;
  // An assertion rather than an expectation, since the code below indexes quads 0 and 1.
  ASSERT_EQ(layout.quads.size(), 2u);
  EXPECT_LT(layout.quads[0].x1, layout.quads[1].x1);
  for (const TextQuad& quad : layout.quads) {
    EXPECT_EQ(quad.kind, QuadKind::Glyph);
    EXPECT_EQ(quad.color, style.color);
    // Stops the test before a negative page number reaches the atlas lookup on the next line.
    ASSERT_GE(quad.page, 0);
    // u and v are fractions of the page, so multiplying by the page size gives texels: on a page
    // 512 wide, a quad 16 pixels wide must span 16/512 = 0.03125 in u.
    const AtlasPage& page = text.Atlas().Page(quad.page);
    // The quad is as large as its atlas rectangle: one texel per pixel.
    EXPECT_NEAR((quad.u1 - quad.u0) * static_cast<float>(page.width), quad.x1 - quad.x0, 1e-3f);
    EXPECT_NEAR((quad.v1 - quad.v0) * static_cast<float>(page.height), quad.y1 - quad.y0, 1e-3f);
    // Ink sits inside the line box.
    EXPECT_GE(quad.y0, 0.0f);
    EXPECT_LE(quad.y1, layout.height);
  }
  EXPECT_EQ(layout.quads[0].cluster, 0u);
  EXPECT_EQ(layout.quads[1].cluster, 1u);
}

TEST(TextLayoutTest, SpriteTagLeavesASlotOfTheLineHeight) {
  TextSystem text;
  TextStyle style;
  style.pixelSize = 30;
  const TextLayout layout = text.LayoutText("+25<sprite=3>", style);
  // Three glyphs for '+', '2' and '5' at bytes 0 to 2, then the sprite, whose cluster is 3, the
  // byte where its tag opens.
  ASSERT_EQ(layout.quads.size(), 4u);
  const TextQuad& sprite = layout.quads.back();
  EXPECT_EQ(sprite.kind, QuadKind::Sprite);
  EXPECT_EQ(sprite.spriteIndex, 3);
  EXPECT_EQ(sprite.cluster, 3u);
  const FontFaceInfo& info = text.Fonts().Info(text.Fonts().PrimaryFace(TextLanguage::English));
  // The face metrics are fractions of the pixel size, so multiplying by 30 gives pixels. The slot
  // is a square with this edge.
  const float expected = (info.ascender + info.descender) * 30.0f;
  EXPECT_NEAR(sprite.y1 - sprite.y0, expected, 1.0f);
  EXPECT_NEAR(sprite.x1 - sprite.x0, expected, 1.0f);
  EXPECT_GE(sprite.x0, layout.quads[2].x1 - 1.0f);
  // The sprite is the last thing on the line, so its right edge has to meet the end of the line.
  EXPECT_NEAR(sprite.x1, layout.lines[0].x + layout.lines[0].width, 1.0f);
}

TEST(TextLayoutTest, ColorAndSizeTagsReachTheQuads) {
  TextSystem text;
  TextStyle style;
  style.pixelSize = 20;
  // The same letter three times, so that differences in height come from the tags and not from the
  // glyph. 200% is relative to the style's 20 pixels and gives 40.
  const TextLayout layout = text.LayoutText("H<color=#FF0000>H</color><size=200%>H</size>", style);
  ASSERT_EQ(layout.quads.size(), 3u);
  EXPECT_EQ(layout.quads[0].color, (TextColor{255, 255, 255, 255}));
  EXPECT_EQ(layout.quads[1].color, (TextColor{255, 0, 0, 255}));
  const float small = layout.quads[0].y1 - layout.quads[0].y0;
  const float big = layout.quads[2].y1 - layout.quads[2].y0;
  EXPECT_NEAR(big, 2.0f * small, 2.0f);
  // Same baseline: the bottoms of the letters line up.
  EXPECT_NEAR(layout.quads[0].y1, layout.quads[2].y1, 1.0f);
  // Clusters count the bytes of the tags too: 1 + 15 + 1 + 8 + 11 = 36 bytes come before the last
  // H.
  EXPECT_EQ(layout.quads[2].cluster, std::string("H<color=#FF0000>H</color><size=200%>").size());
}

TEST(TextLayoutTest, UnknownTagsAndPlainModeShowTheTagText) {
  TextSystem text;
  TextStyle style;
  // Shown as plain text, the string has 3 + 1 + 4 = 8 characters and no space, hence 8 quads. In
  // the plain mode below, even a known tag is text: 8 + 1 = 9.
  EXPECT_EQ(text.LayoutText("<b>x</b>", style).quads.size(), 8u);
  style.richText = false;
  EXPECT_EQ(text.LayoutText("<size=9>x", style).quads.size(), 9u);
}

TEST(TextLayoutTest, MissingFontsDrawBoxesAndSayWhy) {
  FontConfig config = FontConfig::Default();
  // The directory list and the root are both overridden, so that fonts installed on the machine
  // cannot satisfy the search.
  config.searchDirs = {"/tmp/tovarin-no-fonts-here"};
  config.searchRoot.clear();
  TextSystem text(config);
  TextStyle style;
  const TextLayout layout = text.LayoutText("Hi you", style);
  int boxes = 0;
  for (const TextQuad& quad : layout.quads) {
    EXPECT_EQ(quad.kind, QuadKind::Box);
    EXPECT_LT(quad.x0, quad.x1);
    EXPECT_LT(quad.y0, quad.y1);
    ++boxes;
  }
  EXPECT_EQ(boxes, 5);  // the space is a gap, not a box
  // The message has to give the effect (boxes are drawn) as well as the cause (fonts not found).
  EXPECT_NE(layout.error.find("boxes"), std::string::npos) << layout.error;
  EXPECT_NE(layout.error.find("not found"), std::string::npos) << layout.error;
  EXPECT_GT(layout.height, 0.0f);
}

TEST(TextLayoutTest, ImpossibleSizeGivesMessage) {
  TextSystem text;
  // Zero, a negative size and the first size above the limit. The message must quote the rejected
  // number, so it is searched for the digits.
  for (int size : {0, -5, kMaxPixelSize + 1}) {
    TextStyle style;
    style.pixelSize = size;
    const TextLayout layout = text.LayoutText("x", style);
    EXPECT_TRUE(layout.quads.empty());
    EXPECT_NE(layout.error.find(std::to_string(size)), std::string::npos) << layout.error;
  }
}

TEST(TextLayoutTest, CenteredWrappedLabelStaysInsideItsBox) {
  TextSystem text;
  TextStyle style;
  style.pixelSize = 28;
  style.maxWidth = 220;
  style.alignment = TextAlignment::Center;
  const TextLayout layout = text.LayoutText("New levels are unlocked every week", style);
  ASSERT_GE(layout.lines.size(), 2u);
  // The layout reports the width of the box, not of its widest line, so 220 can be compared
  // exactly.
  EXPECT_EQ(layout.width, 220.0f);
  for (const TextQuad& quad : layout.quads) {
    // One pixel of slack on both sides, for ink that reaches slightly past a glyph's advance.
    EXPECT_GE(quad.x0, -1.0f);
    EXPECT_LE(quad.x1, 221.0f);
  }
  float previousBaseline = -1;
  for (const auto& line : layout.lines) {
    EXPECT_GT(line.baseline, previousBaseline);
    previousBaseline = line.baseline;
  }
}

TEST(TextLayoutTest, MixedAndBrokenInputKeepsLayoutConsistent) {
  // Fragments of every kind the game's texts hold, plus broken ones.
  const char* fragments[] = {"Level ",
                             "12",
                             " ",
                             "مرحبا",
                             "बाल",
                             "क्षत्रिय",
                             "日本語。",
                             "한국어",
                             "Tiếng ",
                             "e\u0302\u0301",
                             "<size=40>",
                             "</size>",
                             "<size=50%>",
                             "<color=#ff0000>",
                             "</color>",
                             "<sprite=2>",
                             "<size=",
                             ">",
                             "<",
                             "\n",
                             "\r\n",
                             "\t",
                             "\xff",
                             "\xe0\x80",
                             "\xef\xbf\xbc",
                             "-",
                             "\u200d",
                             "\u0301"};
  // A fixed seed with plain modulo draws repeats the same 300 strings on each run; the standard
  // distributions may differ between libraries.
  std::mt19937 random(1234);
  // One system serves all rounds, so later strings also run against whatever the earlier ones left
  // in it.
  TextSystem text;
  for (int round = 0; round < 300; ++round) {
    std::string source;
    // Between 0 and 23 fragments, so the empty string is among the possible inputs.
    const int count = static_cast<int>(random() % 24);
    for (int i = 0; i < count; ++i) source += fragments[random() % std::size(fragments)];
    TextStyle style;
    style.pixelSize = 8 + static_cast<int>(random() % 40);
    style.maxWidth = static_cast<float>(random() % 5) * 40.0f;
    // The modulus here and for the language has to follow the enum: without raising it, a newly
    // added value would not be drawn.
    style.alignment = static_cast<TextAlignment>(random() % 3);
    style.language = static_cast<TextLanguage>(random() % 16);
    const TextLayout layout = text.LayoutText(source, style);
    SCOPED_TRACE(source);
    for (const TextQuad& quad : layout.quads) {
      // Strictly less, so an empty source must give no quads at all. Line ends below are one past
      // the last byte and may equal the size.
      ASSERT_LT(quad.cluster, source.size());
      ASSERT_LE(quad.x0, quad.x1);
      ASSERT_LE(quad.y0, quad.y1);
    }
    // Lines must stack without gaps or overlap: each top is the sum of the heights before it, and
    // the final sum is the layout height.
    float top = 0;
    for (const auto& line : layout.lines) {
      ASSERT_LE(line.sourceBegin, line.sourceEnd);
      ASSERT_LE(line.sourceEnd, source.size());
      ASSERT_NEAR(line.top, top, 0.01f);
      top += line.height;
    }
    ASSERT_NEAR(layout.height, top, 0.01f);
  }
}

}  // namespace
}  // namespace tov
