/*
 * Keeps the colliders and bodies of a physics scene in slot arrays and checks what callers write
 * to them, while the time step reads the same arrays elsewhere in the class. Ids pair a slot with
 * a generation, so an id goes stale once its slot is given up, and lookups then yield null. A body
 * change runs through BodyMoved to PlaceOnBody, which carries the attached colliders along and
 * either shifts their resolved shapes or marks them dirty for a later resolve. Edits that affect
 * queries call Invalidate, so the query grid is no longer taken as current. Refused input is
 * reported through Error, which stores the text and calls the handler.
 */
#include "engine/physics/physics_scene.h"

#include <algorithm>
#include <cmath>

namespace tov {
namespace {

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const glm::quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A quaternion too short to give a direction, such as all zeros, becomes the identity instead of
// being divided by almost nothing.
glm::quat Normalized(const glm::quat& q) {
  float len = glm::length(q);
  return len > 1e-12f ? q / len : glm::quat(1, 0, 0, 0);
}

// Sizes that cannot be used become usable ones; the message says what was changed.
std::string Sanitize(CollisionShape& s) {
  std::string why;
  // Repairs one size in place and adds to the message: a radius of -2 becomes 2, while NaN or
  // infinity becomes the fallback 0.5. Zero is left alone.
  auto fix = [&](float& v, float fallback, const char* name) {
    if (!std::isfinite(v)) {
      why += std::string(name) + " is not a finite number; ";
      v = fallback;
    } else if (v < 0) {
      why += std::string(name) + " is negative; ";
      v = -v;
    }
  };
  fix(s.halfExtents.x, 0.5f, "box half extent x");
  fix(s.halfExtents.y, 0.5f, "box half extent y");
  fix(s.halfExtents.z, 0.5f, "box half extent z");
  fix(s.radius, 0.5f, "radius");
  fix(s.height, 2.0f, "capsule height");
  if (!Finite(s.center)) {
    why += "center is not finite; ";
    s.center = glm::vec3(0);
  }
  if (s.axis < 0 || s.axis > 2) {
    why += "capsule axis " + std::to_string(s.axis) + " is not 0, 1 or 2; ";
    s.axis = 1;
  }
  if (static_cast<int>(s.type) > 2) {
    why += "unknown shape type; ";
    s.type = ShapeType::Box;
  }
  return why;
}

bool ValidPose(const Pose& p) {
  return Finite(p.position) && Finite(p.rotation) && Finite(p.scale);
}

}  // namespace

PhysicsScene::PhysicsScene(const PhysicsSettings& settings) : settings_(settings) {
  // All bits set means every layer interacts with every other until IgnoreLayerCollision clears a
  // bit.
  std::fill(std::begin(layerMask_), std::end(layerMask_), 0xffffffffu);
  if (settings_.maxSubsteps < 1) settings_.maxSubsteps = 1;
  if (settings_.solverIterations < 1) settings_.solverIterations = 1;
  grid_.SetCellSize(settings_.cellSize);
  // Takes back the size the grid actually holds, so the settings and the step's broadphase use the
  // same cell size as the queries.
  settings_.cellSize = grid_.cellSize();
  broadphase_.SetCellSize(settings_.cellSize);
}

void PhysicsScene::SetCellSize(float size) {
  // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
  if (!(size > 1e-4f) || !std::isfinite(size)) {
    Error("SetCellSize: the cell size must be a positive number");
    return;
  }
  grid_.SetCellSize(size);
  broadphase_.SetCellSize(size);
  settings_.cellSize = size;
  Invalidate();
}

// Const, so that getters can report as well; lastError_ is mutable for this. The text is stored
// before the handler runs, so a handler that reads lastError() sees the current message.
bool PhysicsScene::Error(const std::string& text) const {
  lastError_ = "physics: " + text;
  if (errorHandler_) errorHandler_(lastError_);
  return false;
}

std::nullptr_t PhysicsScene::Unknown(const char* op, const char* what) const {
  // A null op marks a silent probe, as in IsValid, where a stale id is an expected answer and not
  // an error.
  if (op) Error(std::string(op) + ": the " + what + " id is unknown or was removed");
  return nullptr;
}

void PhysicsScene::SetOffset(ColliderSlot& c, const BodySlot& b, const glm::vec3& position,
                             const glm::quat& rotation) {
  // The conjugate is the inverse only for a unit quaternion, which is why rotations are normalized
  // before they are stored. Example: a body at (2,0,0) turned 90 degrees about Y, with a collider
  // at (2,0,-1), gives the offset (1,0,0).
  glm::quat inv = glm::conjugate(b.rotation);
  c.offsetPosition = inv * (position - b.position);
  c.offsetRotation = inv * rotation;
  // Exact comparison on purpose: the shortcut in PlaceOnBody skips the offsets entirely, so even a
  // tiny offset must count as one.
  c.atBodyOrigin =
      c.offsetPosition == glm::vec3(0.0f) && c.offsetRotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void PhysicsScene::PlaceOnBody(ColliderSlot& c, const BodySlot& b) {
  // A collider at the body's origin (most are on the body's own object)
  // takes the body's pose: the products below would give exactly that.
  glm::vec3 position = b.position;
  glm::quat rotation = b.rotation;
  if (!c.atBodyOrigin) {
    position += b.rotation * c.offsetPosition;
    rotation *= c.offsetRotation;
  }
  // Most moves are pure translations: shift the resolved shape instead of
  // resolving it again.
  if (!c.worldDirty && rotation == c.pose.rotation) {
    // The shift is measured from the old pose, so it must come before the pose is overwritten
    // below. A shape resolved at x = 1 whose collider goes to x = 3 moves by 2, and ShapeMoved
    // then stores its new bounds.
    c.world.Translate(position - c.pose.position);
    ShapeMoved(c);
  } else {
    // A turned shape has to be built again; that waits until RefreshWorld is next called, so
    // several turns in a row cost one resolve.
    c.worldDirty = true;
  }
  c.pose.position = position;
  c.pose.rotation = rotation;
}

// Const because queries and getters resolve on demand; the world shape, its dirty flag and the
// bounds are mutable caches of shape and pose.
void PhysicsScene::ResolveWorld(const ColliderSlot& c) const {
  c.world = MakeWorldShape(c.shape, c.pose);
  c.worldDirty = false;
  ShapeMoved(c);
}

// Call this after both position and rotation of the body are set, since the colliders are placed
// from those two values.
void PhysicsScene::BodyMoved(BodySlot& b) {
  for (uint32_t s : b.colliders) PlaceOnBody(colliders_[s], b);
  Invalidate();
}

// ---------------------------------------------------------------- colliders

ColliderId PhysicsScene::AddCollider(const ColliderDesc& desc) {
  static_assert(sizeof(ColliderSlot) == 4 * 64, "a collider slot is four cache lines");
  uint32_t slot;
  if (!freeColliders_.empty()) {
    slot = freeColliders_.back();
    freeColliders_.pop_back();
  } else {
    slot = static_cast<uint32_t>(colliders_.size());
    colliders_.emplace_back();
    // bounds_ is indexed by collider slot, so it must grow together with colliders_.
    bounds_.emplace_back();
  }
  ColliderSlot& c = colliders_[slot];
  // The generation outlives the reset. Starting again from zero could make an old id of this slot
  // match the new collider.
  uint32_t generation = c.generation;
  c = ColliderSlot{};
  c.generation = generation;
  c.alive = true;
  c.shape = desc.shape;
  if (std::string why = Sanitize(c.shape); !why.empty()) Error("AddCollider: " + why);
  if (ValidPose(desc.pose)) {
    c.pose = desc.pose;
    c.pose.rotation = Normalized(c.pose.rotation);
  } else {
    Error("AddCollider: the pose is not finite; the collider starts at the origin");
  }
  c.trigger = desc.isTrigger;
  c.enabled = desc.enabled;
  if (desc.layer < 0 || desc.layer >= kPhysicsLayerCount)
    Error("AddCollider: layer " + std::to_string(desc.layer) +
          " is outside 0..31; layer 0 is used");
  else
    c.layer = static_cast<uint8_t>(desc.layer);
  c.user = desc.user;
  ++colliderCount_;
  ColliderId id{slot, c.generation};
  // Attach derives the offset from the collider's world pose, so the pose must already be stored
  // and normalized here.
  if (desc.body.valid()) Attach(id, desc.body);
  Invalidate();
  return id;
}

// Membership is held twice, as c.body and as an entry in the body's list, and both must change
// together. The world pose is not touched, so the collider stays where it is.
void PhysicsScene::DetachFromBody(uint32_t slot) {
  ColliderSlot& c = colliders_[slot];
  if (c.body == kNone) return;
  auto& list = bodies_[c.body].colliders;
  list.erase(std::remove(list.begin(), list.end(), slot), list.end());
  c.body = kNone;
}

void PhysicsScene::RemoveCollider(ColliderId id) {
  ColliderSlot* c = Collider(id, "RemoveCollider");
  if (!c) return;
  DetachFromBody(id.slot);
  // Partners must forget this collider, because the step matches ignore entries by slot alone: an
  // entry left behind would also apply to the next collider in the slot. Lookups use a null op to
  // stay silent.
  for (ColliderId other : c->ignores)
    if (ColliderSlot* o = Collider(other, nullptr)) {
      o->ignores.erase(std::remove(o->ignores.begin(), o->ignores.end(), id), o->ignores.end());
      o->hasIgnores = !o->ignores.empty();
    }
  c->ignores.clear();
  c->hasIgnores = false;
  c->alive = false;
  ++c->generation;
  // The slot is not reusable until ReleaseSlots runs at the end of a step. Contact keys hold only
  // slots, so reusing it earlier would mix a new collider up with the removed one, whose exit
  // event is still due.
  pendingFreeColliders_.push_back(id.slot);
  --colliderCount_;
  Invalidate();
}

bool PhysicsScene::IsValid(ColliderId id) const {
  return Collider(id, nullptr) != nullptr;
}

void PhysicsScene::SetShape(ColliderId id, const CollisionShape& shape) {
  ColliderSlot* c = Collider(id, "SetShape");
  if (!c) return;
  c->shape = shape;
  if (std::string why = Sanitize(c->shape); !why.empty()) Error("SetShape: " + why);
  c->worldDirty = true;
  Invalidate();
}

void PhysicsScene::SetPose(ColliderId id, const Pose& pose) {
  ColliderSlot* c = Collider(id, "SetPose");
  if (!c) return;
  if (!ValidPose(pose)) {
    Error("SetPose: the pose is not finite");
    return;
  }
  glm::quat rot = Normalized(pose.rotation);
  c->pose.scale = pose.scale;
  if (c->body != kNone) {
    const BodySlot& b = bodies_[c->body];
    // The offset is rewritten from the wanted world pose, and PlaceOnBody then derives the pose
    // from it, so later body moves keep the collider at this place on the body.
    SetOffset(*c, b, pose.position, rot);
    PlaceOnBody(*c, b);
  } else {
    c->pose.position = pose.position;
    c->pose.rotation = rot;
  }
  // Set even after PlaceOnBody has shifted the shape, because the scale may have changed and a
  // shift does not account for that.
  c->worldDirty = true;
  Invalidate();
}

void PhysicsScene::SetTrigger(ColliderId id, bool isTrigger) {
  if (ColliderSlot* c = Collider(id, "SetTrigger")) c->trigger = isTrigger;
}

void PhysicsScene::SetEnabled(ColliderId id, bool enabled) {
  if (ColliderSlot* c = Collider(id, "SetEnabled")) {
    c->enabled = enabled;
    Invalidate();
  }
}

void PhysicsScene::SetLayer(ColliderId id, int layer) {
  ColliderSlot* c = Collider(id, "SetLayer");
  if (!c) return;
  // The layer serves as an index into layerMask_ and as a shift count in a 32-bit mask, so a value
  // outside 0..31 must never be stored.
  if (layer < 0 || layer >= kPhysicsLayerCount) {
    Error("SetLayer: layer " + std::to_string(layer) + " is outside 0..31");
    return;
  }
  c->layer = static_cast<uint8_t>(layer);
}

void PhysicsScene::SetUser(ColliderId id, uint64_t user) {
  if (ColliderSlot* c = Collider(id, "SetUser")) c->user = user;
}

void PhysicsScene::Attach(ColliderId id, BodyId body) {
  ColliderSlot* c = Collider(id, "Attach");
  if (!c) return;
  BodySlot* b = body.valid() ? Body(body, "Attach") : nullptr;
  // Comparing slots is enough: RemoveBody clears the link of its colliders, so a stored body slot
  // belongs to a living body.
  if (b && c->body == body.slot) return;
  DetachFromBody(id.slot);
  if (!b) return;
  c->body = body.slot;
  b->colliders.push_back(id.slot);
  SetOffset(*c, *b, c->pose.position, c->pose.rotation);
  Invalidate();
}

Pose PhysicsScene::GetPose(ColliderId id) const {
  const ColliderSlot* c = Collider(id, "GetPose");
  return c ? c->pose : Pose{};
}
// The pointer leads into the slot array: adding a collider may move that array, and SetShape
// changes the shape behind it. Copy the shape to keep it.
const CollisionShape* PhysicsScene::GetShape(ColliderId id) const {
  const ColliderSlot* c = Collider(id, "GetShape");
  return c ? &c->shape : nullptr;
}
bool PhysicsScene::IsTrigger(ColliderId id) const {
  const ColliderSlot* c = Collider(id, "IsTrigger");
  return c && c->trigger;
}
bool PhysicsScene::IsEnabled(ColliderId id) const {
  const ColliderSlot* c = Collider(id, "IsEnabled");
  return c && c->enabled;
}
int PhysicsScene::GetLayer(ColliderId id) const {
  const ColliderSlot* c = Collider(id, "GetLayer");
  return c ? c->layer : 0;
}
uint64_t PhysicsScene::GetUser(ColliderId id) const {
  const ColliderSlot* c = Collider(id, "GetUser");
  return c ? c->user : 0;
}
BodyId PhysicsScene::GetBody(ColliderId id) const {
  const ColliderSlot* c = Collider(id, "GetBody");
  if (!c || c->body == kNone) return {};
  return {c->body, bodies_[c->body].generation};
}
WorldShape PhysicsScene::GetWorldShape(ColliderId id) const {
  const ColliderSlot* c = Collider(id, "GetWorldShape");
  if (!c) return {};
  // The stored shape may lag behind the pose, so it is resolved first if dirty.
  RefreshWorld(*c);
  return c->world;
}

// ---------------------------------------------------------------- bodies

BodyId PhysicsScene::AddBody(const BodyDesc& desc) {
  uint32_t slot;
  if (!freeBodies_.empty()) {
    slot = freeBodies_.back();
    freeBodies_.pop_back();
  } else {
    slot = static_cast<uint32_t>(bodies_.size());
    bodies_.emplace_back();
    bodyState_.push_back(0);
  }
  BodySlot& b = bodies_[slot];
  uint32_t generation = b.generation;
  b = BodySlot{};
  b.generation = generation;
  b.alive = true;
  b.enabled = desc.enabled;
  b.type = desc.type;
  b.useGravity = desc.useGravity;
  if (Finite(desc.position) && Finite(desc.rotation) && Finite(desc.velocity)) {
    b.position = desc.position;
    b.rotation = Normalized(desc.rotation);
    b.velocity = desc.velocity;
  } else {
    Error(
        "AddBody: position, rotation or velocity is not finite; the body starts at rest at the "
        "origin");
  }
  // The step reads enabled and dynamic from bodyState_ and not from the slot, so the copy must be
  // renewed whenever either field changes.
  UpdateBodyState(slot);
  BodyId id{slot, b.generation};
  // The compared values are the defaults a fresh slot already holds. Anything else, NaN included,
  // goes through the setter, which reports a bad value and leaves the default.
  if (desc.mass != 1.0f) SetMass(id, desc.mass);
  if (desc.friction != 0.5f) SetFriction(id, desc.friction);
  return id;
}

void PhysicsScene::RemoveBody(BodyId id) {
  BodySlot* b = Body(id, "RemoveBody");
  if (!b) return;
  // Links are cleared directly, since DetachFromBody would erase from the list this loop is
  // walking.
  for (uint32_t s : b->colliders) colliders_[s].body = kNone;
  b->colliders.clear();
  b->alive = false;
  ++b->generation;
  // Unlike a collider slot, this one can be reused at once, because contact keys name collider
  // slots and not bodies.
  freeBodies_.push_back(id.slot);
  Invalidate();
}

bool PhysicsScene::IsValid(BodyId id) const {
  return Body(id, nullptr) != nullptr;
}

void PhysicsScene::SetBodyPose(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
  BodySlot* b = Body(id, "SetBodyPose");
  if (!b) return;
  if (!Finite(position) || !Finite(rotation)) {
    Error("SetBodyPose: the pose is not finite");
    return;
  }
  b->position = position;
  b->rotation = Normalized(rotation);
  BodyMoved(*b);
}

// Only records the target; BeginBodies consumes it in the next step, so the last call before a
// step wins. A disabled body loses its target there without moving. For a kinematic body, going
// from x = 0 to 1 with dt = 0.02 gives a contact velocity of 50.
void PhysicsScene::MovePosition(BodyId id, const glm::vec3& position) {
  BodySlot* b = Body(id, "MovePosition");
  if (!b) return;
  if (!Finite(position)) {
    Error("MovePosition: the position is not finite");
    return;
  }
  b->hasMoveTarget = true;
  b->moveTarget = position;
}

// Applied in one go at the start of the next step, without a sweep, and it adds nothing to the
// contact velocity.
void PhysicsScene::MoveRotation(BodyId id, const glm::quat& rotation) {
  BodySlot* b = Body(id, "MoveRotation");
  if (!b) return;
  if (!Finite(rotation)) {
    Error("MoveRotation: the rotation is not finite");
    return;
  }
  b->hasMoveRotation = true;
  b->moveRotation = Normalized(rotation);
}

// The step moves only dynamic bodies by this velocity; a kinematic one moves through MovePosition.
void PhysicsScene::SetVelocity(BodyId id, const glm::vec3& v) {
  BodySlot* b = Body(id, "SetVelocity");
  if (!b) return;
  if (!Finite(v)) {
    Error("SetVelocity: the velocity is not finite");
    return;
  }
  b->velocity = v;
}

void PhysicsScene::SetBodyType(BodyId id, BodyType type) {
  if (BodySlot* b = Body(id, "SetBodyType")) {
    b->type = type;
    UpdateBodyState(id.slot);
  }
}
void PhysicsScene::SetUseGravity(BodyId id, bool on) {
  if (BodySlot* b = Body(id, "SetUseGravity")) b->useGravity = on;
}
void PhysicsScene::SetBodyEnabled(BodyId id, bool on) {
  if (BodySlot* b = Body(id, "SetBodyEnabled")) {
    b->enabled = on;
    UpdateBodyState(id.slot);
    Invalidate();
  }
}
void PhysicsScene::SetMass(BodyId id, float mass) {
  BodySlot* b = Body(id, "SetMass");
  if (!b) return;
  if (!(mass > 0) || !std::isfinite(mass)) {
    Error("SetMass: the mass must be a positive number");
    return;
  }
  // The solver shares out a push by inverse mass: bodies of mass 1 and 4 have 1 and 0.25, so the
  // lighter one takes 0.8 of the correction and the heavier 0.2.
  b->invMass = 1.0f / mass;
}
void PhysicsScene::SetFriction(BodyId id, float friction) {
  BodySlot* b = Body(id, "SetFriction");
  if (!b) return;
  if (!(friction >= 0) || !std::isfinite(friction)) {
    Error("SetFriction: the friction must be zero or positive");
    return;
  }
  // Two dynamic bodies in contact use the mean of their values, so 0.2 and 0.6 act as 0.4. Against
  // anything else the dynamic body's own value counts alone.
  b->friction = friction;
}

glm::vec3 PhysicsScene::GetBodyPosition(BodyId id) const {
  const BodySlot* b = Body(id, "GetBodyPosition");
  return b ? b->position : glm::vec3(0);
}
glm::quat PhysicsScene::GetBodyRotation(BodyId id) const {
  const BodySlot* b = Body(id, "GetBodyRotation");
  return b ? b->rotation : glm::quat(1, 0, 0, 0);
}
glm::vec3 PhysicsScene::GetVelocity(BodyId id) const {
  const BodySlot* b = Body(id, "GetVelocity");
  return b ? b->velocity : glm::vec3(0);
}
BodyType PhysicsScene::GetBodyType(BodyId id) const {
  const BodySlot* b = Body(id, "GetBodyType");
  return b ? b->type : BodyType::Kinematic;
}
bool PhysicsScene::GetUseGravity(BodyId id) const {
  const BodySlot* b = Body(id, "GetUseGravity");
  return b && b->useGravity;
}

// ---------------------------------------------------------------- filters

void PhysicsScene::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= kPhysicsLayerCount || b < 0 || b >= kPhysicsLayerCount) {
    Error("IgnoreLayerCollision: layers " + std::to_string(a) + " and " + std::to_string(b) +
          " must both be in 0..31");
    return;
  }
  // Both rows are changed to keep the matrix symmetric, so the answer does not depend on which
  // layer is asked first. For layers 2 and 5, row 2 loses bit 5 and row 5 loses bit 2.
  if (ignore) {
    layerMask_[a] &= ~(1u << b);
    layerMask_[b] &= ~(1u << a);
  } else {
    layerMask_[a] |= 1u << b;
    layerMask_[b] |= 1u << a;
  }
}

