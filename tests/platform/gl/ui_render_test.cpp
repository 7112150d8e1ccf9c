/*
 * Draws UI lists over a plain frame into a 200-pixel square image and probes the pixels, with y
 * counted from the top. A test fills a UiList, adjusts the items through the references that Panel
 * and Image return, and passes the list to RenderUi. Single probes use PixelColor or Lit, while
 * the text tests gather their ink with Find because exact glyph shapes are not fixed. Sprites go
 * into the renderer that the tests share, so they must be uploaded before the list that names them
 * is drawn.
 */
#include <gtest/gtest.h>

#include "tests/platform/gl/gl_test_context.h"

namespace tov {
namespace {

using render::FillMethod;
using render::Rect;
using testing::GlTestContext;
using testing::PixelColor;
using testing::PlainFrame;

constexpr int kSize = 200;

render::Image RenderUi(const render::UiList& ui) {
  render::RenderFrame f = PlainFrame();
  f.ui = ui;
  return GlTestContext::Get().Render(f, kSize, kSize);
}

// Looks at red alone, which is enough to tell a white panel from the background.
bool Lit(const render::Image& image, int x, int y) {
  return PixelColor(image, x, y).r > 0.5f;
}

TEST(UiRender, FillAmountShowsOnlyTheFilledPart) {
  TOV_REQUIRE_GL();
  struct Probe {
    int x, y;
    bool lit;
  };
  // The meaning of origin depends on the method: 0 is the left for Horizontal but the bottom for
  // Vertical, and 2 is the top for Radial360.
  const struct {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    // Two probes lie in the filled part and two outside it, except in the empty case. For Vertical
    // at 0.3 the edge is at row 200 - 60 = 140, so 145 is lit and 135 is not. For Radial90 at 0.5
    // the sweep ends 45 degrees from the left edge: (100, 30) is 100 across and 170 up from the
    // corner, about 30 degrees, so it is lit, while (180, 100) is at about 61 degrees and stays
    // dark.
    Probe probes[4];
  } cases[] = {
      // Horizontal from the left, half full.
      {FillMethod::Horizontal,
       0,
       true,
       0.5f,
       {{50, 100, true}, {95, 100, true}, {105, 100, false}, {150, 100, false}}},
      // Horizontal from the right, a quarter.
      {FillMethod::Horizontal,
       1,
       true,
       0.25f,
       {{190, 100, true}, {160, 100, true}, {140, 100, false}, {20, 100, false}}},
      // Vertical from the bottom, 0.3: the lowest 60 rows.
      {FillMethod::Vertical,
       0,
       true,
       0.3f,
       {{100, 190, true}, {100, 145, true}, {100, 135, false}, {100, 20, false}}},
      // Radial from the top, clockwise, a quarter: the upper right quadrant.
      {FillMethod::Radial360,
       2,
       true,
       0.25f,
       {{150, 50, true}, {110, 20, true}, {50, 50, false}, {150, 150, false}}},
      // Radial from the top, anticlockwise, a quarter: the upper left quadrant.
      {FillMethod::Radial360,
       2,
       false,
       0.25f,
       {{50, 50, true}, {90, 20, true}, {150, 50, false}, {50, 150, false}}},
      // Radial90 round the bottom left corner, clockwise from the left edge, half way.
      {FillMethod::Radial90,
       0,
       true,
       0.5f,
       {{20, 100, true}, {100, 30, true}, {180, 100, false}, {150, 180, false}}},
      // Radial180 round the bottom middle, clockwise from the left, half way: the left half.
      {FillMethod::Radial180,
       0,
       true,
       0.5f,
       {{50, 100, true}, {20, 190, true}, {150, 100, false}, {180, 190, false}}},
      // Empty.
      {FillMethod::Horizontal,
       0,
       true,
       0.0f,
       {{5, 100, false}, {100, 100, false}, {195, 100, false}, {100, 5, false}}},
  };
  for (const auto& c : cases) {
    render::UiList ui;
    render::UiItem& item = ui.Panel({0, 0, kSize, kSize}, {1, 1, 1, 1});
    item.fill = c.method;
    item.fillOrigin = c.origin;
    item.fillClockwise = c.clockwise;
    item.fillAmount = c.amount;
    const render::Image image = RenderUi(ui);
    for (const Probe& p : c.probes)
      EXPECT_EQ(Lit(image, p.x, p.y), p.lit)
          << "method " << static_cast<int>(c.method) << " amount " << c.amount << " at " << p.x
          << "," << p.y;
  }
}

TEST(UiRender, RoundedCornersAreCutAway) {
  TOV_REQUIRE_GL();
  render::UiList ui;
  // The rectangle spans x 20 to 180 and y 20 to 120, and the first corner's arc is centred on (50,
  // 50). Pixel (22, 22) is about 39.6 away from that centre, beyond the radius of 30, while (40,
  // 40) is only about 14 away.
  ui.Panel({20, 20, 160, 100}, {1, 1, 1, 1}, 30.0f);
  const render::Image image = RenderUi(ui);
  EXPECT_FALSE(Lit(image, 22, 22));  // inside the rect's corner, outside the rounding
  EXPECT_FALSE(Lit(image, 177, 117));
  EXPECT_TRUE(Lit(image, 100, 70));
  EXPECT_TRUE(Lit(image, 22, 70));  // straight edge
  EXPECT_TRUE(Lit(image, 40, 40));  // just inside the rounding
}

TEST(UiRender, AlphaAndLaterItemsOnTop) {
  TOV_REQUIRE_GL();
  render::UiList ui;
  ui.Panel({0, 0, 100, 200}, {1, 0, 0, 1}).alpha = 0.5f;
  // Covers the whole view after the red panel, so any blue it added would show up in the check at
  // (50, 100).
  ui.Panel({0, 0, 200, 200}, {0, 0, 1, 1}).alpha = 0.0f;  // invisible
  ui.Panel({100, 0, 100, 200}, {1, 0, 0, 1});
  ui.Panel({150, 0, 50, 200}, {0, 1, 0, 1});
  const render::Image image = RenderUi(ui);
  EXPECT_NEAR(PixelColor(image, 50, 100).r, 0.5f, 0.02f);
  EXPECT_NEAR(PixelColor(image, 50, 100).b, 0.0f, 0.02f);
  EXPECT_NEAR(PixelColor(image, 120, 100).r, 1.0f, 0.02f);
  // Both opaque panels cover x = 170. The green one was added later and must hide the red
  // completely.
  EXPECT_NEAR(PixelColor(image, 170, 100).g, 1.0f, 0.02f);
  EXPECT_NEAR(PixelColor(image, 170, 100).r, 0.0f, 0.02f);
}

TEST(UiRender, ClipRectangleCutsItems) {
  TOV_REQUIRE_GL();
  render::UiList ui;
  render::UiItem& item = ui.Panel({0, 0, kSize, kSize}, {1, 1, 1, 1});
  item.clip = true;
  // The rectangle is x, y, width, height, so it keeps x from 50 to 150 and y from 60 to 100. Row
  // 101 is just past its lower edge and row 55 just above the upper one.
  item.clipRect = {50, 60, 100, 40};
  const render::Image image = RenderUi(ui);
  EXPECT_TRUE(Lit(image, 100, 80));
  EXPECT_FALSE(Lit(image, 40, 80));
  EXPECT_FALSE(Lit(image, 100, 55));
  EXPECT_FALSE(Lit(image, 100, 101));
}

TEST(UiRender, BorderFramesThePanel) {
  TOV_REQUIRE_GL();
  render::UiList ui;
  render::UiItem& item = ui.Panel({20, 20, 160, 160}, {0, 0, 1, 1}, 10.0f);
  item.borderColor = {1, 0, 0, 1};
  item.borderWidth = 8.0f;
  const render::Image image = RenderUi(ui);
  // The border grows inward from the panel's edge at x = 20, so with a width of 8 it covers x =
  // 24. The middle keeps the fill colour.
  EXPECT_GT(PixelColor(image, 24, 100).r, 0.9f);
  EXPECT_GT(PixelColor(image, 100, 100).b, 0.9f);
  EXPECT_LT(PixelColor(image, 100, 100).r, 0.1f);
}

TEST(UiRender, SpritesShowTheirPixelsTopRowAtTheTop) {
  TOV_REQUIRE_GL();
  render::Image sprite;
  sprite.width = 2;
  sprite.height = 2;
  sprite.pixels = {255, 0,   0, 255, 255, 0,   0, 255,   // top row red
                   0,   255, 0, 255, 0,   255, 0, 255};  // bottom row green
  GlTestContext& gl = GlTestContext::Get();
  const render::SpriteId id = gl.Renderer().UploadSprite(sprite);
  ASSERT_NE(id, render::kNoSprite);
  render::UiList ui;
  ui.Image({0, 0, kSize, kSize}, id);
  // The tint is multiplied into the sprite, so black wipes out its red. Being later in the list,
  // this small copy lies over the large one.
  ui.Image({0, 0, 20, 20}, id, {0, 0, 0, 1}).alpha = 1.0f;  // tinted black
  const render::Image image = RenderUi(ui);
  EXPECT_GT(PixelColor(image, 100, 30).r, 0.9f);
  EXPECT_GT(PixelColor(image, 100, 170).g, 0.9f);
  EXPECT_LT(PixelColor(image, 10, 10).r + PixelColor(image, 10, 10).g, 0.05f);
}

TEST(UiRender, NineSliceBordersKeepTheirSize) {
  TOV_REQUIRE_GL();
  // 30 x 30 sprite: a red frame 10 pixels wide round a green middle.
  render::Image sprite;
  sprite.width = sprite.height = 30;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      const bool frame = x < 10 || y < 10 || x >= 20 || y >= 20;
      const uint8_t px[4] = {static_cast<uint8_t>(frame ? 255 : 0),
                             static_cast<uint8_t>(frame ? 0 : 255), 0, 255};
      sprite.pixels.insert(sprite.pixels.end(), px, px + 4);
    }
  const render::SpriteId id = GlTestContext::Get().Renderer().UploadSprite(sprite);
  for (bool sliced : {false, true}) {
    render::UiList ui;
    render::UiItem& item = ui.Image({0, 0, kSize, kSize}, id);
    if (sliced) {
      // sliceBorder is the frame's width on screen, 20 pixels, and sliceUv is its share of the
      // sprite, 10 of 30 pixels. Without slicing the frame stretches to 200 / 3, about 67 pixels,
      // so a probe 40 pixels in tells the two apart.
      item.sliceBorder = glm::vec4(20.0f);
      item.sliceUv = glm::vec4(1.0f / 3.0f);
    }
    const render::Image image = RenderUi(ui);
    EXPECT_GT(PixelColor(image, 8, 100).r, 0.9f);    // frame either way
    EXPECT_GT(PixelColor(image, 100, 100).g, 0.9f);  // middle either way
    // 40 pixels in: still the stretched frame without slicing, the middle with it.
    EXPECT_EQ(PixelColor(image, 40, 100).g > 0.9f, sliced);
    EXPECT_EQ(PixelColor(image, 100, 40).g > 0.9f, sliced);
  }
}

TEST(UiRender, SpritesCanTakeAChosenIdAndBeReplaced) {
  TOV_REQUIRE_GL();
  render::Image red, blue;
  red.width = red.height = blue.width = blue.height = 1;
  red.pixels = {255, 0, 0, 255};
  blue.pixels = {0, 0, 255, 255};
  gl::GlRenderer& r = GlTestContext::Get().Renderer();
  const render::SpriteId id = 500;
  ASSERT_TRUE(r.SetSprite(id, red));
  render::UiList ui;
  ui.Image({0, 0, kSize, kSize}, id);
  EXPECT_GT(PixelColor(RenderUi(ui), 100, 100).r, 0.9f);
  // The same list is drawn again after this call, so the new picture must be found through the
  // unchanged id.
  ASSERT_TRUE(r.SetSprite(id, blue));
  EXPECT_GT(PixelColor(RenderUi(ui), 100, 100).b, 0.9f);
  // kNoSprite stands for the absence of a sprite and cannot be given a picture.
  EXPECT_FALSE(r.SetSprite(render::kNoSprite, red));
  // Ids never given draw as plain colour.
  render::UiList unknown;
  unknown.Image({0, 0, kSize, kSize}, 499, {0, 1, 0, 1});
  EXPECT_GT(PixelColor(RenderUi(unknown), 100, 100).g, 0.9f);
}

TEST(UiRender, BadSpritesAreRefused) {
  TOV_REQUIRE_GL();
  render::Image empty;
  render::Image shortBuffer;
  shortBuffer.width = 4;
  shortBuffer.height = 4;
  // A 4 x 4 RGBA image needs 64 bytes. With only 10, an upload that trusted width and height would
  // read past the end of the buffer.
  shortBuffer.pixels.resize(10);
  EXPECT_EQ(GlTestContext::Get().Renderer().UploadSprite(empty), render::kNoSprite);
  EXPECT_EQ(GlTestContext::Get().Renderer().UploadSprite(shortBuffer), render::kNoSprite);
}

// Bounding box of pixels matching a predicate.
struct Box {
  // Starts inside out, so the first matching pixel sets all four sides; x1 and y1 are inclusive.
  // With no match x0 stays at 1048576 and x1 at -1, so count has to be checked before the sides
  // mean anything.
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  int count = 0;
};
template <typename Pred>
Box Find(const render::Image& image, Pred pred) {
  Box b;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (pred(PixelColor(image, x, y))) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
        ++b.count;
      }
  return b;
}

