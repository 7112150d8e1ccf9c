/*
 * Exposes a box by its full edge lengths and halves them in Shape, because CollisionShape::Box
 * takes half extents.
 */
#pragma once
#include "engine/physics/collider.h"

namespace tov {

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};

  CollisionShape Shape() const override { return CollisionShape::Box(size * 0.5f, center); }
  static void Reflect(TypeBuilder<BoxCollider>& t) {
    t.Base<Collider>().Field("size", &BoxCollider::size);
  }
};

}  // namespace tov
