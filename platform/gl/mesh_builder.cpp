/*
 * Builds triangle meshes from simple solids, each placed by a matrix and appended to the same
 * vertex and index arrays. Color, Part and Unlit set state that is stamped on every vertex added
 * afterwards, so they have to be called before the shape they apply to. The shapes compute points
 * and normals in their own unit space and pass them through Vertex and Triangle, which apply the
 * matrix and keep the winding consistent. Trs makes a placement matrix from position, angles and
 * scale.
 */
#include "platform/gl/mesh_builder.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace tov::gl {

namespace {
constexpr float kPi = 3.14159265358979f;

// A negative determinant means the matrix mirrors the shape, for example a scale of (-1, 1, 1),
// which would turn its triangles inside out unless their order is reversed.
bool Mirrors(const glm::mat4& xf) {
  return glm::determinant(glm::mat3(xf)) < 0.0f;
}
// The inverse transpose keeps normals perpendicular to surfaces under uneven scale. It needs an
// invertible matrix, so no scale axis may be zero.
glm::mat3 NormalMatrix(const glm::mat4& xf) {
  return glm::transpose(glm::inverse(glm::mat3(xf)));
}
}  // namespace

// A point is scaled first, then turned about z, x and y in that order, and moved last.
glm::mat4 Trs(const glm::vec3& position, const glm::vec3& eulerDegrees, const glm::vec3& scale) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m = glm::rotate(m, glm::radians(eulerDegrees.y), glm::vec3(0, 1, 0));
  m = glm::rotate(m, glm::radians(eulerDegrees.x), glm::vec3(1, 0, 0));
  m = glm::rotate(m, glm::radians(eulerDegrees.z), glm::vec3(0, 0, 1));
  return glm::scale(m, scale);
}

MeshBuilder& MeshBuilder::Color(const glm::vec3& rgb, float tint) {
  // Adding 0.5 before the cut to a byte rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, and 1.0
  // becomes 255.5, stored as 255. The tint goes into the alpha byte.
  const glm::vec3 c = glm::clamp(rgb, 0.0f, 1.0f) * 255.0f + 0.5f;
  color_ = glm::u8vec4(c.r, c.g, c.b, glm::clamp(tint, 0.0f, 1.0f) * 255.0f + 0.5f);
  return *this;
}

MeshBuilder& MeshBuilder::Part(render::BodyPart part, const glm::vec3& pivot) {
  part_ = part;
  pivot_ = pivot;
  return *this;
}

MeshBuilder& MeshBuilder::Unlit(bool unlit) {
  unlit_ = unlit;
  return *this;
}

uint32_t MeshBuilder::Vertex(const glm::mat4& xf, const glm::mat3& normalXf, const glm::vec3& p,
                             const glm::vec3& n) {
  render::MeshVertex v;
  v.position = glm::vec3(xf * glm::vec4(p, 1.0f));
  // An unlit vertex carries a zero normal as its mark. The pivot below is stored as given, not
  // transformed by xf, so it must already be in the finished mesh's space.
  v.normal = unlit_ ? glm::vec3(0.0f) : glm::normalize(normalXf * n);
  v.color = color_;
  v.pivot = pivot_;
  v.part = part_;
  data_.vertices.push_back(v);
  return static_cast<uint32_t>(data_.vertices.size() - 1);
}

void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c, bool flip) {
  data_.indices.push_back(a);
  data_.indices.push_back(flip ? c : b);
  data_.indices.push_back(flip ? b : c);
}

void MeshBuilder::Box(const glm::mat4& xf) {
  const glm::mat3 nx = NormalMatrix(xf);
  const bool flip = Mirrors(xf);
  // Each face: normal, and two axes u, v with cross(u, v) = normal.
  const glm::vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
  // A unit cube around the origin. Faces share no vertices, since each corner needs a different
  // normal per face: 24 vertices and 36 indices.
  for (const auto& f : faces) {
    const glm::vec3 n = f[0], u = f[1], v = f[2];
    const glm::vec3 c = n * 0.5f;
    const uint32_t i0 = Vertex(xf, nx, c - u * 0.5f - v * 0.5f, n);
    const uint32_t i1 = Vertex(xf, nx, c + u * 0.5f - v * 0.5f, n);
    const uint32_t i2 = Vertex(xf, nx, c + u * 0.5f + v * 0.5f, n);
    const uint32_t i3 = Vertex(xf, nx, c - u * 0.5f + v * 0.5f, n);
    Triangle(i0, i1, i2, flip);
    Triangle(i0, i2, i3, flip);
  }
}

