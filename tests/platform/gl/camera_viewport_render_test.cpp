// A camera with a viewport smaller than the target (a preview window in a
// panel): it clears and draws only inside its rectangle, over the picture of
// the camera before it, while the UI still covers the whole target.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/sdl/offscreen_target.h"
#include "tests/platform/gl/gl_test_context.h"

namespace tov {
namespace {

using render::MeshKind;
using testing::GlTestContext;
using testing::PixelColor;
using testing::PlainFrame;

constexpr int kSize = 128;

bool Near(glm::vec3 a, glm::vec3 b) {
  return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(0.08f)));
}

TEST(CameraViewport, ASmallViewportDrawsOnlyInsideItsRectangle) {
  TOV_REQUIRE_GL();
  GlTestContext& gl = GlTestContext::Get();
  // The first camera fills the target with a red wall (unlit quad).
  render::RenderFrame back = PlainFrame();
  back.Add(MeshKind::Quad, glm::scale(glm::mat4(1), glm::vec3(40)), {1, 0, 0, 1});
  // The second draws into the right half's upper quarter (bottom-left
  // origin): cleared green, a blue quad in its middle; and a white UI
  // panel in the top left corner of the whole target.
  render::RenderFrame window = PlainFrame();
  window.camera.viewport = {0.5f, 0.5f, 0.5f, 0.5f};
  window.camera.clear = render::CameraClear::SolidColor;
  window.camera.clearColor = {0, 1, 0, 1};
  window.Add(MeshKind::Quad, glm::mat4(1), {0, 0, 1, 1});
  window.ui.Panel({0, 0, 16, 16}, {1, 1, 1, 1});

  sdl::OffscreenTarget target(gl.Gl());
  std::string error;
  ASSERT_TRUE(target.Create(kSize, kSize, 0, error)) << error;
  target.Bind();
  gl.Renderer().Render(back, kSize, kSize);
  gl.Renderer().Render(window, kSize, kSize);
  const render::Image image = target.ReadPixels();
  target.Unbind();

  const int q = kSize / 4;
  // Rows of the picture run top down: the viewport is its upper right quarter.
  EXPECT_TRUE(Near(PixelColor(image, q, 3 * q), {1, 0, 0})) << "left half untouched";
  EXPECT_TRUE(Near(PixelColor(image, 3 * q, 3 * q), {1, 0, 0})) << "lower right untouched";
  EXPECT_TRUE(Near(PixelColor(image, 3 * q, q), {0, 0, 1})) << "the quad in the window's middle";
  EXPECT_TRUE(Near(PixelColor(image, kSize - 3, 3), {0, 1, 0})) << "the window's own clear";
  EXPECT_TRUE(Near(PixelColor(image, kSize / 2 + 2, kSize / 2 - 2), {0, 1, 0}));
  EXPECT_TRUE(Near(PixelColor(image, 6, 6), {1, 1, 1})) << "the UI is not cut to the window";
  // The window's projection keeps its own shape: the unit quad is as wide as it is tall.
  int blueWide = 0, blueTall = 0;
  for (int x = kSize / 2; x < kSize; ++x)
    if (Near(PixelColor(image, x, q), {0, 0, 1})) ++blueWide;
  for (int y = 0; y < kSize / 2; ++y)
    if (Near(PixelColor(image, 3 * q, y), {0, 0, 1})) ++blueTall;
  EXPECT_GT(blueWide, 0);
  EXPECT_NEAR(blueWide, blueTall, 2);
}

}  // namespace
}  // namespace tov
