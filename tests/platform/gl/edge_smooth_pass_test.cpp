#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "tests/platform/gl/gl_test_context.h"

namespace tov {
namespace {

using render::MeshKind;
using testing::GlTestContext;
using testing::PlainFrame;

constexpr int kSize = 96;

// Renders with the renderer's edge smoothing on or off (restored after).
render::Image Render(const render::RenderFrame& f, bool smooth, int samples = 0) {
  gl::GlRenderer& r = GlTestContext::Get().Renderer();
  const bool before = r.EdgeSmoothing();
  r.SetEdgeSmoothing(smooth);
  render::Image image = GlTestContext::Get().Render(f, kSize, kSize, samples);
  r.SetEdgeSmoothing(before);
  return image;
}

// Pixels whose red lies strictly between the black sky and the full red of
// the quad: the half tones along its edge.
int HalfTones(const render::Image& image) {
  int n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t red = image.At(x, y)[0];
      if (red > 20 && red < 235) ++n;
    }
  return n;
}

// An unlit red quad turned 20 degrees: long slanted edges against the black sky.
render::RenderFrame SlantedQuad() {
  render::RenderFrame f = PlainFrame();
  glm::mat4 m = glm::rotate(glm::mat4(1), glm::radians(20.0f), glm::vec3(0, 0, 1));
  f.Add(MeshKind::Quad, glm::scale(m, glm::vec3(3.0f)), {1, 0, 0, 1});
  return f;
}

TEST(EdgeSmoothing, LeavesAFlatPictureExactlyAsItIs) {
  TOV_REQUIRE_GL();
  render::RenderFrame f = PlainFrame();
  f.Add(MeshKind::Quad, glm::scale(glm::mat4(1), glm::vec3(20.0f)), {0.2f, 0.6f, 0.4f, 1});
  const render::Image plain = Render(f, false), smoothed = Render(f, true);
  ASSERT_EQ(plain.pixels.size(), static_cast<size_t>(kSize * kSize * 4));
  EXPECT_EQ(plain.pixels, smoothed.pixels);
}

TEST(EdgeSmoothing, SoftensTheStepsOfASlantedEdgeOnly) {
  TOV_REQUIRE_GL();
  const render::Image plain = Render(SlantedQuad(), false), smoothed = Render(SlantedQuad(), true);
  ASSERT_EQ(plain.pixels.size(), smoothed.pixels.size());
  EXPECT_EQ(HalfTones(plain), 0) << "without smoothing the edge is hard";
  EXPECT_GT(HalfTones(smoothed), 40) << "the steps along four edges turn into half tones";
  // Inside the quad and out in the sky nothing moves.
  EXPECT_EQ(smoothed.At(kSize / 2, kSize / 2)[0], plain.At(kSize / 2, kSize / 2)[0]);
  EXPECT_EQ(smoothed.At(1, 1)[0], 0);
  EXPECT_EQ(smoothed.At(kSize - 2, kSize - 2)[0], 0);
}

TEST(EdgeSmoothing, ASharpStraightEdgeStaysSharp) {
  TOV_REQUIRE_GL();
  render::RenderFrame f = PlainFrame();
  // Shifted by half a unit so its edge falls between pixel rows, not across them.
  f.Add(MeshKind::Quad, glm::scale(glm::translate(glm::mat4(1), {0, 0.05f, 0}), glm::vec3(3.0f)),
        {1, 0, 0, 1});
  // Along the middle row and column (crossing the edges away from the corners).
  const render::Image image = Render(f, true);
  for (int k = 0; k < kSize; ++k) {
    const uint8_t across = image.At(k, kSize / 2)[0], down = image.At(kSize / 2, k)[0];
    EXPECT_TRUE(across < 20 || across > 235) << "column " << k;
    EXPECT_TRUE(down < 20 || down > 235) << "row " << k;
  }
}

TEST(EdgeSmoothing, AMultisampledTargetIsNotSmoothedAgain) {
  TOV_REQUIRE_GL();
  const render::Image msaa = Render(SlantedQuad(), false, 4);
  const render::Image both = Render(SlantedQuad(), true, 4);
  EXPECT_EQ(msaa.pixels, both.pixels);
}

}  // namespace
}  // namespace tov
