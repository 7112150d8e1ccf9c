// Faces of two parts of one model that lie in the same plane and face the
// same way flicker in stripes (they win the depth test by turns). The gate
// frame had them where its posts met the top beam.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <tuple>

#include "platform/gl/procedural_meshes.h"

namespace tov {
namespace {

using render::MeshData;
using render::MeshKind;

void Append(MeshData& to, const MeshData& from, const glm::mat4& m) {
  const auto base = static_cast<uint32_t>(to.vertices.size());
  for (render::MeshVertex v : from.vertices) {
    v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
    v.normal = glm::normalize(glm::mat3(m) * v.normal);
    to.vertices.push_back(v);
  }
  for (uint32_t i : from.indices) to.indices.push_back(base + i);
}

// Pairs of same-facing, coplanar, overlapping axis-aligned triangles that
// share no corner (so they belong to different parts).
int CoplanarOverlaps(const MeshData& mesh) {
  struct Tri {
    uint32_t v[3];
    glm::vec2 lo, hi;
  };
  std::map<std::tuple<int, int, long>, std::vector<Tri>> planes;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t* idx = &mesh.indices[t];
    const glm::vec3 a = mesh.vertices[idx[0]].position, b = mesh.vertices[idx[1]].position,
                    c = mesh.vertices[idx[2]].position;
    const glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-9f) continue;
    const glm::vec3 u = glm::normalize(n);
    int axis = -1;
    for (int k = 0; k < 3; ++k)
      if (std::abs(u[k]) > 0.9999f) axis = k;
    if (axis < 0) continue;
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;
    Tri tri{
        {idx[0], idx[1], idx[2]},
        glm::min(glm::min(glm::vec2(a[i], a[j]), glm::vec2(b[i], b[j])), glm::vec2(c[i], c[j])),
        glm::max(glm::max(glm::vec2(a[i], a[j]), glm::vec2(b[i], b[j])), glm::vec2(c[i], c[j]))};
    planes[{axis, u[axis] > 0 ? 1 : -1, std::lround(a[axis] * 1e4)}].push_back(tri);
  }
  int found = 0;
  for (const auto& [key, tris] : planes)
    for (size_t p = 0; p < tris.size(); ++p)
      for (size_t q = p + 1; q < tris.size(); ++q) {
        const Tri &s = tris[p], &t = tris[q];
        bool shared = false;
        for (uint32_t x : s.v)
          for (uint32_t y : t.v) shared |= mesh.vertices[x].position == mesh.vertices[y].position;
        const glm::vec2 lo = glm::max(s.lo, t.lo), hi = glm::min(s.hi, t.hi);
        if (!shared && hi.x - lo.x > 1e-4f && hi.y - lo.y > 1e-4f) {
          ++found;
          ADD_FAILURE() << "faces along axis " << std::get<0>(key) << " at "
                        << std::get<2>(key) * 1e-4 << " overlap from (" << lo.x << ", " << lo.y
                        << ") to (" << hi.x << ", " << hi.y << ")";
        }
      }
  return found;
}

TEST(CoplanarFaces, GateFramesAndTrackPartsHaveNoneThatCanStripe) {
  EXPECT_EQ(CoplanarOverlaps(gl::BuildMesh(MeshKind::GateFrame)), 0);

  // Posts at both ends of a beam, as the run draws a gate panel's frame.
  MeshData gate;
  Append(gate, gl::BuildMesh(MeshKind::GateBeam), glm::scale(glm::mat4(1.0f), {3.8f, 1, 1}));
  for (float x : {-1.9f, 1.9f})
    Append(gate, gl::BuildMesh(MeshKind::GatePost), glm::translate(glm::mat4(1.0f), {x, 0, 0}));
  EXPECT_EQ(CoplanarOverlaps(gate), 0);

  MeshData track;
  for (MeshKind k : {MeshKind::TrackFloor, MeshKind::TrackRail, MeshKind::TrackTrim})
    Append(track, gl::BuildMesh(k), glm::mat4(1.0f));
  EXPECT_EQ(CoplanarOverlaps(track), 0);
}

}  // namespace
}  // namespace tov
