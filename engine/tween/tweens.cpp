// The Tweens functions and TweenHandle: build records for the current World's Tween system.
#include <cmath>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace tov {
namespace {

using Property = Tween::Property;
using Record = Tween::Record;

// Looks the system up on each call instead of caching it, since it belongs to whichever World is
// current. Both failures are logged under the caller's name in op and give null, which callers
// must test before use.
Tween* CurrentSystem(const char* op) {
  if (!World::HasCurrent()) {
    Log::Error(std::string("Tweens::") + op + ": no world");
    return nullptr;
  }
  Tween* t = World::Current().GetSystem<Tween>();
  if (!t) Log::Error(std::string("Tweens::") + op + ": the world has no tween system");
  return t;
}

// NaN, infinities and negatives become 0 with a warning, so the tween is still made: -0.5 gives 0,
// while 0 itself passes silently.
float CheckedDuration(const char* op, float duration) {
  if (std::isfinite(duration) && duration >= 0.0f) return duration;
  Log::Warning(std::string("Tweens::") + op + ": duration " + std::to_string(duration) +
               " is not a non-negative number; using 0");
  return 0.0f;
}

// The builders all end here. Without a system the record is dropped and the caller gets a default
// handle, on which every operation does nothing.
TweenHandle AddRecord(const char* op, Record r, float duration) {
  Tween* sys = CurrentSystem(op);
  if (!sys) return {};
  r.duration = CheckedDuration(op, duration);
  return sys->Add(World::Current(), std::move(r));
}

// Requires a non-null t, so callers test first. The life handle comes from the game object and
// lets the system notice that the raw pointers stored beside it have died.
Tween::Channel TransformChannel(Transform* t, uint8_t mask) {
  Tween::Channel c;
  c.key = t;
  c.object = t->gameObject();
  c.life = t->gameObject()->LifeHandle();
  c.transform = t;
  c.mask = mask;
  return c;
}

// Mask bits select components: 1 is x, 2 is y, 4 is z, so 7 drives the whole vector. No start
// value is filled in here, because it is read only when the delay is over.
TweenHandle TransformTween(const char* op, Transform* t, Property p, uint8_t mask,
                           const glm::vec4& to, float duration) {
  if (!t) {
    Log::Error(std::string("Tweens::") + op + ": the transform is null");
    return {};
  }
  Record r;
  r.property = p;
  r.channels.push_back(TransformChannel(t, mask));
  r.to = to;
  return AddRecord(op, std::move(r), duration);
}

// The component index and the mask bit must agree. Axis 1 with to = 5 gives the vector (0, 5, 0,
// 0) and mask 2; the zeros are not destinations, because their bits are clear. The null check is
// left to TransformTween.
TweenHandle Axis(const char* op, Transform* t, Property p, int axis, float to, float duration) {
  glm::vec4 v(0.0f);
  v[axis] = to;
  return TransformTween(op, t, p, static_cast<uint8_t>(1u << axis), v, duration);
}

TweenHandle RotationTween(const char* op, Transform* t, Property p, const glm::quat& to,
                          float duration) {
  if (!t) {
    Log::Error(std::string("Tweens::") + op + ": the transform is null");
    return {};
  }
  Record r;
  r.property = p;
  // A rotation is driven as one piece, so a single bit stands for all of it. It must not be 0,
  // which would mean that the channel has nothing left to drive.
  r.channels.push_back(TransformChannel(t, 1));
  // Spherical interpolation expects unit quaternions, and callers may pass any length: (2, 0, 0,
  // 0) becomes (1, 0, 0, 0).
  r.toRotation = glm::normalize(to);
  return AddRecord(op, std::move(r), duration);
}

TweenHandle ColourTween(const char* op, IColourTarget* target, uint8_t mask, const glm::vec4& to,
                        float duration) {
  if (!target) {
    Log::Error(std::string("Tweens::") + op + ": the colour target is null");
    return {};
  }
  Record r;
  r.property = Property::Colour;
  Tween::Channel c;
  c.key = target;
  c.colour = target;
  c.mask = mask;
  // A colour target need not be an Object. For one that isn't, life stays null and the channel is
  // not watched, so its destruction does not end the tween.
  if (auto* obj = dynamic_cast<Object*>(target)) c.life = obj->LifeHandle();
  // Lets Tweens::Cancel(GameObject*) find this tween through the component's object.
  if (auto* comp = dynamic_cast<Component*>(target)) c.object = comp->gameObject();
  r.channels.push_back(c);
  r.to = to;
  return AddRecord(op, std::move(r), duration);
}

TweenHandle ObjectColourTween(const char* op, GameObject* go, uint8_t mask, const glm::vec4& to,
                              float duration) {
  if (!go) {
    Log::Error(std::string("Tweens::") + op + ": the object is null");
    return {};
  }
  Record r;
  r.property = Property::Colour;
  // No channels exist yet, as they are gathered when the tween starts. Until then the root pointer
  // is what identifies the tween, and colourMask holds the mask for the channels to come.
  r.colourRoot = go;
  r.colourRootLife = go->LifeHandle();
  r.colourMask = mask;
  r.to = to;
  return AddRecord(op, std::move(r), duration);
}

}  // namespace

