/*
 * Hands the frame time to a list of registered objects, in the order they were added.
 * UpdateableSample shows the full cycle: it registers in Start, remembers that dispatcher and
 * leaves it in OnDestroy.
 */
#include "game/foundation/game_logic.h"

#include <algorithm>
#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/log.h"

namespace tov {

void GameLogic::RegisterUpdateableObject(IUpdateable* obj) {
  // A second registration is ignored, so one deregistration is enough to remove an object.
  if (std::find(_updateableObjects.begin(), _updateableObjects.end(), obj) ==
      _updateableObjects.end())
    _updateableObjects.push_back(obj);
}

void GameLogic::DeregisterUpdateableObject(IUpdateable* obj) {
  auto it = std::find(_updateableObjects.begin(), _updateableObjects.end(), obj);
  if (it != _updateableObjects.end()) _updateableObjects.erase(it);
}

void GameLogic::Update() {
  const float dt = Time::deltaTime();
  Log::Info("gamelogic");
  // The walk uses an index because OnUpdate may register objects, and push_back may then move the
  // list's storage, which would break iterators.
  for (size_t i = 0; i < _updateableObjects.size(); ++i) {
    Log::Info("i: " + std::to_string(i));
    _updateableObjects[i]->OnUpdate(dt);
  }
}

void UpdateableSample::Start() {
  if (GameLogic* logic = GameLogic::Instance()) {
    logic->RegisterUpdateableObject(this);
    registeredWith_.Reset(logic);
  }
}

void UpdateableSample::OnDestroy() {
  // Through the dispatcher it registered with: reading Instance here could
  // make a new dispatcher while the world tears down.
  if (GameLogic* logic = registeredWith_.get()) logic->DeregisterUpdateableObject(this);
}

void UpdateableSample::OnUpdate(float dt) {
  (void)dt;
  MyDebug::Log("ecececec");
}

TOV_REGISTER_COMPONENT(GameLogic)
TOV_REGISTER_COMPONENT(UpdateableSample)

}  // namespace tov
