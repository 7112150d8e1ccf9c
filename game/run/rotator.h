#pragma once
#include <glm/glm.hpp>

#include "engine/core/field_codec.h"

namespace tov {

// Decoration that spins by `speed` degrees per second about x, y and z.
class Rotator : public Component {
 public:
  glm::vec3 speed{0.0f};

  void Update() override;

  static void Reflect(TypeBuilder<Rotator>& t) { t.Field("speed", &Rotator::speed); }
};

}  // namespace tov