bool PhysicsScene::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a >= kPhysicsLayerCount || b < 0 || b >= kPhysicsLayerCount) {
    Error("GetIgnoreLayerCollision: layers must be in 0..31");
    return false;
  }
  return !(layerMask_[a] >> b & 1u);
}

void PhysicsScene::IgnoreCollision(ColliderId a, ColliderId b, bool ignore) {
  ColliderSlot* ca = Collider(a, "IgnoreCollision");
  ColliderSlot* cb = Collider(b, "IgnoreCollision");
  if (!ca || !cb) return;
  // Besides having no meaning, a self-pair would make RemoveCollider erase from the very list it
  // is iterating.
  if (a == b) {
    Error("IgnoreCollision: a collider cannot be paired with itself");
    return;
  }
  auto has = [](const std::vector<ColliderId>& v, ColliderId x) {
    return std::find(v.begin(), v.end(), x) != v.end();
  };
  // Each collider lists the other, because the step checks that both have the flag and then
  // searches only the lower slot's list. The duplicate check keeps repeated calls from growing the
  // lists.
  if (ignore) {
    if (!has(ca->ignores, b)) ca->ignores.push_back(b);
    if (!has(cb->ignores, a)) cb->ignores.push_back(a);
  } else {
    ca->ignores.erase(std::remove(ca->ignores.begin(), ca->ignores.end(), b), ca->ignores.end());
    cb->ignores.erase(std::remove(cb->ignores.begin(), cb->ignores.end(), a), cb->ignores.end());
  }
  // The flags mirror the lists for the proxy pass, so they must be renewed after every change to
  // ignores.
  ca->hasIgnores = !ca->ignores.empty();
  cb->hasIgnores = !cb->ignores.empty();
}

bool PhysicsScene::GetIgnoreCollision(ColliderId a, ColliderId b) const {
  const ColliderSlot* ca = Collider(a, "GetIgnoreCollision");
  if (!ca || !Collider(b, "GetIgnoreCollision")) return false;
  // One list is enough to search, since IgnoreCollision and RemoveCollider keep both sides in
  // agreement.
  return std::find(ca->ignores.begin(), ca->ignores.end(), b) != ca->ignores.end();
}

}  // namespace tov
