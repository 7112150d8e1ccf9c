#include "engine/physics/physics_system.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefetch.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

namespace tov {
namespace {

[[maybe_unused]] const bool kRegistered = [] {
  RegisterEngineSystem({PhysicsSystem::kOrder, [] { return std::make_unique<PhysicsSystem>(); }});
  return true;
}();

// Changes when the collider's object gets another parent anywhere above it.
uintptr_t ParentChain(const Transform* t) {
  uintptr_t h = 0;
  for (const Transform* p = t->parent(); p; p = p->parent())
    h = h * 1000003u ^ reinterpret_cast<uintptr_t>(p);
  return h;
}

bool SameShape(const CollisionShape& a, const CollisionShape& b) {
  return a.type == b.type && a.center == b.center && a.halfExtents == b.halfExtents &&
         a.radius == b.radius && a.height == b.height && a.axis == b.axis;
}

// Position and scale come from the transform's cached world matrix (the
// scale as the length of each axis); the rotation from the parents' rotations.
glm::vec3 ScaleOf(const Transform* t) {
  const glm::mat4& m = t->localToWorldMatrix();
  return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

Pose PoseOf(const Transform* t, const glm::vec3& scale) {
  Pose p;
  p.position = glm::vec3(t->localToWorldMatrix()[3]);
  p.rotation = t->rotation();
  p.scale = scale;
  return p;
}

Pose PoseOf(const Transform* t) {
  return PoseOf(t, ScaleOf(t));
}

// The local changes of t and its parents below the body's transform.
uint32_t LocalChangesBelow(const Transform* t, const Transform* body) {
  uint32_t sum = 0;
  for (; t && t != body; t = t->parent()) sum += t->localChanges();
  return sum;
}

// Under a parent scaled alike on every axis, a turn of the body cannot
// stretch what sits on it.
bool TurnsWithoutStretch(const Transform* body) {
  if (!body->parent()) return true;
  glm::vec3 s = body->parent()->lossyScale();
  return s.x == s.y && s.y == s.z;
}

bool SameScale(const glm::vec3& a, const glm::vec3& b) {
  return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-6f)));
}

// The sync passes read a few fields of each entry's component and of its
// object's transform, which lie all over the heap: for a crowd of thousands
// that is a cache miss per read. Each pass asks for the component and the
// transform of the entry kAhead places on (both pointers sit in the entry, so
// asking waits for nothing), and the loads of many entries overlap.
constexpr size_t kAhead = 16;

// A component's fields end within its first 128 bytes; a transform's first
// 192 hold its dirty flag, version, change counts and the world pose a
// refresh writes.
template <class Entry>
void PrefetchAhead(const std::vector<Entry>& entries, size_t i) {
  if (i + kAhead >= entries.size()) return;
  const Entry& ahead = entries[i + kAhead];
  if (!ahead.raw) return;
  PrefetchBytes(ahead.raw, 128);
  PrefetchBytes(ahead.transform, 192);
}

bool ValidLayer(int layer) {
  return layer >= 0 && layer < kPhysicsLayerCount;
}

}  // namespace

PhysicsSystem::PhysicsSystem() {
  scene_.SetErrorHandler([](const std::string& m) { Log::Error(m); });
}

PhysicsSystem* PhysicsSystem::Of(World& world) {
  return world.GetSystem<PhysicsSystem>();
}

// ---------------------------------------------------------------- registration

int PhysicsSystem::Register(Collider* c, bool watch) {
  if (c->entry_.value > 0) return c->entry_.value - 1;
  int index;
  if (!freeColliders_.empty()) {
    index = freeColliders_.back();
    freeColliders_.pop_back();
  } else {
    index = static_cast<int>(colliders_.size());
    colliders_.emplace_back();
  }
  ColliderEntry& e = colliders_[index];
  e = ColliderEntry{};
  e.ref.Reset(c);
  e.raw = c;
  e.transform = c->transform();
  ColliderDesc d;
  d.shape = c->Shape();
  d.pose = PoseOf(e.transform);
  d.isTrigger = c->isTrigger;
  e.layer = c->gameObject()->layer();
  if (ValidLayer(e.layer))
    d.layer = e.layer;
  else
    Log::Error("collider on layer " + std::to_string(e.layer) + ", outside 0..31; it uses layer 0",
               c->name());
  d.enabled = c->isActiveAndEnabled();
  d.user = static_cast<uint64_t>(index);
  e.id = scene_.AddCollider(d);
  e.scale = d.pose.scale;
  e.shape = d.shape;
  e.trigger = d.isTrigger;
  e.version = c->transform()->version();
  e.chain = ParentChain(c->transform());
  e.resolveBody = true;
  c->entry_.value = index + 1;
  if (watch) watched_.emplace_back(index, e.id);
  return index;
}

