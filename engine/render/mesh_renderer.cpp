#include "engine/render/mesh_renderer.h"

#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/transform.h"

namespace tov {
namespace {

// Spread values for crowd members: the fractional golden-ratio sequence
// covers [0, 1) evenly whatever the number of members.
float NextSpread() {
  static uint32_t counter = 0;
  const double v = std::fmod(0.6180339887498949 * static_cast<double>(++counter), 1.0);
  return static_cast<float>(v) * 2.0f;  // seconds; longer than any run cycle
}

}  // namespace

glm::mat4 MeshRenderer::ModelMatrix() const {
  glm::mat4 m =
      glm::translate(transform()->localToWorldMatrix(), offset) * glm::mat4_cast(rotation);
  return glm::scale(m, scale);
}

void MeshRenderer::Awake() {
  spreadOffset_ = NextSpread();
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
  t.Field("mesh", &MeshRenderer::mesh)
      .Field("color", &MeshRenderer::color)
      .Field("emission", &MeshRenderer::emission)
      .Field("castShadow", &MeshRenderer::castShadow)
      .Field("shadowRadius", &MeshRenderer::shadowRadius)
      .Field("offset", &MeshRenderer::offset)
      .Field("rotation", &MeshRenderer::rotation)
      .Field("scale", &MeshRenderer::scale)
      .Field("timeOffset", &MeshRenderer::timeOffset);
}

TOV_REGISTER_COMPONENT(MeshRenderer)

}  // namespace tov
