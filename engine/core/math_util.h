#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tov {

// Euler angles in degrees, applied z first, then x, then y (roll, pitch, yaw).
glm::quat QuatFromEulerDegrees(const glm::vec3& degrees);
// The inverse, each angle in [0, 360).
glm::vec3 EulerDegreesFromQuat(const glm::quat& q);

inline float MoveTowards(float current, float target, float maxDelta) {
  float d = target - current;
  if (d <= maxDelta && d >= -maxDelta) return target;
  return current + (d > 0 ? maxDelta : -maxDelta);
}
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * glm::clamp(t, 0.0f, 1.0f);
}

}  // namespace tov