int PhysicsSystem::Register(Rigidbody* b) {
  if (b->entry_.value > 0) return b->entry_.value - 1;
  int index;
  if (!freeBodies_.empty()) {
    index = freeBodies_.back();
    freeBodies_.pop_back();
  } else {
    index = static_cast<int>(bodies_.size());
    bodies_.emplace_back();
  }
  BodyEntry& e = bodies_[index];
  e = BodyEntry{};
  e.ref.Reset(b);
  e.raw = b;
  e.transform = b->transform();
  BodyDesc d;
  d.type = b->isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
  Pose pose = PoseOf(b->transform());
  d.position = pose.position;
  d.rotation = pose.rotation;
  d.velocity = b->velocity_;
  d.useGravity = b->useGravity;
  d.enabled = b->isActiveAndEnabled();
  e.id = scene_.AddBody(d);
  e.kinematic = b->isKinematic;
  e.gravity = b->useGravity;
  e.mass = 1.0f;
  e.version = b->transform()->version();
  e.scale = b->transform()->lossyScale();
  e.turnsWithoutStretch = TurnsWithoutStretch(b->transform());
  b->pending_.value = {};
  b->entry_.value = index + 1;
  if (b->mass != 1.0f) {
    scene_.SetMass(e.id, b->mass);
    bodies_[index].mass = b->mass;
  }
  MarkSubtreeForBody(b);
  return index;
}

void PhysicsSystem::MarkSubtreeForBody(Rigidbody* b) {
  for (Collider* c : b->gameObject()->GetComponentsInChildren<Collider>(true))
    if (c->entry_.value > 0) colliders_[c->entry_.value - 1].resolveBody = true;
}

void PhysicsSystem::SetAttachment(int index, int body) {
  ColliderEntry& e = colliders_[index];
  if (e.body >= 0) {
    auto& list = bodies_[e.body].colliders;
    list.erase(std::remove(list.begin(), list.end(), index), list.end());
  }
  e.body = body;
  e.onBodyObject = false;
  e.bodyTransform = nullptr;
  if (body >= 0) {
    bodies_[body].colliders.push_back(index);
    e.onBodyObject = bodies_[body].raw->gameObject() == e.raw->gameObject();
    e.bodyTransform = bodies_[body].raw->transform();
  }
}

void PhysicsSystem::Enabled(Collider* c) {
  scene_.SetEnabled(colliders_[Register(c)].id, c->isActiveAndEnabled());
}

void PhysicsSystem::Disabled(Collider* c) {
  if (c->entry_.value > 0) scene_.SetEnabled(colliders_[c->entry_.value - 1].id, false);
}

void PhysicsSystem::BuildContactIndex() {
  const auto& cs = scene_.contacts();
  uint32_t maxSlot = 0;
  for (auto& r : cs) maxSlot = std::max({maxSlot, r.a.slot, r.b.slot});
  contactStart_.assign(cs.empty() ? 1 : maxSlot + 2, 0);
  for (auto& r : cs) {
    ++contactStart_[r.a.slot + 1];
    ++contactStart_[r.b.slot + 1];
  }
  for (size_t i = 1; i < contactStart_.size(); ++i) contactStart_[i] += contactStart_[i - 1];
  contactList_.resize(cs.size() * 2);
  std::vector<uint32_t> fill(contactStart_.begin(), contactStart_.end() - 1);
  for (uint32_t k = 0; k < cs.size(); ++k) {
    contactList_[fill[cs[k].a.slot]++] = k;
    contactList_[fill[cs[k].b.slot]++] = k;
  }
  contactIndexValid_ = true;
}

