#pragma once
#include "engine/core/field_codec.h"

namespace tov {

class PlayerCharacter;

// One step of the finish staircase. A crowd member that runs into it stays
// there: it leaves the crowd, physics takes over its body, and the step
// plays its contact sound once.
class StairObj : public Component {
 public:
  bool isSfx = true;  // false once the step has played its contact sound

  void OnTriggerEnter(Collider* other) override;
  // Puts a member of the running crowd on this step; a member that is no
  // longer in the crowd (it already stands on a step) is left alone.
  void Take(PlayerCharacter* member);

  static void Reflect(TypeBuilder<StairObj>& t) { t.Field("isSfx", &StairObj::isSfx); }
};

}  // namespace tov
