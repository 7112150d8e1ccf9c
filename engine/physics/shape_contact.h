#pragma once
#include <glm/glm.hpp>

#include "engine/physics/world_shape.h"

namespace tov {

// How two shapes meet. normal points from b towards a: moving a by
// normal * depth separates them. depth > 0 is penetration; depth <= 0 means
// apart (for round shapes -depth is the exact gap, for box pairs a lower bound).
struct ShapeContact {
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float depth = 0.0f;
  glm::vec3 point{0.0f};
};

ShapeContact ComputeContact(const WorldShape& a, const WorldShape& b);

// Touching counts as overlapping. Cheaper than ComputeContact.
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

}  // namespace tov
