#pragma once
#include "engine/core/field_codec.h"

namespace tov {

// Starts the crowd of a level that waits with no home screen in front of
// it (after a retry or a level started from a result screen): the first tap
// on the track, outside every button and with no panel open, sets up the
// HUD if it is hidden and starts the run. A level waiting behind the home
// screen is started by the home screen's own tap.
class TapToRun : public Component {
 public:
  void Update() override;

  static void Reflect(TypeBuilder<TapToRun>&) {}
};

}  // namespace tov
