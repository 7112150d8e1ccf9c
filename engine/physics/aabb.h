/*
 * Axis-aligned box arithmetic on the min and max corners; apart from the overlap test, each
 * operation returns a new box and leaves its operands unchanged.
 */
#pragma once
#include <glm/glm.hpp>

namespace tov {

struct Aabb {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  // Inclusive on each axis, so boxes that merely share a face count as overlapping.
  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
           min.z <= o.max.z && o.min.z <= max.z;
  }
  Aabb Merged(const Aabb& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
  Aabb Expanded(float margin) const { return {min - glm::vec3(margin), max + glm::vec3(margin)}; }
  Aabb Translated(const glm::vec3& d) const { return {min + d, max + d}; }
};

}  // namespace tov
