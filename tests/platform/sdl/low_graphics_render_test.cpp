// Low graphics: the world is drawn at a part of the screen's pixels and the
// picture stretched over the whole framebuffer, multisampled or not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "platform/sdl/demo_world.h"
#include "tests/platform/gl/gl_test_context.h"
#include "tests/platform/sdl/render_context_fixture.h"

namespace tov {
namespace {

using sdl::DemoWorldLayout;
using testing::SceneRenderFixture;
using testing::ShareOfChroma;

constexpr int kWidth = 270, kHeight = 480;

struct Shot {
  render::Image image;
  glm::ivec2 drawn{0};
};

Shot Draw(float renderScale, int samples) {
  World world;
  world.GetSystem<ScreenState>()->SetResolution(kWidth, kHeight);
  world.GetSystem<ScreenState>()->SetRenderScale(renderScale);
  sdl::BuildDemoWorld(world, {});
  world.StepFrames(10, 0.02f);
  Shot shot;
  shot.image = SceneRenderFixture::Get().Capture(world, kWidth, kHeight, samples);
  shot.drawn = SceneRenderFixture::Get().Context().LastDrawSize();
  return shot;
}

double MeanDifference(const render::Image& a, const render::Image& b) {
  double sum = 0.0;
  for (size_t i = 0; i < a.pixels.size(); ++i)
    sum += std::abs(static_cast<int>(a.pixels[i]) - static_cast<int>(b.pixels[i]));
  return sum / static_cast<double>(a.pixels.size());
}

TEST(LowGraphicsRender, HalfTheScaleDrawsAQuarterOfThePixelsStretchedOverTheWholePicture) {
  TOV_REQUIRE_SCENE_GL();
  for (int samples : {0, 4}) {
    SCOPED_TRACE(samples);
    const Shot full = Draw(1.0f, samples);
    const Shot low = Draw(0.5f, samples);
    ASSERT_FALSE(low.image.Empty()) << SceneRenderFixture::Get().Error();
    EXPECT_EQ(full.drawn, glm::ivec2(kWidth, kHeight));
    EXPECT_EQ(low.drawn, glm::ivec2(kWidth / 2, kHeight / 2));
    EXPECT_EQ(low.image.width, kWidth);
    EXPECT_EQ(low.image.height, kHeight);
    // The same scene fills the same picture: the track towards the camera...
    EXPECT_GT(ShareOfChroma(low.image, kWidth * 3 / 10, kHeight * 86 / 100, kWidth * 7 / 10,
                            kHeight * 97 / 100, glm::vec3(DemoWorldLayout::kTrack)),
              0.6f);
    // ...only coarser.
    const double diff = MeanDifference(full.image, low.image);
    EXPECT_GT(diff, 0.5) << diff;
    EXPECT_LT(diff, 12.0);
  }
}

TEST(LowGraphicsRender, TheScaleIsKeptBetweenAQuarterAndOne) {
  World world;
  ScreenState* screen = world.GetSystem<ScreenState>();
  screen->SetRenderScale(0.1f);
  EXPECT_EQ(screen->renderScale(), ScreenState::kMinRenderScale);
  screen->SetRenderScale(3.0f);
  EXPECT_EQ(screen->renderScale(), 1.0f);
  screen->SetRenderScale(0.5f);
  EXPECT_EQ(screen->renderScale(), 0.5f);
}

}  // namespace
}  // namespace tov
