/*
 * Supplies a ball-shaped collider from its radius and inherited center, leaving object scale to
 * the world-shape conversion.
 */
#pragma once
#include "engine/physics/collider.h"

namespace tov {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  CollisionShape Shape() const override { return CollisionShape::Sphere(radius, center); }
  static void Reflect(TypeBuilder<SphereCollider>& t) {
    t.Base<Collider>().Field("radius", &SphereCollider::radius);
  }
};

}  // namespace tov
