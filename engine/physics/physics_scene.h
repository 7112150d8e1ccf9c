#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/broadphase.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/spatial_grid.h"
#include "engine/physics/world_shape.h"

namespace tov {

struct ColliderDesc {
  CollisionShape shape;
  Pose pose;  // world pose
  bool isTrigger = false;
  bool enabled = true;
  int layer = 0;
  uint64_t user = 0;
  BodyId body;  // optional: the collider then moves with this body
};

struct BodyDesc {
  BodyType type = BodyType::Kinematic;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 velocity{0.0f};
  bool useGravity = true;
  bool enabled = true;
  float mass = 1.0f;
  float friction = 0.5f;
};

struct PhysicsSettings {
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  float cellSize = 1.0f;  // broadphase grid cell edge
  int maxSubsteps = 16;   // per step, for fast dynamic bodies
  int solverIterations = 4;
  float contactSlop = 0.005f;  // resting contacts keep this much overlap
};

struct PhysicsStepStats {
  size_t proxies = 0;
  size_t bigProxies = 0;
  bool passiveGridBuilt = false;  // the broadphase listed the passive proxies anew
  size_t candidatePairs = 0;      // after the pair rules
  size_t contacts = 0;
  int substeps = 0;
};

// Colliders and rigid bodies on plain data, stepped at a fixed rate.
//
// A collider without a body is static. Which pairs interact:
//  - a pair with a trigger makes trigger events when at least one of the two
//    has a body (kinematic or dynamic); two bodiless colliders never do, so
//    two static triggers stay silent and a static trigger needs a body to
//    notice anything;
//  - two solid colliders make collision events, and are pushed apart, when at
//    least one belongs to a dynamic body;
//  - colliders of the same body, disabled colliders, colliders of disabled
//    bodies, layers the matrix ignores and pairs set with IgnoreCollision
//    never interact.
// Contacts are compared step to step: a pair that stops interacting for any
// reason (apart, disabled, removed, ignored, layer changed) gets its exit at
// the next step. Events of a step are listed in the order of PhysicsEventType,
// each group by pair key (lower slot, higher slot).
class PhysicsScene {
 public:
  explicit PhysicsScene(const PhysicsSettings& settings = {});

  const PhysicsSettings& settings() const { return settings_; }
  void SetGravity(const glm::vec3& g) { settings_.gravity = g; }
  void SetCellSize(float size);

  // Bad arguments (stale ids, negative sizes, non-finite values) are refused
  // with a message to this handler; nothing else happens.
  void SetErrorHandler(std::function<void(const std::string&)> handler) {
    errorHandler_ = std::move(handler);
  }
  const std::string& lastError() const { return lastError_; }

  // ---- colliders
  ColliderId AddCollider(const ColliderDesc& desc);
  void RemoveCollider(ColliderId id);
  bool IsValid(ColliderId id) const;
  size_t colliderCount() const { return colliderCount_; }

  void SetShape(ColliderId id, const CollisionShape& shape);
  // World pose. For a collider on a body this sets where it sits on the body.
  void SetPose(ColliderId id, const Pose& pose);
  void SetTrigger(ColliderId id, bool isTrigger);
  void SetEnabled(ColliderId id, bool enabled);
  void SetLayer(ColliderId id, int layer);
  void SetUser(ColliderId id, uint64_t user);
  // Attaching keeps the collider's world pose; an invalid body detaches it.
  void Attach(ColliderId id, BodyId body);

  Pose GetPose(ColliderId id) const;
  const CollisionShape* GetShape(ColliderId id) const;
  bool IsTrigger(ColliderId id) const;
  bool IsEnabled(ColliderId id) const;
  int GetLayer(ColliderId id) const;
  uint64_t GetUser(ColliderId id) const;
  BodyId GetBody(ColliderId id) const;
  WorldShape GetWorldShape(ColliderId id) const;

  // ---- bodies
  BodyId AddBody(const BodyDesc& desc);
  // Its colliders stay where they are, as static colliders.
  void RemoveBody(BodyId id);
  bool IsValid(BodyId id) const;

  // Immediate move; no sweep, no velocity.
  void SetBodyPose(BodyId id, const glm::vec3& position, const glm::quat& rotation);
  // Moves the body to this position during the next step. A kinematic body
  // gets the matching velocity for its contacts; a dynamic one is swept there
  // and pushed out of what it runs into.
  void MovePosition(BodyId id, const glm::vec3& position);
  void MoveRotation(BodyId id, const glm::quat& rotation);
  void SetVelocity(BodyId id, const glm::vec3& v);
  void SetBodyType(BodyId id, BodyType type);
  void SetUseGravity(BodyId id, bool on);
  void SetBodyEnabled(BodyId id, bool on);
  void SetMass(BodyId id, float mass);
  void SetFriction(BodyId id, float friction);

