// Far figures draw their coarse version, near ones the full one: the cost of
// a crowd on the software renderer is mostly its triangles.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/gl/procedural_meshes.h"
#include "tests/platform/gl/gl_test_context.h"

namespace tov {
namespace {

using render::MeshKind;
using testing::GlTestContext;
using testing::PlainFrame;

constexpr int kSize = 128;
constexpr float kDefaultPixels = 160.0f;  // the renderer's own threshold

int64_t Triangles(const render::MeshData& m) {
  return static_cast<int64_t>(m.indices.size() / 3);
}

// Draws `kind` at each depth in front of the camera (at z = -10) with the
// given threshold and returns the triangles drawn.
int64_t Drawn(MeshKind kind, std::initializer_list<float> depths, float pixels) {
  render::RenderFrame f = PlainFrame();
  for (float depth : depths)
    f.Add(kind, glm::translate(glm::mat4(1), {0, -0.5f, depth - 10.0f}), {1, 1, 1, 1});
  GlTestContext& gl = GlTestContext::Get();
  gl.Renderer().SetLowDetailPixels(pixels);
  gl.Render(f, kSize, kSize);
  gl.Renderer().SetLowDetailPixels(kDefaultPixels);
  return gl.Renderer().Stats().triangles;
}

TEST(LowDetail, AFigurePastItsDistanceDrawsTheCoarseVersion) {
  TOV_REQUIRE_GL();
  for (MeshKind kind : {MeshKind::Hero, MeshKind::Enemy, MeshKind::Boss}) {
    SCOPED_TRACE(render::MeshKindName(kind));
    const int64_t full = Triangles(gl::BuildMesh(kind));
    const int64_t coarse = Triangles(gl::BuildLowDetailMesh(kind));
    ASSERT_GT(full, coarse);
    // About 60 pixels tall at 4 units, 8 at 30: one each side of 30.
    EXPECT_EQ(Drawn(kind, {4.0f}, 30.0f), full);
    EXPECT_EQ(Drawn(kind, {30.0f}, 30.0f), coarse);
    EXPECT_EQ(Drawn(kind, {4.0f, 30.0f}, 30.0f), full + coarse);
    EXPECT_EQ(Drawn(kind, {4.0f, 30.0f}, 0.0f), 2 * full) << "0: always full detail";
  }
}

TEST(LowDetail, ABallKeepsItsFullMeshWhereAFigureGoesCoarse) {
  TOV_REQUIRE_GL();
  // Both about 50 pixels tall at 5 units; a threshold of 100 makes the figure coarse only.
  EXPECT_EQ(Drawn(MeshKind::Hero, {5.0f}, 100.0f),
            Triangles(gl::BuildLowDetailMesh(MeshKind::Hero)));
  EXPECT_EQ(Drawn(MeshKind::Sphere, {5.0f}, 100.0f), Triangles(gl::BuildMesh(MeshKind::Sphere)));
  EXPECT_EQ(Drawn(MeshKind::Sphere, {40.0f}, 100.0f),
            Triangles(gl::BuildLowDetailMesh(MeshKind::Sphere)));
}

}  // namespace
}  // namespace tov