void PhysicsSystem::Destroyed(Collider* c) {
  if (c->entry_.value <= 0) return;
  int index = c->entry_.value - 1;
  ColliderId id = colliders_[index].id;
  // The trigger partners of the last step hear of the end now, while this
  // collider can still be named. Only for an object destroyed in a frame (the
  // world deactivates it first): not while the whole world is torn down, when
  // partners and the managers they reach may already be gone.
  std::vector<std::pair<Collider*, PhysicsEvent>> exits;
  bool tellPartners = !c->gameObject()->activeInHierarchy();
  if (tellPartners && !contactIndexValid_) BuildContactIndex();
  if (tellPartners && id.slot + 1 < contactStart_.size()) {
    const auto& cs = scene_.contacts();
    for (uint32_t k = contactStart_[id.slot]; k < contactStart_[id.slot + 1]; ++k) {
      const ContactRecord& r = cs[contactList_[k]];
      if (r.collision || (r.a != id && r.b != id)) continue;
      Collider* other = ColliderOf(r.a == id ? r.b : r.a);
      if (!other) continue;
      PhysicsEvent e;
      e.type = PhysicsEventType::TriggerExit;
      e.a = r.a;
      e.b = r.b;
      exits.emplace_back(other, e);
    }
  }
  scene_.RemoveCollider(id);
  SetAttachment(index, -1);
  colliders_[index] = ColliderEntry{};
  freeColliders_.push_back(index);
  c->entry_.value = 0;
  World& world = c->gameObject()->world();
  for (auto& [other, e] : exits) Send(world, other, c, e, e.a != id);
}

void PhysicsSystem::Enabled(Rigidbody* b) {
  scene_.SetBodyEnabled(bodies_[Register(b)].id, b->isActiveAndEnabled());
}

void PhysicsSystem::Disabled(Rigidbody* b) {
  if (b->entry_.value > 0) scene_.SetBodyEnabled(bodies_[b->entry_.value - 1].id, false);
}

void PhysicsSystem::Destroyed(Rigidbody* b) {
  if (b->entry_.value <= 0) return;
  int index = b->entry_.value - 1;
  for (int c : bodies_[index].colliders) {
    colliders_[c].body = -1;
    colliders_[c].bodyTransform = nullptr;
    colliders_[c].onBodyObject = false;
    colliders_[c].resolveBody = true;  // a body further up may take it over
  }
  scene_.RemoveBody(bodies_[index].id);
  bodies_[index] = BodyEntry{};
  freeBodies_.push_back(index);
  b->entry_.value = 0;
}

ColliderId PhysicsSystem::IdOf(Collider* c) {
  return c ? colliders_[Register(c, true)].id : ColliderId{};
}

BodyId PhysicsSystem::IdOf(const Rigidbody* b) const {
  return b && b->entry_.value > 0 ? bodies_[b->entry_.value - 1].id : BodyId{};
}

Rigidbody* PhysicsSystem::AttachedBody(const Collider* c) const {
  if (!c || c->entry_.value <= 0) return nullptr;
  int body = colliders_[c->entry_.value - 1].body;
  return body >= 0 ? bodies_[body].ref.get() : nullptr;
}

Collider* PhysicsSystem::ColliderOf(ColliderId id) const {
  if (!scene_.IsValid(id)) return nullptr;
  uint64_t user = scene_.GetUser(id);
  if (user >= colliders_.size() || colliders_[user].id != id) return nullptr;
  return colliders_[user].ref.get();
}

void PhysicsSystem::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (!a || !b) {
    Log::Error("IgnoreCollision needs two colliders");
    return;
  }
  scene_.IgnoreCollision(IdOf(a), IdOf(b), ignore);
}

// ---------------------------------------------------------------- step

void PhysicsSystem::DropDeadEntries() {
  // Components registered before they ever woke up (IgnoreCollision on an
  // object not yet active) are destroyed without OnDestroy: let them go here.
  std::erase_if(watched_, [this](const std::pair<int, ColliderId>& w) {
    ColliderEntry& e = colliders_[w.first];
    if (e.id != w.second) return true;  // destroyed through OnDestroy, the slot maybe reused
    if (e.ref.get()) return false;
    scene_.RemoveCollider(e.id);
    SetAttachment(w.first, -1);
    e = ColliderEntry{};
    freeColliders_.push_back(w.first);
    return true;
  });
}

