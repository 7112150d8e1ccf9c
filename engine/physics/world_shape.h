#pragma once
#include <glm/glm.hpp>

#include "engine/physics/aabb.h"
#include "engine/physics/physics_types.h"

namespace tov {

// A collider's shape resolved into world space. Spheres and capsules are both
// a core segment p0..p1 (a point for a sphere) grown by radius; a box is a
// centre, three unit axes and half extents.
struct WorldShape {
  ShapeType type = ShapeType::Sphere;
  glm::vec3 center{0.0f};
  glm::mat3 axes{1.0f};  // columns: the box's local x, y, z in world space
  glm::vec3 halfExtents{0.0f};
  float radius = 0.0f;
  glm::vec3 p0{0.0f}, p1{0.0f};

  bool IsRound() const { return type != ShapeType::Box; }
  Aabb Bounds() const {  // inline: taken for every collider every step
    if (type == ShapeType::Box) return BoxBounds();
    glm::vec3 r(radius);
    return {glm::min(p0, p1) - r, glm::max(p0, p1) + r};
  }
  Aabb BoxBounds() const;
  // Half of the thinnest dimension: how far the shape may move in one go
  // without anything slipping past its middle.
  float HalfThickness() const;
  void Translate(const glm::vec3& d) {
    center += d;
    p0 += d;
    p1 += d;
  }
};

WorldShape MakeWorldShape(const CollisionShape& shape, const Pose& pose);

}  // namespace tov
