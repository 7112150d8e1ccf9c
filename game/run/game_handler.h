#pragma once
#include "engine/core/field_codec.h"

namespace tov {

// Development keys: F1 starts the run, F2 adds `count` members (rounded up)
// at the main member, F3 makes every member idle.
class GameHandler : public Component {
 public:
  float count = 0.0f;
  float i = 1.0f;

  void Update() override;

  static void Reflect(TypeBuilder<GameHandler>& t) {
    t.Field("count", &GameHandler::count).Field("i", &GameHandler::i);
  }
};

}  // namespace tov
