/*
 * World queries of PhysicsScene. Raycast and the overlap tests share a lazily built grid: it
 * yields candidates, the layer and trigger filters thin them out, and an exact shape test decides.
 * ClosestPoint reads a single collider and skips the grid. Invalid input is reported through Error
 * and gives an empty or unchanged result.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/closest_point.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/shape_contact.h"
#include "engine/physics/shape_raycast.h"

namespace tov {

void PhysicsScene::EnsureQueryGrid() const {
  // The grid is reused until queryGridValid_ is cleared. Its entries are indices into proxies_, so
  // the two must be rebuilt together.
  if (queryGridValid_) return;
  BuildProxies(false);
  grid_.Build(proxies_);
  queryGridValid_ = true;
}

glm::vec3 PhysicsScene::ClosestPoint(ColliderId id, const glm::vec3& point) const {
  const ColliderSlot* c = Collider(id, "ClosestPoint");
  // An unknown id returns the point itself, the same answer as for a point inside the shape.
  if (!c) return point;
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
    Error("ClosestPoint: the point is not finite");
    return point;
  }
  RefreshWorld(*c);
  return ClosestPointOnShape(c->world, point);
}

bool PhysicsScene::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RayHit& hit, uint32_t layerMask, bool hitTriggers) const {
  float len = glm::length(direction);
  // Written as a negated comparison so that a NaN length is rejected too. An infinite maxDistance
  // is allowed; only NaN is refused.
  if (!(len > 1e-12f) || !std::isfinite(len) || !std::isfinite(origin.x) ||
      !std::isfinite(origin.y) || !std::isfinite(origin.z) || std::isnan(maxDistance)) {
    Error("Raycast: the origin and direction must be finite and the direction not zero");
    return false;
  }
  if (maxDistance < 0) return false;
  // Unit length makes t a world distance: a direction of (0, 0, 2) casts the same ray as (0, 0,
  // 1).
  glm::vec3 dir = direction / len;
  EnsureQueryGrid();
  bool found = false;
  float best = maxDistance;
  uint32_t bestSlot = kNone;
  glm::vec3 bestNormal(0);
  grid_.Ray(origin, dir, maxDistance, [&](uint32_t i) -> float {
    uint32_t s = proxies_[i].slot;
    const ColliderSlot& c = colliders_[s];
    // The shift binds tighter than the mask: with layer 3 and layerMask 8, 8 >> 3 & 1 is 1 and the
    // collider stays in.
    if (!(layerMask >> c.layer & 1u) || (!hitTriggers && c.trigger)) return best;
    float t;
    glm::vec3 n;
    // On equal distances the lower slot wins, so the result does not depend on the order in which
    // the grid visits candidates: slots 7 and 4 both hit at 2.5 report slot 4.
    if (RaycastShape(c.world, origin, dir, best, t, n) &&
        (t < best || (t == best && s < bestSlot))) {
      found = true;
      best = t;
      bestSlot = s;
      bestNormal = n;
    }
    return best;
  });
  if (!found) return false;
  hit.collider = {bestSlot, colliders_[bestSlot].generation};
  hit.user = colliders_[bestSlot].user;
  hit.distance = best;
  hit.point = origin + dir * best;
  hit.normal = bestNormal;
  return true;
}

std::vector<ColliderId> PhysicsScene::OverlapShape(const CollisionShape& shape, const Pose& pose,
                                                   uint32_t layerMask, bool hitTriggers) const {
  std::vector<ColliderId> out;
  if (!std::isfinite(pose.position.x) || !std::isfinite(pose.position.y) ||
      !std::isfinite(pose.position.z)) {
    Error("OverlapShape: the pose is not finite");
    return out;
  }
  WorldShape probe = MakeWorldShape(shape, pose);
  EnsureQueryGrid();
  grid_.Query(probe.Bounds(), [&](uint32_t i) {
    uint32_t s = proxies_[i].slot;
    const ColliderSlot& c = colliders_[s];
    if (!(layerMask >> c.layer & 1u) || (!hitTriggers && c.trigger)) return;
    if (ShapesOverlap(probe, c.world)) out.push_back({s, c.generation});
  });
  // The grid visits candidates in its own cell order; sorting by slot gives callers a stable one.
  std::sort(out.begin(), out.end(), [](ColliderId x, ColliderId y) { return x.slot < y.slot; });
  return out;
}

std::vector<ColliderId> PhysicsScene::OverlapSphere(const glm::vec3& center, float radius,
                                                    uint32_t layerMask, bool hitTriggers) const {
  // The negated test also catches NaN. A radius of zero passes and probes a single point.
  if (!(radius >= 0) || !std::isfinite(radius)) {
    Error("OverlapSphere: the radius must be zero or positive");
    return {};
  }
  Pose pose;
  pose.position = center;
  return OverlapShape(CollisionShape::Sphere(radius), pose, layerMask, hitTriggers);
}

}  // namespace tov
