// PhysicsScene::Step: bodies move, the broadphase pairs colliders up, solid
// contacts of dynamic bodies are resolved in substeps, and the contacts that
// remain become events.
#include <algorithm>
#include <cmath>

#include "engine/physics/pair_sort.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/shape_contact.h"

namespace tov {

void PhysicsScene::Step(float dt) {
  events_.clear();
  stats_ = {};
  if (!(dt > 0) || !std::isfinite(dt)) {
    Error("Step: the time step must be a positive number");
    return;
  }
  BeginBodies(dt);
  BuildProxies(true);
  const uint64_t passiveBuilds = broadphase_.passiveBuilds();
  broadphase_.Update(proxies_);
  stats_.passiveGridBuilt = broadphase_.passiveBuilds() != passiveBuilds;
  stats_.proxies = proxies_.size();
  stats_.bigProxies = broadphase_.bigCount();
  FindCandidatePairs();
  Solve(dt);
  CollectContacts();
  tracker_.Update(
      current_, [this](ColliderId id) { return IsValid(id); }, events_);
  ReleaseSlots();
  queryGridValid_ = false;
}

void PhysicsScene::BeginBodies(float dt) {
  for (BodySlot& b : bodies_) {
    if (!b.alive) continue;
    b.inSolver = false;
    b.stepStart = b.position;
    b.stepMotion = glm::vec3(0);
    b.stepVelocity = glm::vec3(0);
    b.stepMoveTarget = false;
    bool target = b.hasMoveTarget, turn = b.hasMoveRotation;
    b.hasMoveTarget = b.hasMoveRotation = false;
    if (!b.enabled) continue;
    if (turn) b.rotation = b.moveRotation;
    if (b.type == BodyType::Kinematic) {
      if (target) {
        b.stepVelocity = (b.moveTarget - b.position) / dt;
        b.position = b.moveTarget;
      }
      if (target || turn) BodyMoved(b);
      continue;
    }
    if (b.useGravity) b.velocity += settings_.gravity * dt;
    if (target) {
      b.stepMotion = b.moveTarget - b.position;
      b.stepMoveTarget = true;
    } else {
      b.stepMotion = b.velocity * dt;
    }
    if (turn) BodyMoved(b);
  }
}

void PhysicsScene::BuildProxies(bool swept) const {
  proxies_.clear();
  for (uint32_t s = 0; s < colliders_.size(); ++s) {
    const ColliderSlot& c = colliders_[s];
    if (!ColliderActive(c)) continue;
    RefreshWorld(c);
    // Filled in place: a proxy built aside and copied in stalls on the copy.
    BroadphaseProxy& p = proxies_.emplace_back();
    p.slot = s;
    p.bounds = bounds_[s];  // current: the world shape is clean
    bool dynamic = IsDynamic(c);
    if (swept && dynamic) {
      // Covers the whole move of the step, with room for being pushed aside.
      const glm::vec3& d = bodies_[c.body].stepMotion;
      p.bounds = p.bounds.Merged(p.bounds.Translated(d)).Expanded(settings_.contactSlop + 0.01f);
    }
    p.layerBit = 1u << c.layer;
    p.layerMask = layerMask_[c.layer];
    p.active = c.trigger || dynamic;
    p.flags = (c.trigger ? kTriggerFlag : 0) | (c.body != kNone ? kBodyFlag : 0) |
              (dynamic ? kDynamicFlag : 0) | (c.hasIgnores ? kIgnoresFlag : 0);
    p.group = c.body;
  }
}

void PhysicsScene::FindCandidatePairs() {
  triggerPairs_.clear();
  solidPairs_.clear();
  broadphase_.FindPairs([&](const BroadphaseProxy& pi, const BroadphaseProxy& pj) {
    // A trigger pair needs a body on either side, a solid pair a dynamic one.
    uint8_t either = pi.flags | pj.flags;
    bool trigger = either & kTriggerFlag;
    if (trigger ? !(either & kBodyFlag) : !(either & kDynamicFlag)) return;
    if (pi.group != kNone && pi.group == pj.group) return;  // colliders of one body
    uint32_t sa = pi.slot, sb = pj.slot;
    if (sa > sb) std::swap(sa, sb);
    if (pi.flags & pj.flags & kIgnoresFlag) {
      const ColliderSlot& a = colliders_[sa];
      for (ColliderId id : a.ignores)
        if (id.slot == sb) return;
    }
    if (trigger) {
      triggerPairs_.push_back(PairKey(sa, sb));
    } else {
      SolidPair p;
      p.key = PairKey(sa, sb);
      p.a = sa;
      p.b = sb;
      solidPairs_.push_back(p);
    }
  });
  std::sort(solidPairs_.begin(), solidPairs_.end(),
            [](const SolidPair& x, const SolidPair& y) { return x.key < y.key; });
  stats_.candidatePairs = triggerPairs_.size() + solidPairs_.size();
}

void PhysicsScene::MoveBodyBy(BodySlot& b, const glm::vec3& d) {
  b.position += d;
  for (uint32_t s : b.colliders) {
    ColliderSlot& c = colliders_[s];
    c.pose.position += d;
    if (!c.worldDirty) {
      c.world.Translate(d);
      ShapeMoved(c);
    }
  }
}

void PhysicsScene::Solve(float dt) {
  solverBodies_.clear();
  for (const SolidPair& p : solidPairs_)
    for (uint32_t s : {p.a, p.b})
      if (IsDynamic(colliders_[s])) bodies_[colliders_[s].body].inSolver = true;

  int substeps = 1;
  for (uint32_t i = 0; i < bodies_.size(); ++i) {
    BodySlot& b = bodies_[i];
    if (!b.alive || !b.enabled || b.type != BodyType::Dynamic) continue;
    if (!b.inSolver) {
      MoveBodyBy(b, b.stepMotion);
      continue;
    }
    solverBodies_.push_back(i);
    // Each substep moves a body at most half the thickness of its thinnest
    // solid collider, so a contact is always caught before the body's middle
    // passes the surface, however thin the obstacle.
    float thin = INFINITY;
    for (uint32_t s : b.colliders) {
      const ColliderSlot& c = colliders_[s];
      if (c.enabled && !c.trigger) thin = std::min(thin, c.world.HalfThickness());
    }
    float len = glm::length(b.stepMotion);
    if (std::isfinite(thin) && len > 0) {
      float need = std::ceil(len / std::max(0.5f * thin, 1e-4f));
      substeps = std::max(substeps, static_cast<int>(std::min(need, 1e6f)));
    }
  }
  substeps = std::min(substeps, settings_.maxSubsteps);
  stats_.substeps = solverBodies_.empty() ? 0 : substeps;
  if (solverBodies_.empty()) return;

  float h = dt / static_cast<float>(substeps);
  for (int s = 0; s < substeps; ++s) {
    for (uint32_t i : solverBodies_) {
      BodySlot& b = bodies_[i];
      MoveBodyBy(b,
                 b.stepMoveTarget ? b.stepMotion / static_cast<float>(substeps) : b.velocity * h);
    }
    for (int it = 0; it < settings_.solverIterations; ++it)
      for (SolidPair& p : solidPairs_) ResolvePair(p);
  }
}

void PhysicsScene::ResolvePair(SolidPair& p) {
  ColliderSlot& ca = colliders_[p.a];
  ColliderSlot& cb = colliders_[p.b];
  RefreshWorld(ca);
  RefreshWorld(cb);
  ShapeContact k = ComputeContact(ca.world, cb.world);
  if (k.depth < 0) return;
  BodySlot* ba = IsDynamic(ca) ? &bodies_[ca.body] : nullptr;
  BodySlot* bb = IsDynamic(cb) ? &bodies_[cb.body] : nullptr;
  auto velocityOf = [&](const ColliderSlot& c, BodySlot* dyn) {
    if (dyn) return dyn->velocity;
    return c.body != kNone ? bodies_[c.body].stepVelocity : glm::vec3(0);
  };
  glm::vec3 vr = velocityOf(ca, ba) - velocityOf(cb, bb);
  if (!p.touched) {
    p.touched = true;
    p.point = k.point;
    p.normal = k.normal;
    p.relativeVelocity = vr;
  }
  if (k.depth <= settings_.contactSlop) return;
  float wa = ba ? ba->invMass : 0.0f, wb = bb ? bb->invMass : 0.0f;
  float w = wa + wb;
  if (w <= 0) return;
  float corr = (k.depth - settings_.contactSlop) / w;
  if (ba) MoveBodyBy(*ba, k.normal * (corr * wa));
  if (bb) MoveBodyBy(*bb, k.normal * (-corr * wb));

  float vn = glm::dot(vr, k.normal);
  if (vn >= 0) return;
  // Inelastic: the approaching speed goes; friction takes off sliding speed
  // up to its share of the normal impulse.
  float j = -vn / w;
  glm::vec3 vt = vr - k.normal * vn;
  float vtLen = glm::length(vt);
  float mu = ba && bb ? 0.5f * (ba->friction + bb->friction) : (ba ? ba->friction : bb->friction);
  glm::vec3 impulse = k.normal * j;
  if (vtLen > 1e-9f) impulse -= vt * (std::min(vtLen / w, mu * j) / vtLen);
  if (ba) ba->velocity += impulse * wa;
  if (bb) bb->velocity -= impulse * wb;
}

glm::vec3 PhysicsScene::StepDisplacement(const ColliderSlot& c) const {
  if (!IsDynamic(c)) return glm::vec3(0);
  const BodySlot& b = bodies_[c.body];
  return b.position - b.stepStart;
}

bool PhysicsScene::TriggerOverlap(const ColliderSlot& a, const ColliderSlot& b) const {
  if (a.world.type == ShapeType::Sphere && b.world.type == ShapeType::Sphere) {
    // The common crowd pair, without the call.
    glm::vec3 d = a.world.center - b.world.center;
    float r = a.world.radius + b.world.radius;
    if (glm::dot(d, d) <= r * r) return true;
  } else if (ShapesOverlap(a.world, b.world)) {
    return true;
  }
  // A dynamic body may have passed through during the step: sweep the pair's
  // relative move. A sphere sweeps into a capsule exactly; other shapes are
  // tested at points close enough that consecutive copies overlap.
  glm::vec3 d = StepDisplacement(a) - StepDisplacement(b);
  float len = glm::length(d);
  if (len < 1e-6f) return false;
  const WorldShape* moving = &a.world;
  const WorldShape* still = &b.world;
  if (a.world.type != ShapeType::Sphere && b.world.type == ShapeType::Sphere) {
    std::swap(moving, still);
    d = -d;
  }
  if (moving->type == ShapeType::Sphere) {
    WorldShape swept = *moving;
    swept.type = ShapeType::Capsule;
    swept.p0 = moving->center - d;
    swept.p1 = moving->center;
    return ShapesOverlap(swept, *still);
  }
  float thin = std::max(moving->HalfThickness(), 1e-3f);
  int samples = static_cast<int>(std::min(32.0f, std::ceil(len / thin)));
  for (int i = 0; i < samples; ++i) {
    WorldShape copy = *moving;
    copy.Translate(-d * (1.0f - static_cast<float>(i) / static_cast<float>(samples)));
    if (ShapesOverlap(copy, *still)) return true;
  }
  return false;
}

void PhysicsScene::CollectContacts() {
  current_.clear();
  auto record = [&](uint32_t sa, uint32_t sb, bool collision) -> ContactRecord& {
    const ColliderSlot& a = colliders_[sa];
    const ColliderSlot& b = colliders_[sb];
    ContactRecord& r = current_.emplace_back();
    r.key = PairKey(sa, sb);
    r.a = {sa, a.generation};
    r.b = {sb, b.generation};
    r.userA = a.user;
    r.userB = b.user;
    r.collision = collision;
    return r;
  };
  auto solidContact = [&](const SolidPair& p) {
    bool touching = p.touched;
    ShapeContact k;
    if (!touching) {
      // A later pair of the last iteration may have pushed these two together.
      RefreshWorld(colliders_[p.a]);
      RefreshWorld(colliders_[p.b]);
      k = ComputeContact(colliders_[p.a].world, colliders_[p.b].world);
      touching = k.depth >= 0;
    }
    if (!touching) return;
    ContactRecord& r = record(p.a, p.b, true);
    r.point = p.touched ? p.point : k.point;
    r.normal = p.touched ? p.normal : k.normal;
    r.relativeVelocity = p.relativeVelocity;
  };
  // The touching trigger pairs, sorted, and the solid pairs (sorted for the
  // solver) share no key: merged, the contacts come out in key order and the
  // tracker need not sort them.
  touchingTriggers_.clear();
  for (uint64_t key : triggerPairs_) {
    const ColliderSlot& a = colliders_[key >> 32];
    const ColliderSlot& b = colliders_[key & 0xffffffffu];
    RefreshWorld(a);
    RefreshWorld(b);
    if (TriggerOverlap(a, b)) touchingTriggers_.push_back(key);
  }
  SortPairKeys(touchingTriggers_, pairScratch_);
  size_t t = 0, s = 0;
  while (t < touchingTriggers_.size() || s < solidPairs_.size()) {
    if (s == solidPairs_.size() ||
        (t < touchingTriggers_.size() && touchingTriggers_[t] < solidPairs_[s].key)) {
      uint64_t key = touchingTriggers_[t++];
      record(static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key), false);
    } else {
      solidContact(solidPairs_[s++]);
    }
  }
  stats_.contacts = current_.size();
}

void PhysicsScene::ReleaseSlots() {
  freeColliders_.insert(freeColliders_.end(), pendingFreeColliders_.begin(),
                        pendingFreeColliders_.end());
  pendingFreeColliders_.clear();
}

}  // namespace tov
