#pragma once
#include <glm/glm.hpp>

#include "engine/core/field_codec.h"
#include "engine/input/rect.h"

namespace tov {

// Fits a UI rectangle to the screen's safe area once, on its first frame:
// the bottom edge sits on the screen's bottom and half of the unsafe band at
// the top is taken off.
class SafeAreaHandler : public Component {
 public:
  Rect rect;            // the safe area read at start
  glm::vec2 min{0.0f};  // offsets after fitting, kept for inspection
  glm::vec2 max{0.0f};

  void Start() override;

  static void Reflect(TypeBuilder<SafeAreaHandler>& t) {
    t.Field("min", &SafeAreaHandler::min).Field("max", &SafeAreaHandler::max);
  }
};

}  // namespace tov
