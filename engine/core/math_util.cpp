/*
 * Converts between Euler degrees and quaternions, and steps a point towards a target without
 * overshooting.
 */
#include "engine/core/math_util.h"

#include <algorithm>
#include <cmath>

namespace tov {

glm::quat QuatFromEulerDegrees(const glm::vec3& deg) {
  glm::vec3 r = glm::radians(deg);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 EulerDegreesFromQuat(const glm::quat& q) {
  glm::mat4 m = glm::mat4_cast(q);
  float y = std::atan2(m[2][0], m[2][2]);
  // Rounding can push the matrix entry slightly past 1, where asin would give NaN.
  float x = std::asin(-std::clamp(m[2][1], -1.0f, 1.0f));
  float z = std::atan2(m[0][1], m[1][1]);
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (d[i] < 0) d[i] += 360.0f;
    // A tiny negative angle such as -0.000001 rounds to exactly 360 after the addition above, and
    // becomes 0 here.
    if (d[i] >= 360.0f) d[i] -= 360.0f;
  }
  return d;
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
  glm::vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDistance || len == 0.0f) return target;
  return current + d / len * maxDistance;
}

}  // namespace tov
