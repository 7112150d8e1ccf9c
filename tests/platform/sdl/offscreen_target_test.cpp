#include "platform/sdl/offscreen_target.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "tests/platform/gl/gl_test_context.h"

namespace tov {
namespace {

using testing::GlTestContext;
using testing::PixelColor;

TEST(OffscreenTarget, ReadsRowsTopDown) {
  TOV_REQUIRE_GL();
  for (int samples : {0, 4}) {
    render::RenderFrame f = testing::PlainFrame();
    f.ui.Panel({0, 0, 64, 10}, {1, 0, 0, 1});   // top band red
    f.ui.Panel({0, 90, 64, 10}, {0, 0, 1, 1});  // bottom band blue
    const render::Image image = GlTestContext::Get().Render(f, 64, 100, samples);
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 100);
    EXPECT_GT(PixelColor(image, 32, 0).r, 0.9f) << samples << " samples";
    EXPECT_GT(PixelColor(image, 32, 99).b, 0.9f) << samples << " samples";
    EXPECT_LT(PixelColor(image, 32, 50).r + PixelColor(image, 32, 50).b, 0.1f);
  }
}

TEST(OffscreenTarget, MultisamplingSoftensEdges) {
  TOV_REQUIRE_GL();
  auto greys = [](int samples) {
    render::RenderFrame f = testing::PlainFrame();
    f.Add(render::MeshKind::Quad,
          glm::rotate(glm::scale(glm::mat4(1), glm::vec3(3)), 0.5f, glm::vec3(0, 0, 1)),
          {1, 1, 1, 1});
    const render::Image image = GlTestContext::Get().Render(f, 96, 96, samples);
    int partial = 0;
    for (size_t i = 0; i < image.pixels.size(); i += 4)
      if (image.pixels[i] > 20 && image.pixels[i] < 235) ++partial;
    return partial;
  };
  EXPECT_EQ(greys(0), 0);
  EXPECT_GT(greys(4), 50);
}

TEST(OffscreenTarget, RefusesImpossibleSizes) {
  TOV_REQUIRE_GL();
  sdl::OffscreenTarget target(GlTestContext::Get().Gl());
  std::string error;
  EXPECT_FALSE(target.Create(0, 100, 0, error));
  EXPECT_NE(error.find("0 x 100"), std::string::npos) << error;
  EXPECT_TRUE(target.ReadPixels().Empty());
}

}  // namespace
}  // namespace tov
