#pragma once
#include <string>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "game/foundation/my_debug.h"
#include "game/foundation/type_name.h"

namespace tov {

// A component found in the scene or created on demand under its own short
// type name. Duplicates found at the first read are all destroyed and a fresh
// instance is made.
template <class T>
class SingletonComponent : public Component {
 protected:
  static T* _Instance() {
    if (T* alive = stored_.get()) return alive;
    if (!World::HasCurrent()) return nullptr;
    World& world = World::Current();
    std::vector<T*> found = world.FindObjectsOfType<T>();
    if (found.size() == 1) {
      stored_.Reset(found.front());
      return found.front();
    }
    const std::string name = ShortTypeName(typeid(T));
    if (found.size() > 1) {
      MyDebug::LogError([&] {
        return "You have more than one " + name +
               " in the Scene. You only need one - it's a singleton!";
      });
      for (T* t : found) world.Destroy(t->gameObject());
    }
    GameObject* go = world.CreateGameObject(name);
    T* made = go->AddComponent<T>();
    stored_.Reset(made);
    world.DontDestroyOnLoad(go);
    return made;
  }
  static void _Instance(T* value) { stored_.Reset(value); }

 private:
  static inline Ref<T> stored_;
};

}  // namespace tov
