#pragma once
#include <mutex>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "game/foundation/type_name.h"

namespace tov {

// A component that must exist exactly once and is made on demand: the first
// read of Instance() finds it in the loaded scenes or creates it on a new
// object that survives scene loads. IsDestroy tells that the last one made
// has been destroyed, until a new one is made.
template <class T>
class Singleton : public Component {
 public:
  static T* Instance() {
    std::lock_guard<std::mutex> guard(_lock);
    if (!World::HasCurrent()) return nullptr;
    World& world = World::Current();
    if (!_instance) _instance.Reset(world.FindObjectOfType<T>());
    if (world.FindObjectsOfType<T>().size() > 1) return _instance.get();
    if (!_instance) {
      GameObject* go = world.CreateGameObject("(singleton) " + FullTypeName(typeid(T)));
      _instance.Reset(go->AddComponent<T>());
      world.DontDestroyOnLoad(go);
      applicationIsQuitting = false;  // a later world (a new session) has its own again
    }
    return _instance.get();
  }

  static bool IsDestroy() { return applicationIsQuitting; }

  void OnDestroy() override { applicationIsQuitting = true; }

 private:
  static inline Ref<T> _instance;
  static inline std::mutex _lock;
  static inline bool applicationIsQuitting = false;
};

}  // namespace tov
