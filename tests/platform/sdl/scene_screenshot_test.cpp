#include <gtest/gtest.h>

#include <iostream>

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "platform/sdl/demo_world.h"
#include "platform/sdl/png_writer.h"
#include "tests/platform/gl/gl_test_context.h"
#include "tests/platform/sdl/render_context_fixture.h"

namespace tov {
namespace {

using sdl::DemoWorldLayout;
using testing::SceneRenderFixture;
using testing::ShareOfChroma;

constexpr int kWidth = 540, kHeight = 960;

struct DemoShot {
  World world;
  render::Image image;
  gl::RenderStats stats;
  explicit DemoShot(int heroes, int width = kWidth, int height = kHeight) {
    world.GetSystem<ScreenState>()->SetResolution(width, height);
    sdl::DemoWorldOptions options;
    options.heroes = heroes;
    sdl::BuildDemoWorld(world, options);
    world.StepFrames(20, 0.02f);
    image = SceneRenderFixture::Get().Capture(world, width, height);
    stats = SceneRenderFixture::Get().Context().LastStats();
  }
  glm::ivec2 OnScreen(glm::vec3 p) const {
    const render::CameraView view = Camera::main()->View();
    const glm::vec3 s = render::WorldToScreen(view, p, static_cast<float>(image.width),
                                              static_cast<float>(image.height));
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
  }
};

TEST(SceneScreenshot, ShowsTheTrackTheCrowdAndAGateLabelWhereTheyStand) {
  TOV_REQUIRE_SCENE_GL();
  DemoShot shot(500);
  ASSERT_FALSE(shot.image.Empty()) << SceneRenderFixture::Get().Error();
  const std::string path = (testing::OutputDir() / "scene-screenshot-test.png").string();
  std::string error;
  ASSERT_TRUE(sdl::WritePng(path, shot.image, error)) << error;
  std::cout << "scene screenshot: " << path << ", " << shot.stats.drawCalls << " draw calls\n";
  const render::Image& im = shot.image;

  // Bare track towards the camera.
  EXPECT_GT(ShareOfChroma(im, kWidth * 3 / 10, kHeight * 86 / 100, kWidth * 7 / 10,
                          kHeight * 97 / 100, glm::vec3(DemoWorldLayout::kTrack)),
            0.6f);
  // The crowd, hero blue round its centre.
  const glm::ivec2 crowd = shot.OnScreen(DemoWorldLayout::kCrowdCentre + glm::vec3(0, 0.3f, 0));
  EXPECT_GT(ShareOfChroma(im, crowd.x - 60, crowd.y - 25, crowd.x + 60, crowd.y + 25,
                          glm::vec3(DemoWorldLayout::kHero), 0.1f),
            0.3f);
  // The "x2" label of the first gate, in its blue.
  const glm::ivec2 label = shot.OnScreen(DemoWorldLayout::kGoodLabelAt);
  EXPECT_GT(ShareOfChroma(im, label.x - 30, label.y - 20, label.x + 30, label.y + 20,
                          glm::vec3(DemoWorldLayout::kGoodLabel), 0.08f),
            0.15f);
  // The prop on the hidden layer stands in plain view of the camera, yet is not drawn.
  EXPECT_EQ(ShareOfChroma(im, 0, 0, kWidth, kHeight, glm::vec3(DemoWorldLayout::kHidden), 0.05f),
            0.0f);
  // The HUD's level text is drawn in white near the top.
  EXPECT_GT(ShareOfChroma(im, kWidth / 4, 70, kWidth * 3 / 4, 120, glm::vec3(1.0f), 0.02f), 0.02f);
}

TEST(SceneScreenshot, TheCrowdCostsAFewDrawCallsWhateverItsSize) {
  TOV_REQUIRE_SCENE_GL();
  DemoShot small(20, 270, 480);
  DemoShot crowd(500, 270, 480);
  DemoShot huge(1500, 270, 480);
  EXPECT_LT(crowd.stats.drawCalls, 60);
  EXPECT_GE(crowd.stats.meshInstances, 500);
  EXPECT_EQ(small.stats.drawCalls, crowd.stats.drawCalls);
  EXPECT_EQ(crowd.stats.drawCalls, huge.stats.drawCalls);
}

}  // namespace
}  // namespace tov
