#pragma once
#include <glm/glm.hpp>

#include "engine/render/mesh_data.h"

namespace tov::gl {

// Pose of a primitive: translate, rotate (degrees, applied z, then x, then y
// like the scene's Euler angles) and scale.
glm::mat4 Trs(const glm::vec3& position, const glm::vec3& eulerDegrees = glm::vec3(0.0f),
              const glm::vec3& scale = glm::vec3(1.0f));

// Appends primitives to a MeshData. Every primitive is a unit shape placed by a
// matrix, painted with the current colour, tint and body part.
class MeshBuilder {
 public:
  // tint 1: the instance colour multiplies this colour; 0: the colour is kept.
  MeshBuilder& Color(const glm::vec3& rgb, float tint = 1.0f);
  MeshBuilder& Part(render::BodyPart part, const glm::vec3& pivot = glm::vec3(0.0f));
  MeshBuilder& Unlit(bool unlit);

  void Box(const glm::mat4& xf);  // unit cube centred
  void Frustum(const glm::mat4& xf, float bottomRadius, float topRadius, int segments,
               bool caps = true);  // height 1 along y, centred
  void Cylinder(const glm::mat4& xf, int segments) { Frustum(xf, 0.5f, 0.5f, segments); }
  void Cone(const glm::mat4& xf, int segments) { Frustum(xf, 0.5f, 0.0f, segments); }
  void Sphere(const glm::mat4& xf, int rings, int segments);  // radius 0.5
  void Quad(const glm::mat4& xf);                             // 1 x 1 in the xy plane, facing -z

  const render::MeshData& Data() const { return data_; }
  render::MeshData Take() { return std::move(data_); }

 private:
  uint32_t Vertex(const glm::mat4& xf, const glm::mat3& normalXf, const glm::vec3& p,
                  const glm::vec3& n);
  void Triangle(uint32_t a, uint32_t b, uint32_t c, bool flip);

  render::MeshData data_;
  glm::u8vec4 color_{255, 255, 255, 255};
  render::BodyPart part_ = render::BodyPart::Rigid;
  glm::vec3 pivot_{0.0f};
  bool unlit_ = false;
};

}  // namespace tov::gl
