#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/particles/particle_system.h"

namespace tov {

// A one-per-kind effect object (the blood effects): moved to a spot and played again.
class ObjectAutoHide : public Component {
 public:
  std::vector<Ref<ParticleSystem>> particles;  // the first one is played

  void Play(glm::vec3 pos);
  void SetUp(glm::vec4 col);

  static void Reflect(TypeBuilder<ObjectAutoHide>& t) {
    t.Field("particles", &ObjectAutoHide::particles);
  }
};

}  // namespace tov