  glm::vec3 GetBodyPosition(BodyId id) const;
  glm::quat GetBodyRotation(BodyId id) const;
  glm::vec3 GetVelocity(BodyId id) const;
  BodyType GetBodyType(BodyId id) const;
  bool GetUseGravity(BodyId id) const;

  // ---- filters
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  void IgnoreCollision(ColliderId a, ColliderId b, bool ignore = true);
  bool GetIgnoreCollision(ColliderId a, ColliderId b) const;

  // ---- simulation
  void Step(float dt);
  const std::vector<PhysicsEvent>& events() const { return events_; }
  const PhysicsStepStats& lastStepStats() const { return stats_; }
  // The pairs in contact after the last step.
  const std::vector<ContactRecord>& contacts() const { return tracker_.contacts(); }

  // ---- queries (enabled colliders only)
  // The collider's point nearest to `point`: `point` itself when inside.
  glm::vec3 ClosestPoint(ColliderId id, const glm::vec3& point) const;
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RayHit& hit,
               uint32_t layerMask = 0xffffffffu, bool hitTriggers = true) const;
  std::vector<ColliderId> OverlapSphere(const glm::vec3& center, float radius,
                                        uint32_t layerMask = 0xffffffffu,
                                        bool hitTriggers = true) const;
  std::vector<ColliderId> OverlapShape(const CollisionShape& shape, const Pose& pose,
                                       uint32_t layerMask = 0xffffffffu,
                                       bool hitTriggers = true) const;

 private:
  static constexpr uint32_t kNone = 0xffffffffu;
  enum ProxyFlag : uint8_t { kTriggerFlag = 1, kBodyFlag = 2, kDynamicFlag = 4, kIgnoresFlag = 8 };