void PhysicsSystem::SyncBodies() {
  writeBack_.clear();
  for (size_t i = 0; i < bodies_.size(); ++i) {
    PrefetchAhead(bodies_, i);
    BodyEntry& e = bodies_[i];
    Rigidbody* b = e.raw;  // every registered body is alive (see watched_)
    if (!b) continue;
    Transform* t = e.transform;
    if (b->isKinematic != e.kinematic) {
      e.kinematic = b->isKinematic;
      scene_.SetBodyType(e.id, e.kinematic ? BodyType::Kinematic : BodyType::Dynamic);
    }
    if (b->useGravity != e.gravity) {
      e.gravity = b->useGravity;
      scene_.SetUseGravity(e.id, e.gravity);
    }
    if (b->mass != e.mass) {
      e.mass = b->mass;
      scene_.SetMass(e.id, b->mass);
    }
    if (t->version() != e.version) {
      scene_.SetBodyPose(e.id, glm::vec3(t->localToWorldMatrix()[3]), t->rotation());
      e.version = t->version();
      e.scale = t->lossyScale();
      e.turnsWithoutStretch = TurnsWithoutStretch(t);
    }
    Rigidbody::Pending& p = b->pending_.value;
    if (p.velocitySet) scene_.SetVelocity(e.id, b->velocity_);
    if (p.move) scene_.MovePosition(e.id, p.position);
    if (p.turn) scene_.MoveRotation(e.id, p.rotation);
    e.moved |= p.move || p.turn;
    p = {};
    if (!e.kinematic || e.moved) writeBack_.push_back(static_cast<int>(i));
  }
}

void PhysicsSystem::SyncColliders() {
  // Layers and parents change rarely. While nothing in the whole world got
  // another layer or parent since the last sync, no collider's can differ
  // from what it sent then: the pass reads neither (the layer sits on a cache
  // line of the object that nothing else here reads, the parent chain on
  // every ancestor's transform).
  const World* w = world();
  const bool layersMayDiffer = !w || w->layerChanges() != seenLayerChanges_;
  const bool parentsMayDiffer = !w || w->parentChanges() != seenParentChanges_;
  if (w) {
    seenLayerChanges_ = w->layerChanges();
    seenParentChanges_ = w->parentChanges();
  }
  for (size_t i = 0; i < colliders_.size(); ++i) {
    PrefetchAhead(colliders_, i);
    ColliderEntry& e = colliders_[i];
    Collider* c = e.raw;  // the dead ones were dropped just before
    if (!c) continue;
    Transform* t = e.transform;
    // Asked without a refresh: a collider that rides on its body needs no
    // world pose of its own (see below), so a blocker's is not computed.
    bool moved = t->ChangedSince(e.version);
    if (moved && parentsMayDiffer) {
      uintptr_t chain = ParentChain(t);
      if (chain != e.chain) {
        e.chain = chain;
        e.resolveBody = true;
      }
    }
    if (e.resolveBody) {
      e.resolveBody = false;
      Rigidbody* rb = c->GetComponentInParent<Rigidbody>();
      int body = rb && rb->entry_.value > 0 ? rb->entry_.value - 1 : -1;
      if (body != e.body) {
        SetAttachment(static_cast<int>(i), body);
        scene_.Attach(e.id, body >= 0 ? bodies_[body].id : BodyId{});
        moved = true;
        e.version = 0;  // place it anew on the body
      }
    }
    CollisionShape shape = c->Shape();
    if (!SameShape(shape, e.shape)) {
      e.shape = shape;
      scene_.SetShape(e.id, shape);
    }
    if (c->isTrigger != e.trigger) {
      e.trigger = c->isTrigger;
      scene_.SetTrigger(e.id, e.trigger);
    }
    if (layersMayDiffer) {
      int layer = c->gameObject()->layer();
      if (layer != e.layer) {
        e.layer = layer;
        if (ValidLayer(layer))
          scene_.SetLayer(e.id, layer);
        else
          Log::Error("collider moved to layer " + std::to_string(layer) +
                         ", outside 0..31; it keeps its layer",
                     c->name());
      }
    }
    if (moved) {
      // A collider that keeps its place on its body (nothing between it and
      // the body moved on its own, the body kept its scale) rode along with
      // the body's move: the scene placed it there already.
      // (The body's scale and stretch as the body sync just took them: no
      // change can come between the two passes.)
      const Transform* bodyT = e.bodyTransform;
      const BodyEntry* body = bodyT ? &bodies_[e.body] : nullptr;
      uint32_t local = bodyT ? LocalChangesBelow(t, bodyT) : 0;
      glm::vec3 bodyScale = body ? body->scale : glm::vec3(1.0f);
      bool rides = body && e.version != 0 && local == e.localChanges && bodyScale == e.bodyScale &&
                   body->turnsWithoutStretch;
      if (!rides) {
        // One on its body's own object was carried along as well; only a
        // new scale needs telling.
        glm::vec3 scale = ScaleOf(t);
        if (!e.onBodyObject || e.version == 0 || !SameScale(scale, e.scale))
          scene_.SetPose(e.id, PoseOf(t, scale));
        e.scale = scale;
      }
      e.localChanges = local;
      e.bodyScale = bodyScale;
      // A rider's transform may still be dirty: it then reads as moved
      // again next step, and rides again.
      e.version = t->seenVersion();
    }
  }
}

