/*
 * Checks the generated meshes as plain data, with no drawing and no GL context. A parameterised
 * test runs over the kinds from 0 up to Count and verifies the winding of the full mesh and, where
 * there is one, of its low-detail version. The other tests compare extents through Measure and
 * look at the body part and colour stored in the vertices, which posing and tinting rely on.
 */
#include "platform/gl/procedural_meshes.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace tov {
namespace {

using render::MeshKind;

// Starts inside out, with lo at 1e9 and hi at -1e9, so the first vertex sets both corners. A mesh
// without vertices leaves it inside out.
struct Bounds {
  glm::vec3 lo{1e9f}, hi{-1e9f};
};

Bounds Measure(const render::MeshData& mesh) {
  Bounds b;
  for (const auto& v : mesh.vertices) {
    b.lo = glm::min(b.lo, v.position);
    b.hi = glm::max(b.hi, v.position);
  }
  return b;
}

class EveryMesh : public ::testing::TestWithParam<int> {};

// Compares the normal given by the vertex order with the sum of the three shading normals; a
// positive dot product means that they agree. A failed ASSERT leaves only this helper, so the
// calling test carries on after it.
void ExpectOutwardTriangles(MeshKind kind, const render::MeshData& mesh) {
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  int facing = 0, lit = 0;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    // The indices are checked before they are used to reach into the vertex list just below.
    for (int k = 0; k < 3; ++k) ASSERT_LT(mesh.indices[i + k], mesh.vertices.size());
    const auto& a = mesh.vertices[mesh.indices[i]];
    const auto& b = mesh.vertices[mesh.indices[i + 1]];
    const auto& c = mesh.vertices[mesh.indices[i + 2]];
    const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    // The cross product's length is twice the triangle's area, so a sliver gives no usable
    // direction. A zero normal marks an unlit vertex, which has nothing to compare with. Both are
    // left out of lit as well as facing.
    if (glm::length(n) < 1e-9f || glm::length(a.normal) < 0.5f) continue;  // slivers, unlit
    ++lit;
    if (glm::dot(n, a.normal + b.normal + c.normal) > 0.0f) ++facing;
  }
  // Winding agrees with the shading normals, so back-face culling keeps the outside.
  EXPECT_EQ(facing, lit) << render::MeshKindName(kind);
}

TEST_P(EveryMesh, IsAListOfTrianglesFacingOutward) {
  const auto kind = static_cast<MeshKind>(GetParam());
  const render::MeshData mesh = gl::BuildMesh(kind);
  ASSERT_FALSE(mesh.vertices.empty()) << render::MeshKindName(kind);
  ExpectOutwardTriangles(kind, mesh);
  const render::MeshData low = gl::BuildLowDetailMesh(kind);
  // An empty result means that the kind has no coarse version, and the test ends here as passed.
  if (low.vertices.empty()) return;
  ExpectOutwardTriangles(kind, low);
  // The coarse version is much cheaper and keeps the same size.
  EXPECT_LT(low.indices.size() * 2, mesh.indices.size()) << render::MeshKindName(kind);
  const Bounds full = Measure(mesh), coarse = Measure(low);
  EXPECT_NEAR(coarse.lo.y, full.lo.y, 0.05f);
  EXPECT_NEAR(coarse.hi.y, full.hi.y, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, EveryMesh,
                         ::testing::Range(0, static_cast<int>(MeshKind::Count)),
                         [](const auto& info) {
                           // GoogleTest needs names that are unique within the suite and made of
                           // letters, digits and underscores, so MeshKindName must return such a
                           // name for each kind below Count.
                           return std::string(
                               render::MeshKindName(static_cast<MeshKind>(info.param)));
                         });

struct SizeCase {
  MeshKind kind;
  glm::vec3 lo, hi;  // documented extent
  // Allowed error on each axis, in mesh units: 0.001 for the simple shapes and up to 0.03 for the
  // modelled ones.
  float tolerance;
};

TEST(ProceduralMeshes, HaveTheirDocumentedSize) {
  const SizeCase cases[] = {
      {MeshKind::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 0.001f},
      {MeshKind::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 0.001f},
      {MeshKind::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, 0.001f},
      {MeshKind::TrackSegment, {-5.3f, -0.6f, 0}, {5.3f, 0.33f, 10}, 0.02f},
      {MeshKind::StairStep, {-2.0f, -0.5f, 0}, {2.0f, 0.0f, 1.0f}, 0.02f},
      {MeshKind::Coin, {-0.5f, -0.5f, -0.08f}, {0.5f, 0.5f, 0.08f}, 0.02f},
      {MeshKind::Crate, {-0.52f, 0, -0.52f}, {0.52f, 1.0f, 0.52f}, 0.03f},
      {MeshKind::MovingBlock, {-0.8f, 0, -0.51f}, {0.8f, 1.01f, 0.51f}, 0.02f},
  };
  for (const SizeCase& c : cases) {
    const Bounds b = Measure(gl::BuildMesh(c.kind));
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(b.lo[k], c.lo[k], c.tolerance) << render::MeshKindName(c.kind) << " axis " << k;
      EXPECT_NEAR(b.hi[k], c.hi[k], c.tolerance) << render::MeshKindName(c.kind) << " axis " << k;
    }
  }
}

TEST(ProceduralMeshes, FiguresStandOnTheirFeetOneUnitTallFacingForward) {
  for (MeshKind kind : {MeshKind::Hero, MeshKind::Enemy, MeshKind::Boss}) {
    const render::MeshData mesh = gl::BuildMesh(kind);
    const Bounds b = Measure(mesh);
    EXPECT_NEAR(b.lo.y, 0.0f, 0.01f) << render::MeshKindName(kind);
    EXPECT_GT(b.hi.y, 0.95f) << render::MeshKindName(kind);
    EXPECT_LT(b.hi.y, 1.2f) << render::MeshKindName(kind);
    // The weapon sticks out in front (+z), not behind.
    EXPECT_GT(b.hi.z, -b.lo.z) << render::MeshKindName(kind);
    // One vertex on either leg and one on either arm is enough; |= keeps a flag set once it has
    // been found.
    bool legs = false, arms = false;
    for (const auto& v : mesh.vertices) {
      legs |= v.part == render::BodyPart::LeftLeg || v.part == render::BodyPart::RightLeg;
      arms |= v.part == render::BodyPart::GunArms || v.part == render::BodyPart::RightArm;
    }
    EXPECT_TRUE(legs && arms) << render::MeshKindName(kind) << " has no posable limbs";
  }
}

TEST(ProceduralMeshes, TintablePartsAreWhiteSoTheInstanceColourShowsAsIs) {
  // The hero's body takes the crowd colour; its gun keeps its own.
  const render::MeshData hero = gl::BuildMesh(MeshKind::Hero);
  // Vertex alpha serves as the tint switch here: 255 goes with parts that take the instance
  // colour, 0 with parts that keep their own. A tinted part has to be white, since any darker
  // value would dim the instance colour multiplied into it.
  bool tintedWhite = false, fixedDark = false;
  for (const auto& v : hero.vertices) {
    if (v.color.a == 255 && v.color.r == 255 && v.color.g == 255 && v.color.b == 255)
      tintedWhite = true;
    if (v.color.a == 0 && v.color.r < 80) fixedDark = true;
  }
  EXPECT_TRUE(tintedWhite);
  EXPECT_TRUE(fixedDark);
}

}  // namespace
}  // namespace tov
