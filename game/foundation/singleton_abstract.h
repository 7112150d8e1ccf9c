#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace tov {

// A component placed in the scene by hand that registers itself when it is
// created. A newcomer created while an instance is registered is left alone:
// it is neither registered nor destroyed, and its LateAwake does not run.
//
// A registered instance that has been destroyed no longer counts as set, so
// the pool of a freshly loaded scene can take over (otherwise every later
// scene would talk to a dead object).
template <class T>
class SingletonAbstract : public Component {
 public:
  static T* Instance() { return instance_.get(); }

  void Awake() override {
    if (instance_) return;
    instance_.Reset(static_cast<T*>(this));
    LateAwake();
  }
  virtual void LateStart() = 0;

 protected:
  static void SetInstance(T* value) { instance_.Reset(value); }
  virtual void LateAwake() = 0;

 private:
  static inline Ref<T> instance_;
};

}  // namespace tov
