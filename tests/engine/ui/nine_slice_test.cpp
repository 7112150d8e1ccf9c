/*
 * Follows nine-slice borders from the sprite table to the draw list. MakeNineSlice turns a
 * rectangle and its borders into four cut positions per axis, on screen and in the texture.
 * Image::sliceBorders supplies those borders from the registered sprite, scaled for the screen,
 * and the scene renderer passes them on in each UI item. Borders are ordered left, top, right,
 * bottom throughout. The sprite table is shared between tests, so each uses sprite names of its
 * own.
 */
#include "engine/ui/nine_slice.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/scene_renderer.h"
#include "tests/engine/ui/ui_test_support.h"

namespace tov {
namespace {
using namespace uitest;

TEST(NineSlice, CornersKeepTheirSizeWhateverTheTarget) {
  const glm::vec4 border(56, 52, 56, 60), uv(0, 0, 1, 1), uvBorder(0.3f, 0.35f, 0.3f, 0.4f);
  // The first size equals the borders' sum on both axes (56 + 56 and 52 + 60), so the middle row
  // and column shrink to nothing while the corners stay whole.
  const glm::vec2 sizes[] = {{112, 112}, {150, 130}, {560, 140}, {1000, 900}};
  for (glm::vec2 size : sizes) {
    SCOPED_TRACE(::testing::Message() << size.x << " x " << size.y);
    const NineSliceGrid g = MakeNineSlice({10, 20, size.x, size.y}, border, uv, uvBorder);
    EXPECT_FLOAT_EQ(g.xs[0], 10.0f);
    EXPECT_FLOAT_EQ(g.xs[1] - g.xs[0], 56.0f);
    EXPECT_FLOAT_EQ(g.xs[3] - g.xs[2], 56.0f);
    EXPECT_FLOAT_EQ(g.xs[3], 10.0f + size.x);
    EXPECT_FLOAT_EQ(g.ys[1] - g.ys[0], 52.0f);
    EXPECT_FLOAT_EQ(g.ys[3] - g.ys[2], 60.0f);
    EXPECT_FLOAT_EQ(g.ys[3], 20.0f + size.y);
    // The texture is cut at the same borders however large the target.
    EXPECT_FLOAT_EQ(g.us[1], 0.3f);
    // The right and bottom borders are measured from the far edge: 1 - 0.3 = 0.7 here, and 1 - 0.4
    // = 0.6 for vs[2].
    EXPECT_FLOAT_EQ(g.us[2], 0.7f);
    EXPECT_FLOAT_EQ(g.vs[1], 0.35f);
    EXPECT_FLOAT_EQ(g.vs[2], 0.6f);
  }
}

// Each axis shrinks by itself, and only when its two borders exceed the size. In the first case 40
// + 40 in a width of 40 halves both to 20, while the height of 200 leaves 40 and 40 alone. In the
// second, 30 + 10 in 20 gives 15 and 5. A size of zero must give zeros, not a division by zero.
TEST(NineSlice, BordersLargerThanTheTargetShrinkEvenlyAndNeverOverlap) {
  const struct {
    glm::vec4 border;
    glm::vec2 size;
    float left, right, top, bottom;
  } cases[] = {
      {{40, 40, 40, 40}, {40, 200}, 20, 20, 40, 40},  // half each side across
      {{30, 10, 10, 30}, {20, 20}, 15, 5, 5, 15},     // in proportion to the borders
      {{40, 40, 40, 40}, {0, 0}, 0, 0, 0, 0},         // nothing to draw
  };
  for (const auto& c : cases) {
    const NineSliceGrid g =
        MakeNineSlice({0, 0, c.size.x, c.size.y}, c.border, {0, 0, 1, 1}, glm::vec4(0.25f));
    EXPECT_FLOAT_EQ(g.xs[1], c.left);
    EXPECT_FLOAT_EQ(g.xs[3] - g.xs[2], c.right);
    EXPECT_FLOAT_EQ(g.ys[1], c.top);
    EXPECT_FLOAT_EQ(g.ys[3] - g.ys[2], c.bottom);
    // The inner cuts may meet but never cross, or the middle cells would have a negative size.
    EXPECT_LE(g.xs[1], g.xs[2]);
    EXPECT_LE(g.ys[1], g.ys[2]);
  }
}

TEST(ImageTest, SlicedImagesTakeTheirSpritesBordersInScreenPixels) {
  World world;
  Canvas* canvas = MakeCanvas(world);
  SpriteTable::Get().Register("ui_test_frame", {192, 144}, {56, 52, 56, 60});
  Image* img = MakeBox(canvas->transform(), "frame", {600, 150});
  img->SetSprite("ui_test_frame");
  // Simple images stretch as a whole.
  EXPECT_EQ(img->sliceBorders({1, 1}).screen, glm::vec4(0.0f));
  img->type = Image::Type::Sliced;
  // The scale applies per axis: 56 × 0.5 = 28 across, 52 × 2 = 104 and 60 × 2 = 120 down. The uv
  // borders ignore it and are fractions of the sprite's size, such as 56 / 192.
  const Image::SliceBorders b = img->sliceBorders({0.5f, 2.0f});
  EXPECT_EQ(b.screen, glm::vec4(28, 104, 28, 120));
  EXPECT_FLOAT_EQ(b.uv.x, 56.0f / 192.0f);
  EXPECT_FLOAT_EQ(b.uv.y, 52.0f / 144.0f);
  EXPECT_FLOAT_EQ(b.uv.w, 60.0f / 144.0f);
  // A sprite without borders, or an unknown one, draws unsliced.
  SpriteTable::Get().Register("ui_test_plain", {64, 64});
  img->SetSprite("ui_test_plain");
  EXPECT_EQ(img->sliceBorders({1, 1}).screen, glm::vec4(0.0f));
  img->SetSprite("ui_test_not_there");
  EXPECT_EQ(img->sliceBorders({1, 1}).uv, glm::vec4(0.0f));
}

TEST(ImageTest, ASlicedImageReachesTheDrawListWithItsBordersScaledByTheCanvas) {
  World world;
  // 540 x 960 screen: half the reference, so a canvas unit is half a pixel;
  // drawn into a 1080 x 1920 framebuffer that is one pixel again, twice on
  // the way.
  Canvas* canvas = MakeCanvas(world, 540, 960);
  SpriteTable::Get().Register("ui_test_button", {192, 144}, {56, 52, 56, 60});
  Image* img = MakeBox(canvas->transform(), "button", {600, 150});
  img->SetSprite("ui_test_button");
  for (Image::Type type : {Image::Type::Simple, Image::Type::Sliced}) {
    img->type = type;
    // A step brings the world up to date with the new type before the renderer reads it.
    world.StepFrames(1, 0.02f);
    SceneRenderer renderer;
    std::vector<render::RenderFrame> frames;
    renderer.Build(world, 1080, 1920, frames);
    ASSERT_FALSE(frames.empty());
    const render::UiList& ui = frames.back().ui;
    ASSERT_EQ(ui.items.size(), 1u);
    const render::UiItem& item = ui.items[0];
    // 600 units × 0.5 = 300 screen pixels, and × 2 for the framebuffer gives 600. The borders go
    // through the same two factors and so come out as registered.
    EXPECT_NEAR(item.rect.width, 600.0f, 1e-3f);
    const bool sliced = type == Image::Type::Sliced;
    EXPECT_EQ(item.sliceBorder, sliced ? glm::vec4(56, 52, 56, 60) : glm::vec4(0.0f));
    EXPECT_FLOAT_EQ(item.sliceUv.z, sliced ? 56.0f / 192.0f : 0.0f);
  }
}

TEST(SpriteTableTest, BordersThatDoNotFitAreDroppedWithALogLine) {
  Log::ClearMemory();
  // Against a 64 × 64 sprite: 40 + 30 = 70 is too wide, a negative border is invalid, and 70 is
  // too tall.
  const glm::vec4 bad[] = {{40, 0, 30, 0}, {0, -1, 0, 0}, {0, 0, 0, 70}};
  for (const glm::vec4& border : bad) {
    // The sprite itself is still registered with a valid id. One bad side drops all four borders,
    // so it draws unsliced.
    const SpriteId id = SpriteTable::Get().Register("ui_test_bad_border", {64, 64}, border);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(SpriteTable::Get().Find(id)->border, glm::vec4(0.0f));
  }
  // One line for each bad registration. The log was cleared at the start so that the count is
  // exact.
  EXPECT_EQ(Log::Count("ui_test_bad_border"), 3u);
  // Re-registering updates the borders.
  SpriteTable::Get().Register("ui_test_bad_border", {64, 64}, {8, 8, 8, 8});
  EXPECT_EQ(SpriteTable::Get().Find("ui_test_bad_border")->border, glm::vec4(8.0f));
}

}  // namespace
}  // namespace tov
