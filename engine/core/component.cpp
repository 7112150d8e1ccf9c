/*
 * Gives a component its on/off switch, routines and delayed calls by handing the work to the world
 * of its object. No timer or routine list is kept here: OwnWorld picks the world and the other
 * methods pass it this component, a name or a handle. CallMethod turns an operation's name into a
 * call through the type registry. SetEnabled and StartCoroutine go through gameObject_ directly,
 * after testing that the object exists and is active.
 */
#include "engine/core/component.h"

#include <typeinfo>

#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace tov {

// Members not listed here take the defaults of the class, so a copy has a null gameObject_ and
// update slots of -1.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (on == enabled_) return;
  // Stored before the world is told, so code reached from the two calls below already reads the
  // new value.
  enabled_ = on;
  // On an inactive object, or one still being built, only the flag changes.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || gameObject_->building_) return;
  if (on)
    gameObject_->world().ComponentActivated(this);
  else
    gameObject_->world().ComponentDeactivated(this);
}

RoutineHandle Component::StartCoroutine(Routine routine, std::string name) {
  if (!gameObject_ || !gameObject_->activeInHierarchy()) {
    Log::Error("a routine cannot start on the inactive object '" +
               (gameObject_ ? gameObject_->name : std::string("?")) + "'");
    return {};
  }
  if (!IsAlive() || gameObject_->beingDestroyed()) {
    Log::Error("a routine cannot start on '" + gameObject_->name +
               "': it is being destroyed; start it on an object that stays");
    return {};
  }
  return gameObject_->world().StartRoutine(this, std::move(routine), std::move(name));
}

void Component::StopCoroutine(RoutineHandle h) {
  OwnWorld().StopRoutine(h);
}
void Component::StopCoroutine(std::string_view name) {
  OwnWorld().StopRoutines(this, name);
}
void Component::StopAllCoroutines() {
  OwnWorld().StopAllRoutines(this);
}
bool Component::IsRoutineRunning(RoutineHandle h) const {
  return OwnWorld().IsRoutineRunning(h);
}

void Component::Invoke(std::string_view method, float delay) {
  OwnWorld().AddInvoke(this, std::string(method), delay, -1.0f);
}
void Component::InvokeRepeating(std::string_view method, float delay, float repeat) {
  OwnWorld().AddInvoke(this, std::string(method), delay, repeat);
}
void Component::CancelInvoke() {
  OwnWorld().CancelInvokes(this, {});
}
void Component::CancelInvoke(std::string_view m) {
  // An empty name is what CancelInvoke() passes to mean every call, so it is dropped here rather
  // than cancelling them all.
  if (!m.empty()) OwnWorld().CancelInvokes(this, m);
}
bool Component::IsInvoking() const {
  return OwnWorld().HasInvoke(this, {});
}
bool Component::IsInvoking(std::string_view m) const {
  return OwnWorld().HasInvoke(this, m);
}

bool Component::CallMethod(std::string_view method) {
  // typeid(*this) gives the most derived class, so the lookup finds the operations of the actual
  // behaviour, not of Component.
  const ComponentTypeInfo* info = TypeRegistry::Get().Find(std::type_index(typeid(*this)));
  const std::function<void(Component&)>* fn = info ? info->FindMethod(method) : nullptr;
  if (!fn) {
    Log::Error("'" + TypeName() + "' has no operation '" + std::string(method) + "'",
               gameObject_ ? gameObject_->name : std::string());
    return false;
  }
  OwnWorld().SafeCall(this, "method", [&] { (*fn)(*this); });
  // True means that the operation was found and handed to SafeCall, not that it succeeded.
  return true;
}

World& Component::OwnWorld() const {
  // A component is used only once it is on an object; before that there is
  // no world of its own to fall back on but the current one.
  return gameObject_ ? gameObject_->world() : World::Current();
}

std::string Component::TypeName() const {
  const ComponentTypeInfo* info = TypeRegistry::Get().Find(std::type_index(typeid(*this)));
  return info ? info->name : typeid(*this).name();
}

}  // namespace tov
