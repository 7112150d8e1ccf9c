#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/render/mesh_kind.h"

namespace tov {

// Draws one built-in mesh at its object. The mesh pose is the object's world
// matrix times the local offset, rotation and scale below, so a gameplay
// object keeps its own transform (and colliders) while its look is tuned.
// Figure meshes (Hero, Enemy, Boss) take their motion from a BakedAnimation
// on the same object or a parent.
class MeshRenderer : public Component {
 public:
  render::MeshKind mesh = render::MeshKind::Cube;
  glm::vec4 color{1.0f};      // alpha below 1 draws it see-through
  float emission = 0.0f;      // 0..1: share of the colour shown unlit
  bool castShadow = false;    // a soft blob shadow on the ground below it
  float shadowRadius = 0.0f;  // 0: from the mesh's footprint and scale
  glm::vec3 offset{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  // Seconds added to the clip time so members of a crowd do not move in
  // step; negative picks a spread value when the renderer wakes.
  float timeOffset = -1.0f;

  // Object world matrix times the local pose.
  glm::mat4 ModelMatrix() const;
  // The time offset in use (the spread value when timeOffset is negative).
  float EffectiveTimeOffset() const { return timeOffset >= 0.0f ? timeOffset : spreadOffset_; }

  void Awake() override;
  static void Reflect(TypeBuilder<MeshRenderer>& t);

 private:
  float spreadOffset_ = 0.0f;
};

}  // namespace tov
