#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/physics/aabb.h"
#include "engine/physics/physics_link.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/world_shape.h"

namespace tov {

class Rigidbody;

// Base of BoxCollider, SphereCollider and CapsuleCollider. It takes part in
// physics while enabled and its object is active in the hierarchy; it moves
// with the nearest Rigidbody on its object or an ancestor, else it is static.
// Its tag and layer are its object's. Changes to the fields take effect at the
// next physics step; ClosestPoint and bounds use them at once.
class Collider : public Component {
 public:
  bool isTrigger = false;
  glm::vec3 center{0.0f};  // in the object's local frame

  // The shape in the object's local frame (before the object's scale).
  virtual CollisionShape Shape() const = 0;
  // The shape in world space from the current fields and transform.
  WorldShape WorldGeometry() const;
  // The point of the collider nearest to position; position itself when inside.
  glm::vec3 ClosestPoint(const glm::vec3& position) const;
  Aabb bounds() const;
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Reflect(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
  }

 private:
  friend class PhysicsSystem;
  Fresh<int32_t> entry_{};  // index in the physics system, -1 when not registered
};

}  // namespace tov
