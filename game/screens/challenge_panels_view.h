#pragma once
// The object trees of the new-family and finished-family panels, built from
// code in the look of the general panels: a title, the family's medal on
// its coloured plate, its name, the home and shop buttons in the top
// corners and the choices at the foot. Both start inactive and are made for
// building (World::CreateForBuilding).
#include <glm/glm.hpp>

#include "engine/core/transform.h"
#include "game/screens/challenge_panels.h"
#include "game/screens/panel_views.h"

namespace tov {

class World;

// Canvas units of the reference resolution (1080 × 1920).
struct ChallengePanelLayout {
  static constexpr glm::vec2 kFrameSize{900.0f, 1180.0f};
  static constexpr float kPlate = 300.0f;
  static constexpr float kMedal = 220.0f;
  static constexpr float kCorner = 120.0f;  // the home and shop buttons
  static constexpr glm::vec2 kChoice{560.0f, 140.0f};
};

NewChallengePanel* BuildNewChallengePanel(World& world, Transform* parent,
                                          const PanelLook& look = {});
FinishChallengePanel* BuildFinishChallengePanel(World& world, Transform* parent,
                                                const PanelLook& look = {});

}  // namespace tov
