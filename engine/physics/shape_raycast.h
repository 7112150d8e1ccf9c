#pragma once
#include <glm/glm.hpp>

#include "engine/physics/world_shape.h"

namespace tov {

// Ray origin + dir * t (dir of unit length), 0 <= t <= maxDistance. A ray that
// starts inside the shape does not hit it. On a hit, t and the outward
// surface normal are written.
bool RaycastShape(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& dir,
                  float maxDistance, float& t, glm::vec3& normal);

}  // namespace tov