TEST(UiRender, TextIsDrawnInItsColourInsideItsAlignment) {
  TOV_REQUIRE_GL();
  const struct {
    render::TextAlign align;
    // The ranges overlap in the middle, since the text may be up to about 110 pixels wide; what
    // separates the alignments is the side on which ink is forbidden.
    int minX, maxX;  // where the ink must lie
  } cases[] = {{render::TextAlign::Left, 0, 110},
               {render::TextAlign::Center, 45, 155},
               {render::TextAlign::Right, 90, 200}};
  for (const auto& c : cases) {
    render::UiList ui;
    render::TextStyle style;
    style.pixelSize = 40;
    style.align = c.align;
    ui.Text({0, 0, kSize, kSize}, "HI 12", style, {1, 1, 0, 1});
    const render::Image image = RenderUi(ui);
    const Box ink = Find(image, [](glm::vec3 p) { return p.r > 0.8f && p.g > 0.8f && p.b < 0.2f; });
    // This has to stop the test: an empty box would satisfy both side checks below, because its x0
    // is huge and its x1 is -1.
    ASSERT_GT(ink.count, 100) << "align " << static_cast<int>(c.align);
    EXPECT_GE(ink.x0, c.minX);
    EXPECT_LE(ink.x1, c.maxX);
    // Vertically centred in the rectangle.
    EXPECT_NEAR((ink.y0 + ink.y1) * 0.5f, 100.0f, 12.0f);
  }
}

