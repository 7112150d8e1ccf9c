#pragma once
#include <vector>

#include "engine/core/field_codec.h"
#include "game/run/level_action.h"

namespace tov {

class Gate;

// A trigger that runs level callbacks for every member that touches it.
class GateAction : public Component {
 public:
  Ref<Gate> gate;  // the pair whose isCal it clears
  std::vector<LevelAction> action;

  void OnTriggerEnter(Collider* other) override;

  static void Reflect(TypeBuilder<GateAction>& t);
};

}  // namespace tov
