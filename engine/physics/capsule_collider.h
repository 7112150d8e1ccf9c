/*
 * Passes radius, full height, axis index and the inherited center to CollisionShape::Capsule
 * unchanged, while Reflect adds the three capsule fields to those of the Collider base.
 */
#pragma once
#include "engine/physics/collider.h"

namespace tov {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // 0 = x, 1 = y, 2 = z

  CollisionShape Shape() const override {
    return CollisionShape::Capsule(radius, height, direction, center);
  }
  static void Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
  }
};

}  // namespace tov
