#pragma once
#include <vector>

#include "engine/core/field_codec.h"
#include "game/foundation/singleton_component.h"
#include "game/foundation/updateable.h"

namespace tov {

// Per-frame dispatcher for objects that are not components. Registered
// objects are called in order; one appended during the walk is called in the
// same frame. Objects must deregister before they go away.
class GameLogic : public SingletonComponent<GameLogic> {
 public:
  static GameLogic* Instance() { return _Instance(); }
  static void SetInstance(GameLogic* value) { _Instance(value); }

  void RegisterUpdateableObject(IUpdateable* obj);
  void DeregisterUpdateableObject(IUpdateable* obj);
  const std::vector<IUpdateable*>& updateableObjects() const { return _updateableObjects; }

  void Update() override;

  static void Reflect(TypeBuilder<GameLogic>& t) { (void)t; }

 private:
  std::vector<IUpdateable*> _updateableObjects;
};

// The sample user of the dispatcher: registers on its first frame and
// deregisters when destroyed.
class UpdateableSample : public Component, public IUpdateable {
 public:
  void Start() override;
  void OnDestroy() override;
  void OnUpdate(float dt) override;

  static void Reflect(TypeBuilder<UpdateableSample>& t) { (void)t; }

 private:
  Ref<GameLogic> registeredWith_;
};

}  // namespace tov
