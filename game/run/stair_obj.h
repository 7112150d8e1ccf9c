#pragma once
#include "engine/core/field_codec.h"

namespace tov {

// One step of the finish staircase. A crowd member that runs into it stays
// there: it leaves the crowd, physics takes over its body, and the step
// plays its contact sound once.
class StairObj : public Component {
 public:
  bool isSfx = true;  // false once the step has played its contact sound

  void OnTriggerEnter(Collider* other) override;

  static void Reflect(TypeBuilder<StairObj>& t) { t.Field("isSfx", &StairObj::isSfx); }
};

}  // namespace tov
