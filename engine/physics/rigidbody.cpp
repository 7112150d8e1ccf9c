/*
 * Holds the component's side of a physics body. Setters store requests in pending_ and velocity_,
 * while the pose getters read the live body from the physics scene. The lifecycle callbacks pass
 * the component on to the PhysicsSystem of its world, and do nothing when that world has none.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

namespace tov {

TOV_REGISTER_COMPONENT(Rigidbody)

namespace {
PhysicsSystem* SystemOf(const Component* c) {
  return PhysicsSystem::Of(c->gameObject()->world());
}

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

glm::vec3 Rigidbody::velocity() const {
  return velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  if (!Finite(v)) {
    Log::Error("Rigidbody velocity must be finite", name());
    return;
  }
  // Stored at once, so velocity() returns the new value straight away; the flag marks it as set by
  // a caller.
  velocity_ = v;
  pending_.value.velocitySet = true;
}

void Rigidbody::MovePosition(const glm::vec3& position) {
  if (!Finite(position)) {
    Log::Error("MovePosition needs a finite position", name());
    return;
  }
  // One target is kept: a later call overwrites an earlier one that is still pending.
  pending_.value.move = true;
  pending_.value.position = position;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
  pending_.value.turn = true;
  pending_.value.rotation = rotation;
}

glm::vec3 Rigidbody::position() const {
  PhysicsSystem* s = SystemOf(this);
  // With no system or no valid body id, the transform supplies the pose instead.
  BodyId id = s ? s->IdOf(this) : BodyId{};
  return id.valid() ? s->scene().GetBodyPosition(id) : transform()->position();
}

glm::quat Rigidbody::rotation() const {
  PhysicsSystem* s = SystemOf(this);
  BodyId id = s ? s->IdOf(this) : BodyId{};
  return id.valid() ? s->scene().GetBodyRotation(id) : transform()->rotation();
}

void Rigidbody::Awake() {
  // Registered even while disabled, so that its colliders stay quiet.
  if (PhysicsSystem* s = SystemOf(this)) s->Enabled(this);
}

void Rigidbody::OnEnable() {
  if (PhysicsSystem* s = SystemOf(this)) s->Enabled(this);
}

void Rigidbody::OnDisable() {
  if (PhysicsSystem* s = SystemOf(this)) s->Disabled(this);
}

void Rigidbody::OnDestroy() {
  if (PhysicsSystem* s = SystemOf(this)) s->Destroyed(this);
}

}  // namespace tov