// ---------------------------------------------------------------- handle

Tween* TweenHandle::System() const {
  // The raw pointer may be used only while the system's life token exists. A default handle holds
  // an empty weak_ptr, which counts as expired, so it gives null too.
  return life_.expired() ? nullptr : system_;
}

// Like the other setters, finds the record anew by id, because a handle keeps no record pointer
// that could dangle. An ended tween is not found, and the call still returns the handle for
// chaining.
TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (Tween* s = System())
    if (auto* r = s->Find(id_)) {
      // The isfinite test is needed for NaN, which compares false with 0 and would pass the second
      // test.
      if (!std::isfinite(seconds) || seconds < 0) {
        Log::Warning("Tween delay " + std::to_string(seconds) +
                     " is not a non-negative number; using 0");
        seconds = 0;
      }
      r->delay = seconds;
    }
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (Tween* s = System())
    if (auto* r = s->Find(id_)) r->ease = ease;
  return *this;
}

// Only one callback is held: a second call replaces the first, and an empty function removes it.
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (Tween* s = System())
    if (auto* r = s->Find(id_)) r->onComplete = std::move(fn);
  return *this;
}

// Handed to the system instead of being written to the record, since the system deals with the two
// clocks that tweens can follow.
TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  if (Tween* s = System())
    if (auto* r = s->Find(id_)) s->SetUnscaled(*r, unscaled);
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (Tween* s = System())
    if (auto* r = s->Find(id_)) {
      // Positive counts and -1 pass; 0 and -2 or lower become a single run. The loop type is
      // stored in either case.
      if (loops == 0 || loops < -1) {
        Log::Warning("Tween loops " + std::to_string(loops) + " is not a count or -1; using 1");
        loops = 1;
      }
      r->loops = loops;
      r->loopType = type;
    }
  return *this;
}

TweenHandle& TweenHandle::SetOwner(const Object* owner) {
  if (Tween* s = System())
    if (auto* r = s->Find(id_)) {
      // Pointer and life handle are set together, so the owner's end can be noticed without
      // touching the pointer. A null owner clears both, and the last call wins.
      r->owner = owner;
      r->ownerLife = owner ? owner->LifeHandle() : nullptr;
    }
  return *this;
}

void TweenHandle::Kill() {
  if (Tween* s = System())
    if (auto* r = s->Find(id_)) s->Finish(*r, false);
}

void TweenHandle::Complete() {
  if (Tween* s = System())
    if (auto* r = s->Find(id_)) s->Finish(*r, true);
}

bool TweenHandle::IsActive() const {
  Tween* s = System();
  return s && s->Find(id_) != nullptr;
}

// ---------------------------------------------------------------- Tweens

TweenHandle Tweens::Move(Transform* t, const glm::vec3& to, float duration) {
  return TransformTween("Move", t, Property::Position, 7, glm::vec4(to, 0), duration);
}

TweenHandle Tweens::Move(Transform* t, Transform* destination, float duration) {
  // Must come first, because the destination's position is read below to fill in the end value.
  if (!destination) {
    Log::Error("Tweens::Move: the destination transform is null");
    return {};
  }
  TweenHandle h = TransformTween("Move", t, Property::Position, 7,
                                 glm::vec4(destination->position(), 0), duration);
  // The destination is attached after the record has been added, so it is looked up again by id.
  // If adding failed, the handle's id is 0, which matches nothing because ids start at 1.
  if (Tween* s = CurrentSystem("Move"))
    if (auto* r = s->Find(h.id())) {
      r->destination = destination;
      r->destinationLife = destination->gameObject()->LifeHandle();
    }
  return h;
}

