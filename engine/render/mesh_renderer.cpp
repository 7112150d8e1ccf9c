#include "engine/render/mesh_renderer.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace tov {
namespace {

[[maybe_unused]] const bool kRegistered = [] {
  RegisterEngineSystem({MeshRendererRegistry::kOrder, [] { return std::make_unique<MeshRendererRegistry>(); }});
  return true;
}();

// Spread values for crowd members: the fractional golden-ratio sequence
// covers [0, 1) evenly whatever the number of members.
float NextSpread() {
  static uint32_t counter = 0;
  const double v = std::fmod(0.6180339887498949 * static_cast<double>(++counter), 1.0);
  return static_cast<float>(v) * 2.0f;  // seconds; longer than any run cycle
}

}  // namespace

glm::mat4 MeshRenderer::ModelMatrix() const {
  glm::mat4 m = glm::translate(transform()->localToWorldMatrix(), offset) * glm::mat4_cast(rotation);
  return glm::scale(m, scale);
}

void MeshRenderer::Awake() { spreadOffset_ = NextSpread(); }

void MeshRenderer::OnEnable() {
  if (auto* reg = gameObject()->world().GetSystem<MeshRendererRegistry>()) reg->Add(this);
}

void MeshRenderer::OnDisable() {
  if (auto* reg = gameObject()->world().GetSystem<MeshRendererRegistry>()) reg->Remove(this);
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

void MeshRendererRegistry::Add(MeshRenderer* r) {
  if (r->slot_.index >= 0) return;
  r->slot_.index = static_cast<int>(renderers_.size());
  renderers_.push_back(r);
}

void MeshRendererRegistry::Remove(MeshRenderer* r) {
  const int i = r->slot_.index;
  if (i < 0 || i >= static_cast<int>(renderers_.size()) || renderers_[i] != r) return;
  renderers_[i] = renderers_.back();
  renderers_[i]->slot_.index = i;
  renderers_.pop_back();
  r->slot_.index = -1;
}

}  // namespace tov
