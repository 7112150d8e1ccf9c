#pragma once
#include <vector>

#include "engine/core/field_codec.h"
#include "game/run/level_action.h"

namespace tov {

// Runs level callbacks once, when the crowd first arrives: preAction at
// once, action `delay` seconds of game time later.
class ActionTriggerObj : public Component {
 public:
  bool isDeactive = false;
  float delay = 0.0f;
  std::vector<LevelAction> preAction;
  std::vector<LevelAction> action;

  void OnTriggerEnter(Collider* other) override;
  void Action();

  static void Reflect(TypeBuilder<ActionTriggerObj>& t) {
    t.Field("delay", &ActionTriggerObj::delay)
        .Field("preAction", &ActionTriggerObj::preAction)
        .Field("action", &ActionTriggerObj::action)
        .Method("Action", &ActionTriggerObj::Action);
  }

 private:
  Routine DelayedAction();
};

}  // namespace tov
