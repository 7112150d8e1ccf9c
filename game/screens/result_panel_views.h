#pragma once
// The object trees of the win and the fail screen, built from code like the
// general panels (panel_views.h) and drawn with the UI art: a dimmed
// background, a cream panel that shrinks evenly on screens shorter than the
// 1080 × 1920 reference, the title, the coins with their icon, the rank
// board and the pressable buttons, each calling its operation of the panel.
// Built for building (World::CreateForBuilding); the panels start inactive.
#include <string>

#include "game/screens/panel_views.h"
#include "game/screens/result_panel.h"
#include "game/screens/result_panel_fail_view.h"  // the fail screen's builder

namespace tov {

// The buttons are drawn on the art's faces by their colour here:
// adOfferColour orange (the coin doubling, the fail screen's offers),
// plainColour blue (the hint offer, home, replay, family), confirmColour
// green (the way on), dangerColour red, anything else grey.
struct ResultLook : PanelLook {
  ResultLook();
  std::string coinSprite = "coin";
  std::string heartSprite = "heart";  // life icon of the extra-life offer
  std::string ribbonSprite = "button_green";
  glm::vec4 adOfferColour{0.98f, 0.62f, 0.1f, 1.0f};
  glm::vec4 plainColour{0.26f, 0.55f, 0.86f, 1.0f};
  glm::vec4 coinTextColour{0.176f, 0.106f, 0.306f, 1.0f};
  // The art's face for a button of that colour.
  std::string FaceFor(const glm::vec4& colour) const;
};

struct ResultLayout {
  static constexpr glm::vec2 kFrameSize{920.0f, 1400.0f};
  static constexpr glm::vec2 kWideButton{700.0f, 160.0f};
  static constexpr glm::vec2 kSmallButton{280.0f, 144.0f};
  static constexpr float kCoinSize = 120.0f;
  // Room kept above and below the panel (the title ribbon stands over its
  // top edge) when it shrinks to fit.
  static constexpr glm::vec2 kFitMargin{24.0f, 90.0f};
};

ResultPanel* BuildResultPanel(World& world, Transform* parent, const ResultLook& look = {});

// The rank board of the result screens, centred at `pos` of `parent` (the
// board is LeaderBoard::kSize); both result screens build theirs with it.
LeaderBoard* BuildRankBoard(Transform* parent, glm::vec2 pos);

}  // namespace tov
