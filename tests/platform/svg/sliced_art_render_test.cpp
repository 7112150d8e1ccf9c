/*
 * Draws one nine-sliced button from the shipped UI art at several sizes and compares its corners
 * with a rendering at the sprite's native size. The sprites must be loaded into the shared
 * renderer first, since that is what makes the button's table entry and id available to draw with.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/scene/resources.h"
#include "engine/ui/sprite_table.h"
#include "platform/svg/svg_sprite_source.h"
#include "tests/platform/gl/gl_test_context.h"

namespace tov {
namespace {

using testing::GlTestContext;
using testing::PlainFrame;

// Largest channel difference between two same-sized blocks.
int BlockDifference(const render::Image& a, int ax, int ay, const render::Image& b, int bx, int by,
                    int w, int h) {
  // Stays 0 for a block without area, so callers need real corner sizes for the result to mean
  // anything.
  int worst = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c)
        worst = std::max(worst, std::abs(a.At(ax + x, ay + y)[c] - b.At(bx + x, by + y)[c]));
  return worst;
}

TEST(SlicedArtRender, AButtonsCornersLookTheSameAtEverySize) {
  TOV_REQUIRE_GL();
  svg::SvgSpriteSource source(Resources::ContentRoot() / "ui");
  ASSERT_GT(GlTestContext::Get().Renderer().LoadSprites(source, 1.0f), 20);
  const SpriteInfo* button = SpriteTable::Get().Find("button_green");
  ASSERT_NE(button, nullptr);
  const glm::vec4 border = button->border;
  // With a zero border the corner blocks would be empty and every comparison would pass unseen.
  ASSERT_GT(border.x, 0.0f);
  auto draw = [&](glm::ivec2 size) {
    render::RenderFrame f = PlainFrame();
    render::UiItem& item =
        f.ui.Image({0, 0, static_cast<float>(size.x), static_cast<float>(size.y)}, button->id);
    item.sliceBorder = border;
    // Turns the border into fractions of the picture: left and right are divided by the width, top
    // and bottom by the height. A left border of 20 on a picture 100 wide gives 0.2.
    item.sliceUv = border / glm::vec4(button->size, button->size);
    return GlTestContext::Get().Render(f, size.x, size.y);
  };
  const glm::ivec2 native(button->size);
  const render::Image reference = draw(native);
  ASSERT_FALSE(reference.Empty());
  const int left = static_cast<int>(border.x), top = static_cast<int>(border.y);
  const int right = static_cast<int>(border.z), bottom = static_cast<int>(border.w);
  for (glm::ivec2 size : {glm::ivec2(150, 144), glm::ivec2(400, 160), glm::ivec2(900, 300)}) {
    SCOPED_TRACE(::testing::Message() << size.x << " x " << size.y);
    const render::Image image = draw(size);
    ASSERT_EQ(image.width, size.x);
    EXPECT_LE(BlockDifference(image, 0, 0, reference, 0, 0, left, top), 3);
    // The bottom right block is located from each image's own far edges, as the two sizes differ.
    EXPECT_LE(BlockDifference(image, size.x - right, size.y - bottom, reference, native.x - right,
                              native.y - bottom, right, bottom),
              3);
    // The stretched middle is the button's face, not its outline.
    const glm::vec3 middle = testing::PixelColor(image, size.x / 2, size.y / 2);
    EXPECT_GT(middle.g, 0.6f);
    EXPECT_LT(middle.r, 0.5f);
  }
}

}  // namespace
}  // namespace tov