TweenHandle Tweens::MoveX(Transform* t, float to, float d) {
  return Axis("MoveX", t, Property::Position, 0, to, d);
}
TweenHandle Tweens::MoveY(Transform* t, float to, float d) {
  return Axis("MoveY", t, Property::Position, 1, to, d);
}
TweenHandle Tweens::MoveZ(Transform* t, float to, float d) {
  return Axis("MoveZ", t, Property::Position, 2, to, d);
}

TweenHandle Tweens::MoveLocal(Transform* t, const glm::vec3& to, float duration) {
  return TransformTween("MoveLocal", t, Property::LocalPosition, 7, glm::vec4(to, 0), duration);
}
TweenHandle Tweens::MoveLocalX(Transform* t, float to, float d) {
  return Axis("MoveLocalX", t, Property::LocalPosition, 0, to, d);
}
TweenHandle Tweens::MoveLocalY(Transform* t, float to, float d) {
  return Axis("MoveLocalY", t, Property::LocalPosition, 1, to, d);
}
TweenHandle Tweens::MoveLocalZ(Transform* t, float to, float d) {
  return Axis("MoveLocalZ", t, Property::LocalPosition, 2, to, d);
}

TweenHandle Tweens::Scale(Transform* t, const glm::vec3& to, float duration) {
  return TransformTween("Scale", t, Property::Scale, 7, glm::vec4(to, 0), duration);
}
TweenHandle Tweens::ScaleX(Transform* t, float to, float d) {
  return Axis("ScaleX", t, Property::Scale, 0, to, d);
}
TweenHandle Tweens::ScaleY(Transform* t, float to, float d) {
  return Axis("ScaleY", t, Property::Scale, 1, to, d);
}
TweenHandle Tweens::ScaleZ(Transform* t, float to, float d) {
  return Axis("ScaleZ", t, Property::Scale, 2, to, d);
}

// Going through a quaternion drops whole turns: 720 degrees on z is the same orientation as 0.
// RotateBy is the one that keeps them.
TweenHandle Tweens::Rotate(Transform* t, const glm::vec3& euler, float duration) {
  return RotationTween("Rotate", t, Property::Rotation, QuatFromEulerDegrees(euler), duration);
}
TweenHandle Tweens::Rotate(Transform* t, const glm::quat& to, float duration) {
  return RotationTween("Rotate", t, Property::Rotation, to, duration);
}
TweenHandle Tweens::RotateLocal(Transform* t, const glm::vec3& euler, float duration) {
  return RotationTween("RotateLocal", t, Property::LocalRotation, QuatFromEulerDegrees(euler),
                       duration);
}
TweenHandle Tweens::RotateLocal(Transform* t, const glm::quat& to, float duration) {
  return RotationTween("RotateLocal", t, Property::LocalRotation, to, duration);
}
// Uses TransformTween so that the angles stay plain numbers in the record: 720 remains 720 and is
// not folded into an orientation. The mask is 1 although there are three angles, because the
// rotation is driven as a whole.
TweenHandle Tweens::RotateBy(Transform* t, const glm::vec3& delta, float duration) {
  return TransformTween("RotateBy", t, Property::RotateBy, 1, glm::vec4(delta, 0), duration);
}

// Bits 1, 2, 4 and 8 stand for red, green, blue and alpha, so 15 drives all four. Alpha passes 8,
// which makes the zeros in its first three components irrelevant.
TweenHandle Tweens::Colour(IColourTarget* target, const glm::vec4& to, float duration) {
  return ColourTween("Colour", target, 15, to, duration);
}
TweenHandle Tweens::Alpha(IColourTarget* target, float to, float duration) {
  return ColourTween("Alpha", target, 8, glm::vec4(0, 0, 0, to), duration);
}
TweenHandle Tweens::Colour(GameObject* go, const glm::vec4& to, float duration) {
  return ObjectColourTween("Colour", go, 15, to, duration);
}
TweenHandle Tweens::Alpha(GameObject* go, float to, float duration) {
  return ObjectColourTween("Alpha", go, 8, glm::vec4(0, 0, 0, to), duration);
}

