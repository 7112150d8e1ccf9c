// A turned UI element (a spinning wheel and what sits on it) draws as its
// own rectangle turned about its centre, counter-clockwise as seen.
#include <gtest/gtest.h>

#include <numbers>

#include "tests/platform/gl/gl_test_context.h"

namespace tov {
namespace {

using testing::GlTestContext;
using testing::PixelColor;
using testing::PlainFrame;

constexpr int kSize = 200;

bool Lit(const render::Image& image, int x, int y) {
  return PixelColor(image, x, y).r > 0.5f;
}

TEST(UiTurn, AWideBarTurnedAQuarterStandsUpright) {
  TOV_REQUIRE_GL();
  const auto draw = [](float rotation) {
    render::UiList ui;
    // A red 160 × 20 bar centred at (100, 100).
    ui.Panel({20, 90, 160, 20}, {1, 0, 0, 1}).rotation = rotation;
    render::RenderFrame f = PlainFrame();
    f.ui = ui;
    return GlTestContext::Get().Render(f, kSize, kSize);
  };
  const render::Image flat = draw(0.0f);
  EXPECT_TRUE(Lit(flat, 30, 100));
  EXPECT_FALSE(Lit(flat, 100, 30));

  const render::Image upright = draw(std::numbers::pi_v<float> / 2);
  EXPECT_TRUE(Lit(upright, 100, 30));
  EXPECT_TRUE(Lit(upright, 100, 170));
  EXPECT_FALSE(Lit(upright, 30, 100)) << "not the box around it either";
  EXPECT_FALSE(Lit(upright, 170, 100));

  // An eighth of a turn counter-clockwise: the right end rises (screen y runs down).
  const render::Image slanted = draw(std::numbers::pi_v<float> / 4);
  EXPECT_TRUE(Lit(slanted, 150, 50));
  EXPECT_TRUE(Lit(slanted, 50, 150));
  EXPECT_FALSE(Lit(slanted, 150, 150));
  EXPECT_FALSE(Lit(slanted, 50, 50));
}

}  // namespace
}  // namespace tov
