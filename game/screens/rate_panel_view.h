#pragma once
// The rate prompt's object tree, built from code like the other panels: a
// dimmed screen, the cream frame with its title ribbon, the question, five
// star buttons in a row, the pointing hand, the submit button and the
// later button. Made for building (World::CreateForBuilding); the panel
// starts inactive, as the panel manager expects.
#include "engine/core/transform.h"
#include "game/screens/rate_panel.h"

namespace tov {

class World;

struct RatePanelPaths {
  // "Frame/Stars/Star0" .. "Frame/Stars/Star4"
  static constexpr const char* kStars = "Frame/Stars/Star";
  static constexpr const char* kSubmit = "Frame/RateButton";
  static constexpr const char* kLater = "Frame/LaterButton";
  static constexpr const char* kHand = "Frame/Hand";
};

RatePanel* BuildRatePanel(World& world, Transform* parent);

}  // namespace tov
