/*
 * Renders the demo scene offscreen and checks the picture by colour and the cost by the renderer's
 * own counters. The colour checks measure what share of a screen rectangle has the hue of the
 * track or the heroes, so shading does not upset them. The counters describe the latest frame, so
 * they are read right after each render.
 */
#include <gtest/gtest.h>

#include "platform/gl/demo_scene.h"
#include "platform/sdl/png_writer.h"
#include "tests/platform/gl/gl_test_context.h"

namespace tov {
namespace {

using testing::GlTestContext;
using testing::ShareOfChroma;

// The sampled rectangles are fractions of this size: the bare track patch spans columns 162 to 378
// and rows 825 to 931, near the bottom because rows run top down.
constexpr int kWidth = 540, kHeight = 960;

TEST(DemoSceneRender, FiveHundredHeroesLookRightInFewDrawCalls) {
  TOV_REQUIRE_GL();
  gl::DemoSceneOptions options;
  options.heroes = 500;
  const render::RenderFrame frame = gl::BuildDemoScene(options);
  GlTestContext& gl = GlTestContext::Get();
  const render::Image image = gl.Render(frame, kWidth, kHeight, 4);
  ASSERT_FALSE(image.Empty()) << gl.Error();
  const gl::RenderStats stats = gl.Renderer().Stats();

  // Written ahead of the checks on its content, so a failed one still leaves a picture to look at.
  const std::string path = (testing::OutputDir() / "renderer-test.png").string();
  std::string error;
  ASSERT_TRUE(sdl::WritePng(path, image, error)) << error;
  std::cout << "demo scene: " << path << ", " << stats.drawCalls << " draw calls, "
            << stats.meshInstances << " instances, " << stats.triangles << " triangles\n";

  // With at least 500 instances, this bound only holds if many share one draw call.
  EXPECT_LT(stats.drawCalls, 60);
  EXPECT_GE(stats.meshInstances, 500);

  // Below the crowd, towards the camera, lies bare track.
  EXPECT_GT(ShareOfChroma(image, kWidth * 3 / 10, kHeight * 86 / 100, kWidth * 7 / 10,
                          kHeight * 97 / 100, glm::vec3(gl::DemoPalette::kTrack)),
            0.6f);

  // The crowd stands round the origin; its members are hero blue there.
  const glm::vec3 crowd = render::WorldToScreen(frame.camera, {0.0f, 0.3f, 0.0f}, kWidth, kHeight);
  // Projected through the frame's own camera, so the 120 by 50 pixel box follows the crowd if the
  // view changes.
  const int cx = static_cast<int>(crowd.x), cy = static_cast<int>(crowd.y);
  EXPECT_GT(ShareOfChroma(image, cx - 60, cy - 25, cx + 60, cy + 25,
                          glm::vec3(gl::DemoPalette::kHero), 0.1f),
            0.3f);
  // And not on the bare track near the camera.
  EXPECT_LT(ShareOfChroma(image, kWidth * 3 / 10, kHeight * 86 / 100, kWidth * 7 / 10,
                          kHeight * 97 / 100, glm::vec3(gl::DemoPalette::kHero), 0.1f),
            0.02f);
}

TEST(DemoSceneRender, DrawCallsDoNotGrowWithTheCrowd) {
  TOV_REQUIRE_GL();
  GlTestContext& gl = GlTestContext::Get();
  int calls[2] = {0, 0};
  const int sizes[2] = {20, 1500};
  for (int k = 0; k < 2; ++k) {
    gl::DemoSceneOptions options;
    options.heroes = sizes[k];
    gl.Render(gl::BuildDemoScene(options), 270, 480);
    calls[k] = gl.Renderer().Stats().drawCalls;
    // Guards the comparison below: equal call counts would mean nothing if heroes had been dropped
    // from the larger crowd.
    EXPECT_GE(gl.Renderer().Stats().meshInstances, sizes[k]);
  }
  EXPECT_EQ(calls[0], calls[1]);
}

}  // namespace
}  // namespace tov