// A cone or cylinder one unit high along y, from -0.5 to 0.5. Each side segment has its own four
// vertices.
void MeshBuilder::Frustum(const glm::mat4& xf, float bottomRadius, float topRadius, int segments,
                          bool caps) {
  const glm::mat3 nx = NormalMatrix(xf);
  const bool flip = Mirrors(xf);
  // Side normal tilts up when the top is narrower.
  const float slope = bottomRadius - topRadius;
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2.0f * kPi * i / segments, a1 = 2.0f * kPi * (i + 1) / segments;
    const glm::vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
    const glm::vec3 n0 = glm::normalize(d0 + glm::vec3(0, slope, 0));
    const glm::vec3 n1 = glm::normalize(d1 + glm::vec3(0, slope, 0));
    const uint32_t b0 = Vertex(xf, nx, d0 * bottomRadius + glm::vec3(0, -0.5f, 0), n0);
    const uint32_t b1 = Vertex(xf, nx, d1 * bottomRadius + glm::vec3(0, -0.5f, 0), n1);
    const uint32_t t0 = Vertex(xf, nx, d0 * topRadius + glm::vec3(0, 0.5f, 0), n0);
    const uint32_t t1 = Vertex(xf, nx, d1 * topRadius + glm::vec3(0, 0.5f, 0), n1);
    // Going round by increasing angle moves from +z towards +x.
    Triangle(b0, b1, t1, flip);
    // With a top radius of 0 both top vertices coincide, so the second triangle would have no
    // area.
    if (topRadius > 0.0f) Triangle(b0, t1, t0, flip);
  }
  if (!caps) return;
  for (int side = 0; side < 2; ++side) {
    const float y = side == 0 ? -0.5f : 0.5f;
    const float r = side == 0 ? bottomRadius : topRadius;
    if (r <= 0.0f) continue;
    const glm::vec3 n(0, side == 0 ? -1.0f : 1.0f, 0);
    const uint32_t centre = Vertex(xf, nx, glm::vec3(0, y, 0), n);
    for (int i = 0; i < segments; ++i) {
      const float a0 = 2.0f * kPi * i / segments, a1 = 2.0f * kPi * (i + 1) / segments;
      const uint32_t p0 = Vertex(xf, nx, glm::vec3(std::sin(a0) * r, y, std::cos(a0) * r), n);
      const uint32_t p1 = Vertex(xf, nx, glm::vec3(std::sin(a1) * r, y, std::cos(a1) * r), n);
      if (side == 0)
        Triangle(centre, p1, p0, flip);
      else
        Triangle(centre, p0, p1, flip);
    }
  }
}

void MeshBuilder::Sphere(const glm::mat4& xf, int rings, int segments) {
  const glm::mat3 nx = NormalMatrix(xf);
  const bool flip = Mirrors(xf);
  // The builder may already hold other shapes, so grid indices start from here. The grid repeats
  // the first column at the end: 8 rings and 12 segments make 9 * 13 = 117 vertices.
  const uint32_t first = static_cast<uint32_t>(data_.vertices.size());
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * r / rings;  // 0 at the top
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2.0f * kPi * s / segments;
      const glm::vec3 d(std::sin(phi) * std::sin(theta), std::cos(phi),
                        std::sin(phi) * std::cos(theta));
      Vertex(xf, nx, d * 0.5f, d);
    }
  }
  const uint32_t stride = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = first + r * stride + s, b = a + 1;
      const uint32_t c = a + stride, d = c + 1;
      // Top row a-b, lower row c-d; angle grows from +z towards +x.
      if (r != 0) Triangle(a, b, c, !flip);
      // Each cell loses the triangle that collapses at a pole, so at least 2 rings are needed to
      // get any surface. The order a, b, c winds inwards, which is why flip is negated here.
      if (r != rings - 1) Triangle(b, d, c, !flip);
    }
  }
}

// A unit square in the xy plane facing -z, with a single side: back-face culling hides it from +z.
void MeshBuilder::Quad(const glm::mat4& xf) {
  const glm::mat3 nx = NormalMatrix(xf);
  const bool flip = Mirrors(xf);
  const glm::vec3 n(0, 0, -1);
  const uint32_t a = Vertex(xf, nx, {-0.5f, -0.5f, 0}, n);
  const uint32_t b = Vertex(xf, nx, {-0.5f, 0.5f, 0}, n);
  const uint32_t c = Vertex(xf, nx, {0.5f, 0.5f, 0}, n);
  const uint32_t d = Vertex(xf, nx, {0.5f, -0.5f, 0}, n);
  Triangle(a, b, c, flip);
  Triangle(a, c, d, flip);
}

}  // namespace tov::gl
