/*
 * Static front end that forwards each call to the PhysicsSystem of the current world. System finds
 * it, or logs an error naming the operation, and the caller then falls back to a neutral result:
 * false, an empty list or zero gravity. Raycast and OverlapSphere sync transforms before they ask
 * the scene, then translate its collider ids back into Collider pointers.
 */
#include "engine/physics/physics.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"

namespace tov {
namespace {

PhysicsSystem* System(const char* op) {
  // HasCurrent is asked first so that World::Current() is called only when a world exists.
  PhysicsSystem* s = World::HasCurrent() ? PhysicsSystem::Of(World::Current()) : nullptr;
  if (!s) Log::Error(std::string(op) + ": there is no world with physics");
  return s;
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
  PhysicsSystem* s = System("Physics.Raycast");
  if (!s) return false;
  // Must come before the scene query, which would otherwise test colliders at their positions from
  // the last sync.
  s->SyncTransforms();
  RayHit h;
  if (!s->scene().Raycast(origin, direction, maxDistance, h, layerMask,
                          triggers == QueryTriggerInteraction::Collide))
    return false;
  Collider* c = s->ColliderOf(h.collider);
  // An id without a component counts as a miss. hit is filled only after this check, so on false
  // the caller's struct keeps its old contents.
  if (!c) return false;
  hit.collider = c;
  hit.rigidbody = s->AttachedBody(c);
  hit.transform = c->transform();
  hit.point = h.point;
  hit.normal = h.normal;
  hit.distance = h.distance;
  return true;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius,
                                              uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  PhysicsSystem* s = System("Physics.OverlapSphere");
  if (!s) return out;
  s->SyncTransforms();
  for (ColliderId id : s->scene().OverlapSphere(center, radius, layerMask,
                                                triggers == QueryTriggerInteraction::Collide))
    if (Collider* c = s->ColliderOf(id)) out.push_back(c);
  return out;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsSystem* s = System("Physics.IgnoreLayerCollision"))
    s->scene().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  PhysicsSystem* s = System("Physics.GetIgnoreLayerCollision");
  // False also when there is no physics system, so it does not prove that the layers collide.
  return s && s->scene().GetIgnoreLayerCollision(a, b);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (PhysicsSystem* s = System("Physics.IgnoreCollision")) s->IgnoreCollision(a, b, ignore);
}

glm::vec3 Physics::gravity() {
  PhysicsSystem* s = System("Physics.gravity");
  return s ? s->scene().settings().gravity : glm::vec3(0);
}

void Physics::SetGravity(const glm::vec3& g) {
  if (PhysicsSystem* s = System("Physics.SetGravity")) s->scene().SetGravity(g);
}

void Physics::SyncTransforms() {
  if (PhysicsSystem* s = System("Physics.SyncTransforms")) s->SyncTransforms();
}

}  // namespace tov