  // Four cache lines. Every step places each collider of a moved body and
  // takes the bounds of every collider: the fields those read come first
  // and fill three lines; what only a change of shape, a query or an event
  // reads comes last.
  struct alignas(64) ColliderSlot {
    bool alive = false;
    bool enabled = true;
    bool trigger = false;
    bool atBodyOrigin = false;  // the offsets are exactly none
    mutable bool worldDirty = true;
    uint8_t layer = 0;
    bool hasIgnores = false;  // !ignores.empty(), on the line the proxies read
    uint32_t body = kNone;
    Pose pose;                       // world
    glm::vec3 offsetPosition{0.0f};  // relative to the body
    glm::quat offsetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable WorldShape world;
    std::vector<ColliderId> ignores;
    uint32_t generation = 0;
    CollisionShape shape;
    uint64_t user = 0;
  };
  struct BodySlot {
    uint32_t generation = 0;
    bool alive = false;
    bool enabled = true;
    BodyType type = BodyType::Kinematic;
    bool useGravity = true;
    float invMass = 1.0f;
    float friction = 0.5f;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f};
    bool hasMoveTarget = false, hasMoveRotation = false;
    glm::vec3 moveTarget{0.0f};
    glm::quat moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // During a step:
    glm::vec3 stepStart{0.0f}, stepMotion{0.0f}, stepVelocity{0.0f};
    bool stepMoveTarget = false;
    bool inSolver = false;
    std::vector<uint32_t> colliders;
  };
  struct SolidPair {
    uint64_t key;
    uint32_t a, b;  // collider slots, a < b
    bool touched = false;
    glm::vec3 point{0.0f}, normal{0.0f}, relativeVelocity{0.0f};
  };

  bool Error(const std::string& text) const;
  // The slot an id names, or null (with an error naming op, unless op is
  // null). Inline: every body's pose goes through here each step.
  ColliderSlot* Collider(ColliderId id, const char* op) {
    return const_cast<ColliderSlot*>(static_cast<const PhysicsScene*>(this)->Collider(id, op));
  }
  const ColliderSlot* Collider(ColliderId id, const char* op) const {
    if (id.slot < colliders_.size()) {
      const ColliderSlot& c = colliders_[id.slot];
      if (c.alive && c.generation == id.generation) return &c;
    }
    return Unknown(op, "collider");
  }
  BodySlot* Body(BodyId id, const char* op) {
    return const_cast<BodySlot*>(static_cast<const PhysicsScene*>(this)->Body(id, op));
  }
  const BodySlot* Body(BodyId id, const char* op) const {
    if (id.slot < bodies_.size()) {
      const BodySlot& b = bodies_[id.slot];
      if (b.alive && b.generation == id.generation) return &b;
    }
    return Unknown(op, "body");
  }
  // Reports an unknown id of a collider or body to op; null.
  std::nullptr_t Unknown(const char* op, const char* what) const;
  bool ColliderActive(const ColliderSlot& c) const {
    return c.alive && c.enabled && (c.body == kNone || (bodyState_[c.body] & kBodyEnabled));
  }
  bool IsDynamic(const ColliderSlot& c) const {
    return c.body != kNone && (bodyState_[c.body] & kBodyDynamic);
  }
  void UpdateBodyState(uint32_t slot) {
    const BodySlot& b = bodies_[slot];
    bodyState_[slot] = static_cast<uint8_t>((b.enabled ? kBodyEnabled : 0) |
                                            (b.type == BodyType::Dynamic ? kBodyDynamic : 0));
  }
  void SetOffset(ColliderSlot& c, const BodySlot& b, const glm::vec3& position,
                 const glm::quat& rotation);
  void PlaceOnBody(ColliderSlot& c, const BodySlot& b);
  // Every change of a slot's resolved shape that leaves it clean (a
  // resolve, a shift) takes its bounds for the step's proxies at once.
  uint32_t SlotOf(const ColliderSlot& c) const {
    return static_cast<uint32_t>(&c - colliders_.data());
  }
  void ShapeMoved(const ColliderSlot& c) const { bounds_[SlotOf(c)] = c.world.Bounds(); }
  // Inline: the step asks for every collider, and most are up to date.
  void RefreshWorld(const ColliderSlot& c) const {
    if (c.worldDirty) ResolveWorld(c);
  }
  void ResolveWorld(const ColliderSlot& c) const;
  void DetachFromBody(uint32_t slot);
  void BodyMoved(BodySlot& b);
  void Invalidate() { queryGridValid_ = false; }
  void BuildProxies(bool swept) const;
  void EnsureQueryGrid() const;

  // Step phases.
  void BeginBodies(float dt);
  void FindCandidatePairs();
  void Solve(float dt);
  void ResolvePair(SolidPair& p);
  void MoveBodyBy(BodySlot& b, const glm::vec3& d);
  void CollectContacts();
  bool TriggerOverlap(const ColliderSlot& a, const ColliderSlot& b) const;
  glm::vec3 StepDisplacement(const ColliderSlot& c) const;
  void ReleaseSlots();

  PhysicsSettings settings_;
  std::function<void(const std::string&)> errorHandler_;
  mutable std::string lastError_;

  std::vector<ColliderSlot> colliders_;
  // Per collider slot, the bounds of its resolved shape while that is clean
  // (see ShapeMoved). A large crowd's step places every member collider on
  // its moved body, then lists every collider's bounds: taken in the first
  // visit, they save the proxy pass two more cache lines of each slot (the
  // resolved shape), which the four-line slots of 10,000 colliders have long
  // pushed out of the cache by then.
  mutable std::vector<Aabb> bounds_;
  std::vector<BodySlot> bodies_;
  // Per body slot, whether it is enabled and dynamic (kBodyEnabled,
  // kBodyDynamic), kept apart from the slots: the step asks both for every
  // collider on a body, and would otherwise bring in a line of each body
  // slot (5,000 of them in a large crowd) for two bits.
  enum BodyStateBit : uint8_t { kBodyEnabled = 1, kBodyDynamic = 2 };
  std::vector<uint8_t> bodyState_;
  std::vector<uint32_t> freeColliders_, pendingFreeColliders_, freeBodies_;
  size_t colliderCount_ = 0;
  uint32_t layerMask_[kPhysicsLayerCount];

  mutable std::vector<BroadphaseProxy> proxies_;
  Broadphase broadphase_;     // the step's
  mutable SpatialGrid grid_;  // the queries'
  mutable bool queryGridValid_ = false;

  std::vector<uint64_t> triggerPairs_;  // candidate pair keys
  std::vector<uint64_t> touchingTriggers_, pairScratch_;
  std::vector<SolidPair> solidPairs_;
  std::vector<uint32_t> solverBodies_;
  std::vector<ContactRecord> current_;
  ContactTracker tracker_;
  std::vector<PhysicsEvent> events_;
  PhysicsStepStats stats_;
};

}  // namespace tov