TEST(UiRender, TextOutlineSurroundsTheLetters) {
  TOV_REQUIRE_GL();
  // The outline colour is set in both pictures and only the width differs, so a width of 0 must be
  // enough to switch the outline off.
  auto outlined = [](float width) {
    render::UiList ui;
    render::TextStyle style;
    style.pixelSize = 48;
    style.outlineColor = {1, 0, 0, 1};
    style.outlineWidth = width;
    ui.Text({0, 0, kSize, kSize}, "88", style, {1, 1, 1, 1});
    return RenderUi(ui);
  };
  // These limits accept nearly pure colours only, which leaves out the pixels where letter,
  // outline and background mix.
  const auto red = [](glm::vec3 p) { return p.r > 0.8f && p.g < 0.2f && p.b < 0.2f; };
  const auto white = [](glm::vec3 p) { return p.r > 0.9f && p.g > 0.9f && p.b > 0.9f; };
  const render::Image plain = outlined(0.0f), thick = outlined(4.0f);
  EXPECT_EQ(Find(plain, red).count, 0);
  const Box outline = Find(thick, red), ink = Find(thick, white);
  ASSERT_GT(outline.count, 100);
  ASSERT_GT(ink.count, 100);
  // The outline reaches a few pixels beyond the letters on every side.
  EXPECT_LT(outline.x0, ink.x0);
  EXPECT_GT(outline.x1, ink.x1);
  EXPECT_LT(outline.y0, ink.y0);
  EXPECT_GT(outline.y1, ink.y1);
}

TEST(UiRender, InlineSpritesAppearInText) {
  TOV_REQUIRE_GL();
  render::Image green;
  green.width = green.height = 1;
  green.pixels = {0, 255, 0, 255};
  GlTestContext& gl = GlTestContext::Get();
  // The number in a sprite tag is an index into this list. Slot 0 is left without a sprite, so
  // <sprite=1> picks the green one.
  gl.Renderer().SetInlineSprites({render::kNoSprite, gl.Renderer().UploadSprite(green)});
  render::UiList ui;
  render::TextStyle style;
  style.pixelSize = 40;
  ui.Text({0, 0, kSize, kSize}, "x<sprite=1>", style, {1, 1, 1, 1});
  const render::Image image = RenderUi(ui);
  // The renderer is shared with the other tests, so the list is emptied again once the picture has
  // been read back.
  gl.Renderer().SetInlineSprites({});
  // The white x also has full green, so the limit on red keeps its pixels out of the count.
  EXPECT_GT(Find(image, [](glm::vec3 p) { return p.g > 0.9f && p.r < 0.1f; }).count, 100);
}

}  // namespace
}  // namespace tov
