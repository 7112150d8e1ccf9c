#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_scene.h"

namespace tov {

class Collider;
class Rigidbody;
class Transform;
class World;

// The physics of one World. Every physics step (after FixedUpdate):
//  1. sync: bodies, then colliders, take the poses of their objects' world
//     transforms (only those whose transform or an ancestor changed), their
//     shapes, trigger flags, layers and body settings;
//  2. the scene steps;
//  3. dynamic bodies and bodies moved with MovePosition write their pose back
//     into their transforms;
//  4. contact callbacks, in the scene's event order (trigger exits, enters,
//     stays, then collision enters), each event first to collider a's side,
//     then to b's. A side is the collider's object and, when different, the
//     object of its Rigidbody; every live component of an active object gets
//     the call, in component order, disabled components too.
// A collider whose object is destroyed while touching triggers gives the
// other sides their OnTriggerExit at once, during the destruction; the
// scene's later exit for it is not delivered again. Destroying only the
// collider component, or the whole World, delivers no exits.
class PhysicsSystem : public EngineSystem {
 public:
  static constexpr int kOrder = 100;

  PhysicsSystem();
  // The physics system of the world, or null when it has none.
  static PhysicsSystem* Of(World& world);

  PhysicsScene& scene() { return scene_; }
  const PhysicsScene& scene() const { return scene_; }

  void FixedStep(World& world, float dt) override;
  // Step 1 on its own, for queries between steps.
  void SyncTransforms();

  // Component registration, called from the components' hooks. Enabled
  // registers on first use and takes the component's active-and-enabled state.
  void Enabled(Collider* c);
  void Disabled(Collider* c);
  void Destroyed(Collider* c);
  void Enabled(Rigidbody* b);
  void Disabled(Rigidbody* b);
  void Destroyed(Rigidbody* b);

  // The scene id of a collider, registering it (disabled if it is not active) when needed.
  ColliderId IdOf(Collider* c);
  BodyId IdOf(const Rigidbody* b) const;
  Rigidbody* AttachedBody(const Collider* c) const;
  // The collider component behind a scene collider, or null once it is gone.
  Collider* ColliderOf(ColliderId id) const;

  void IgnoreCollision(Collider* a, Collider* b, bool ignore);

 private:
  struct ColliderEntry {
    Ref<Collider> ref;
    Collider* raw = nullptr;
    Transform* transform = nullptr;  // raw's, kept here so that it can be fetched ahead
    ColliderId id;
    uint64_t version = 0;                      // transform version last pushed
    uintptr_t chain = 0;                       // the parents it had then
    int body = -1;                             // body entry it is attached to
    const Transform* bodyTransform = nullptr;  // that body's
    bool onBodyObject = false;                 // on the same object as that body
    bool resolveBody = true;
    glm::vec3 scale{1.0f};
    // What its place on the body depends on, as last sent: the local changes
    // of the transforms from its own up to the body's (not included), and
    // the body transform's scale.
    uint32_t localChanges = 0;
    glm::vec3 bodyScale{1.0f};
    CollisionShape shape;
    bool trigger = false;
    int layer = 0;
  };
  struct BodyEntry {
    Ref<Rigidbody> ref;
    Rigidbody* raw = nullptr;
    Transform* transform = nullptr;  // raw's, kept here so that it can be fetched ahead
    BodyId id;
    uint64_t version = 0;
    bool kinematic = true, gravity = true;
    float mass = 1.0f;
    bool moved = false;  // moved by MovePosition/MoveRotation in this step
    // Its transform's world scale, and whether a turn of it keeps what sits
    // on it unstretched, as of the version above: the collider sync reads
    // them for every collider on the body, and would otherwise bring two
    // more cache lines of the body's transform in for each.
    glm::vec3 scale{1.0f};
    bool turnsWithoutStretch = true;
    std::vector<int> colliders;  // attached collider entries
  };

  int Register(Collider* c, bool watch = false);
  int Register(Rigidbody* b);
  void DropDeadEntries();
  void SyncBodies();
  void SyncColliders();
  void WriteBack();
  void Deliver(World& world);
  void Send(World& world, Collider* self, Collider* other, const PhysicsEvent& e, bool selfIsA);
  void MarkSubtreeForBody(Rigidbody* b);
  void SetAttachment(int colliderEntry, int body);
  void BuildContactIndex();

  PhysicsScene scene_;
  std::vector<ColliderEntry> colliders_;
  std::vector<BodyEntry> bodies_;
  std::vector<int> freeColliders_, freeBodies_;
  // The bodies whose pose the step may change (dynamic ones and those moved
  // with MovePosition or MoveRotation), listed by the body sync in entry order:
  // the write-back visits only these instead of every body of a crowd.
  std::vector<int> writeBack_;
  // Colliders registered by IdOf, maybe before their component ever woke up:
  // such a component is destroyed without OnDestroy, so these entries are the
  // only ones that can outlive their component unannounced (awoken colliders
  // and every body, registered from Awake or OnEnable, always hear
  // OnDestroy). Only these are checked for a dead reference every step; all
  // other entries use their raw pointer.
  std::vector<std::pair<int, ColliderId>> watched_;
  // Contacts of the last step by collider slot, built when a collider is destroyed.
  std::vector<uint32_t> contactStart_, contactList_;
  bool contactIndexValid_ = false;
  // The world's change counters at the last collider sync.
  uint64_t seenLayerChanges_ = 0, seenParentChanges_ = 0;
};

}  // namespace tov