void PhysicsSystem::SyncTransforms() {
  DropDeadEntries();
  SyncBodies();
  SyncColliders();
}

void PhysicsSystem::WriteBack() {
  for (int index : writeBack_) {
    BodyEntry& e = bodies_[index];
    Rigidbody* b = e.raw;
    if (!b) continue;
    e.moved = false;  // listed: dynamic, or moved in this step
    if (!b->isActiveAndEnabled()) continue;
    Transform* t = e.transform;
    glm::vec3 p = scene_.GetBodyPosition(e.id);
    glm::quat q = scene_.GetBodyRotation(e.id);
    if (p != t->position()) t->SetPosition(p);
    if (q != t->rotation()) t->SetRotation(q);
    e.version = t->version();
    b->velocity_ = scene_.GetVelocity(e.id);
  }
}

void PhysicsSystem::Send(World& world, Collider* self, Collider* other, const PhysicsEvent& e,
                         bool selfIsA) {
  GameObject* targets[2] = {self->gameObject(), nullptr};
  if (Rigidbody* rb = AttachedBody(self); rb && rb->gameObject() != targets[0])
    targets[1] = rb->gameObject();
  Collision collision;
  if (e.type == PhysicsEventType::CollisionEnter) {
    collision.collider = other;
    collision.rigidbody = AttachedBody(other);
    collision.gameObject = other->gameObject();
    collision.transform = other->transform();
    collision.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
    collision.contacts.push_back({e.point, selfIsA ? e.normal : -e.normal, self, other});
  }
  for (GameObject* go : targets) {
    if (!go || !go->IsAlive() || !go->activeInHierarchy()) continue;
    // Components added by a callback hear from the next contact on.
    size_t count = go->components().size();
    for (size_t i = 0; i < count && i < go->components().size(); ++i) {
      if (!go->activeInHierarchy()) break;  // a callback deactivated the object
      Component* comp = go->components()[i].get();
      if (!comp->IsAlive()) continue;
      switch (e.type) {
        case PhysicsEventType::TriggerEnter:
          world.SafeCall(comp, "OnTriggerEnter", [&] { comp->OnTriggerEnter(other); });
          break;
        case PhysicsEventType::TriggerStay:
          world.SafeCall(comp, "OnTriggerStay", [&] { comp->OnTriggerStay(other); });
          break;
        case PhysicsEventType::TriggerExit:
          world.SafeCall(comp, "OnTriggerExit", [&] { comp->OnTriggerExit(other); });
          break;
        case PhysicsEventType::CollisionEnter:
          world.SafeCall(comp, "OnCollisionEnter", [&] { comp->OnCollisionEnter(collision); });
          break;
        default:
          break;
      }
    }
  }
}

void PhysicsSystem::Deliver(World& world) {
  // Callbacks may add colliders, never step: the event list stays as it is.
  const std::vector<PhysicsEvent>& events = scene_.events();
  for (size_t i = 0; i < events.size(); ++i) {
    const PhysicsEvent& e = events[i];
    if (e.type == PhysicsEventType::CollisionExit || e.type == PhysicsEventType::CollisionStay)
      continue;
    if (e.removedA || e.removedB) continue;  // told when the collider was destroyed
    auto lookup = [&](uint64_t user, ColliderId id) -> Collider* {
      if (user >= colliders_.size() || colliders_[user].id != id) return nullptr;
      return colliders_[user].ref.get();
    };
    Collider* a = lookup(e.userA, e.a);
    Collider* b = lookup(e.userB, e.b);
    if (!a || !b) continue;
    Send(world, a, b, e, true);
    Send(world, b, a, e, false);
  }
}

void PhysicsSystem::FixedStep(World& world, float dt) {
  contactIndexValid_ = false;
  SyncTransforms();
  scene_.Step(dt);
  contactIndexValid_ = false;
  WriteBack();
  Deliver(world);
}

}  // namespace tov
