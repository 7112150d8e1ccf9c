#pragma once
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace tov {

class Collider;
struct Collision;

// Base of every behaviour. Hooks are called by the world in the order written
// in docs/engine.md. A component belongs to exactly one GameObject.
//
// Copying a component (Instantiate) copies its fields; the base part starts
// fresh: not awoken, not started, no routines.
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const { return gameObject_->transform(); }
  const std::string& name() const { return gameObject_->name; }
  bool CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const {
    return gameObject_->GetComponent<T>();
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
  }

  // Timed routines owned by this component. They stop when the object becomes
  // inactive in the hierarchy or is destroyed (not when only this component is disabled).
  RoutineHandle StartCoroutine(Routine routine, std::string name = {});
  void StopCoroutine(RoutineHandle handle);
  void StopCoroutine(std::string_view name);
  void StopAllCoroutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

  // Delayed calls of one of this component's registered operations by name.
  // They keep going while the object is inactive and end when it is destroyed.
  void Invoke(std::string_view method, float delaySeconds);
  void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view method) const;
  // Calls a registered operation by name; false (with a log line) if there is none.
  bool CallMethod(std::string_view method);

  // Registered type name ("PlayerController"), or the C++ name when unregistered.
  std::string TypeName() const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { wantsUpdate_ = false; }
  virtual void FixedUpdate() { wantsFixedUpdate_ = false; }
  virtual void LateUpdate() { wantsLateUpdate_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnTriggerEnter(Collider* other) { (void)other; }
  virtual void OnTriggerStay(Collider* other) { (void)other; }
  virtual void OnTriggerExit(Collider* other) { (void)other; }
  virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }

 private:
  friend class World;
  friend class GameObject;

  // The world of this component's own object, which every operation above uses.
  World& OwnWorld() const;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // between OnEnable and OnDisable
  bool startQueued_ = false;
  bool destroyRequested_ = false;
  // The base hooks clear these the first time they run, so the world stops
  // calling hooks that a class does not override.
  bool wantsUpdate_ = true;
  bool wantsFixedUpdate_ = true;
  bool wantsLateUpdate_ = true;
  int updateSlot_ = -1, fixedSlot_ = -1, lateSlot_ = -1;
  int liveRoutines_ = 0;  // routines started by this component that have not ended
};

}  // namespace tov
