#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/tween/colour_target.h"

namespace tov::test {

// A colour that tweens can drive, standing in for a model's renderer.
struct TestTint : Component, IColourTarget {
  glm::vec4 colour{1.0f};
  glm::vec4 TweenColour() const override { return colour; }
  void SetTweenColour(const glm::vec4& c) override { colour = c; }
};

}  // namespace tov::test
