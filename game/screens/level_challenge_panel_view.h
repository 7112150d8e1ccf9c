#pragma once
// The object tree of the challenge level grid, built from code in the look
// of the general panels: the family's name on a ribbon over the frame, its
// medal, a grid of four by four level buttons (or, while the family is
// still closed, a lock and a note), the page arrows with the level ranges
// beside the button back to the main levels, and a close cross. Starts
// inactive and is made for building (World::CreateForBuilding).
#include <glm/glm.hpp>

#include "engine/core/transform.h"
#include "game/screens/level_challenge_panel.h"
#include "game/screens/panel_views.h"

namespace tov {

class World;

// Canvas units of the reference resolution (1080 × 1920); the frame fits a
// 3:4 tablet's 1440 units of height too.
struct LevelChallengeLayout {
  static constexpr glm::vec2 kFrameSize{960.0f, 1280.0f};
  static constexpr glm::vec2 kRibbon{620.0f, 140.0f};
  static constexpr float kMedal = 150.0f;
  static constexpr int kColumns = 4;
  static constexpr int kRows = 4;
  static constexpr float kCell = 170.0f;
  static constexpr float kGap = 22.0f;
  static constexpr float kGridTop = 290.0f;  // below the frame's top edge
  static constexpr glm::vec2 kArrow{170.0f, 120.0f};
  static constexpr glm::vec2 kNormalButton{460.0f, 130.0f};
};

LevelChallengePanel* BuildLevelChallengePanel(World& world, Transform* parent,
                                              const PanelLook& look = {});

}  // namespace tov