TweenHandle Tweens::Value(float from, float to, float duration, std::function<void(float)> setter) {
  // Has to be tested before the wrapping below: the lambda makes a non-empty std::function even
  // around an empty one, and calling that would throw.
  if (!setter) {
    Log::Error("Tweens::Value: the setter is empty");
    return {};
  }
  Record r;
  r.property = Property::Value;
  r.valueFrom = glm::vec4(from, 0, 0, 0);
  r.to = glm::vec4(to, 0, 0, 0);
  // Records have one setter type, taking a vec4, so a float travels in x and is unpacked here. The
  // vec3 overload does the same with x, y and z.
  r.setter = [fn = std::move(setter)](const glm::vec4& v) { fn(v.x); };
  return AddRecord("Value", std::move(r), duration);
}

TweenHandle Tweens::Value(const glm::vec3& from, const glm::vec3& to, float duration,
                          std::function<void(const glm::vec3&)> setter) {
  if (!setter) {
    Log::Error("Tweens::Value: the setter is empty");
    return {};
  }
  Record r;
  r.property = Property::Value;
  r.valueFrom = glm::vec4(from, 0);
  r.to = glm::vec4(to, 0);
  r.setter = [fn = std::move(setter)](const glm::vec4& v) { fn(glm::vec3(v)); };
  return AddRecord("Value", std::move(r), duration);
}

// Matches on the channel key alone, so Value tweens, which have no channels, are not touched;
// those are cancelled through their owner.
int Tweens::Cancel(Transform* t) {
  if (!t) return 0;
  Tween* s = CurrentSystem("Cancel");
  if (!s) return 0;
  return s->CancelWhere([t](Record& r) {
    for (const auto& c : r.channels)
      if (c.key == t) return true;
    return false;
  });
}

int Tweens::Cancel(IColourTarget* target) {
  if (!target) return 0;
  Tween* s = CurrentSystem("Cancel");
  if (!s) return 0;
  // Counted here because CancelWhere's own result would miss tweens that lose one target but go
  // on. With three graphics in one tween, cancelling one clears its mask and counts 1, yet the
  // predicate returns false and the other two continue.
  int n = 0;
  // Only this target's part of an object-wide colour tween ends.
  s->CancelWhere([&](Record& r) {
    bool hit = false;
    for (auto& c : r.channels)
      if (c.key == target && c.mask) {
        c.mask = 0;
        hit = true;
      }
    if (!hit) return false;
    ++n;
    for (const auto& c : r.channels)
      if (c.mask) return false;
    // Nothing is left to drive, so the whole record can end.
    return true;
  });
  return n;
}

int Tweens::Cancel(GameObject* go) {
  if (!go) return 0;
  Tween* s = CurrentSystem("Cancel");
  if (!s) return 0;
  return s->CancelWhere([go](Record& r) {
    // Catches what the channel test cannot: Value tweens have only an owner, and an object-wide
    // colour tween has only its root until it starts.
    if (r.owner == go || r.colourRoot == go) return true;
    for (const auto& c : r.channels)
      if (c.object == go) return true;
    return false;
  });
}

int Tweens::Cancel(const Object* owner) {
  if (!owner) return 0;
  // A GameObject passed as a plain Object goes to the wider overload, so its transform and colour
  // tweens end as well. The const_cast is there only to fit that overload's parameter.
  if (auto* go = dynamic_cast<const GameObject*>(owner)) return Cancel(const_cast<GameObject*>(go));
  Tween* s = CurrentSystem("Cancel");
  if (!s) return 0;
  // Keys were stored as IColourTarget pointers, and with multiple inheritance that address can
  // differ from the Object's. Comparing owner itself with the key could therefore miss.
  auto* asColour = dynamic_cast<const IColourTarget*>(owner);
  return s->CancelWhere([&](Record& r) {
    if (r.owner == owner) return true;
    if (asColour)
      for (const auto& c : r.channels)
        if (c.key == asColour) return true;
    return false;
  });
}

// Having no world is a normal answer of false here, so this bypasses CurrentSystem and its error
// log. A channel whose mask is 0 has lost all its parts and does not count.
bool Tweens::IsTweening(const Transform* t) {
  if (!t || !World::HasCurrent()) return false;
  Tween* s = World::Current().GetSystem<Tween>();
  return s && s->AnyWhere([t](const Record& r) {
    for (const auto& c : r.channels)
      if (c.key == t && c.mask) return true;
    return false;
  });
}

int Tweens::ActiveCount() {
  if (!World::HasCurrent()) return 0;
  Tween* s = World::Current().GetSystem<Tween>();
  return s ? s->ActiveCount() : 0;
}

}  // namespace tov
