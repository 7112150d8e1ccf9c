/*
 * Registers the collider components and connects each collider to the PhysicsSystem of its world.
 * The geometry queries rebuild the world shape from the live fields and transform on every call,
 * so they do not depend on a physics step. The enable, disable and destroy callbacks only forward
 * to the system, and do nothing when the world has none.
 */
#include "engine/physics/collider.h"

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/closest_point.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace tov {

TOV_REGISTER_COMPONENT(Collider)
TOV_REGISTER_COMPONENT(BoxCollider)
TOV_REGISTER_COMPONENT(SphereCollider)
TOV_REGISTER_COMPONENT(CapsuleCollider)

WorldShape Collider::WorldGeometry() const {
  const Transform* t = transform();
  Pose pose;
  pose.position = t->position();
  pose.rotation = t->rotation();
  // Shape() is given before scaling, so the pose has to carry the scale too.
  pose.scale = t->lossyScale();
  return MakeWorldShape(Shape(), pose);
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& position) const {
  return ClosestPointOnShape(WorldGeometry(), position);
}

Aabb Collider::bounds() const {
  return WorldGeometry().Bounds();
}

Rigidbody* Collider::attachedRigidbody() const {
  if (entry_.value > 0)
    if (PhysicsSystem* s = PhysicsSystem::Of(gameObject()->world())) return s->AttachedBody(this);
  return GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
  if (PhysicsSystem* s = PhysicsSystem::Of(gameObject()->world())) s->Enabled(this);
}

void Collider::OnDisable() {
  if (PhysicsSystem* s = PhysicsSystem::Of(gameObject()->world())) s->Disabled(this);
}

void Collider::OnDestroy() {
  if (PhysicsSystem* s = PhysicsSystem::Of(gameObject()->world())) s->Destroyed(this);
}

}  // namespace tov
