#pragma once
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"

namespace tov {

class SelectLevelPanel;

// The swipe detector of the level select's page area: a press that begins
// on the area and ends more than kSwipeDistance world units further right
// turns to the previous page, further left to the next one. Distances are
// world x on a plane kDepth units in front of the main camera (without a
// camera, on the screen of an orthographic camera five units tall each way).
class SwiftController : public Component {
 public:
  static constexpr float kSwipeDistance = 0.8f;
  static constexpr float kDepth = 10.0f;

  Ref<SelectLevelPanel> panel;
  bool isClick = false;
  float prevPos = 0.0f;
  float offsetX = 0.0f;

  void Update() override;

  static void Reflect(TypeBuilder<SwiftController>& t) {
    t.Field("panel", &SwiftController::panel).Field("isClick", &SwiftController::isClick);
  }

 private:
  float PointerWorldX() const;
  bool PointerOnArea() const;
};

}  // namespace tov
