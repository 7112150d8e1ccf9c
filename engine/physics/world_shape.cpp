/*
 * Resolves a local collision shape and a pose into world-space geometry, and maps event types to
 * names. MakeWorldShape fills the size members its shape type uses and leaves the others at zero.
 * BoxBounds and HalfThickness then work from those results without needing the pose again.
 */
#include "engine/physics/world_shape.h"

#include <algorithm>
#include <cmath>

namespace tov {

const char* PhysicsEventTypeName(PhysicsEventType t) {
  switch (t) {
    case PhysicsEventType::TriggerExit:
      return "TriggerExit";
    case PhysicsEventType::TriggerEnter:
      return "TriggerEnter";
    case PhysicsEventType::TriggerStay:
      return "TriggerStay";
    case PhysicsEventType::CollisionExit:
      return "CollisionExit";
    case PhysicsEventType::CollisionEnter:
      return "CollisionEnter";
    case PhysicsEventType::CollisionStay:
      return "CollisionStay";
  }
  return "?";
}

WorldShape MakeWorldShape(const CollisionShape& shape, const Pose& pose) {
  WorldShape w;
  w.type = shape.type;
  glm::vec3 s = glm::abs(pose.scale);
  w.axes = glm::mat3_cast(pose.rotation);
  // The signed scale is used here so a mirrored object mirrors its offset, while sizes use the
  // absolute s.
  w.center = pose.position + w.axes * (shape.center * pose.scale);
  switch (shape.type) {
    case ShapeType::Box:
      w.halfExtents = shape.halfExtents * s;
      w.p0 = w.p1 = w.center;
      break;
    case ShapeType::Sphere:
      w.radius = shape.radius * std::max({s.x, s.y, s.z});
      w.p0 = w.p1 = w.center;
      break;
    case ShapeType::Capsule: {
      int ax = std::clamp(shape.axis, 0, 2);
      float cross = std::max(s[(ax + 1) % 3], s[(ax + 2) % 3]);
      w.radius = shape.radius * cross;
      // Height includes both caps: height 2 and radius 0.5 at scale 1 give half 0.5. A height
      // below the diameter clamps to 0, which leaves a sphere.
      float half = std::max(0.0f, shape.height * s[ax] * 0.5f - w.radius);
      glm::vec3 dir = w.axes[ax];
      w.p0 = w.center - dir * half;
      w.p1 = w.center + dir * half;
      break;
    }
  }
  return w;
}

Aabb WorldShape::BoxBounds() const {
  glm::vec3 e;
  // A cube of half extent 0.5 turned 45 degrees about y reaches about 0.707 along x and z.
  for (int i = 0; i < 3; ++i)
    e[i] = std::abs(axes[0][i]) * halfExtents.x + std::abs(axes[1][i]) * halfExtents.y +
           std::abs(axes[2][i]) * halfExtents.z;
  return {center - e, center + e};
}

float WorldShape::HalfThickness() const {
  if (type == ShapeType::Box) return std::min({halfExtents.x, halfExtents.y, halfExtents.z});
  return radius;
}

}  // namespace tov
