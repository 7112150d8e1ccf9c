#pragma once
// The object trees of the win and the fail screen, built from code like the
// general panels (panel_views.h): a dimmed background, a framed box with the
// title, the coins with their icon, the rank board and the buttons, each
// button calling its operation of the panel. Built for building
// (World::CreateForBuilding); the panels start inactive.
#include <string>

#include "game/screens/panel_views.h"
#include "game/screens/result_panel.h"
#include "game/screens/result_panel_fail_view.h"  // the fail screen's builder

namespace tov {

struct ResultLook : PanelLook {
  std::string coinSprite = "Coin";                    // round coin, drawn in its own colours
  std::string heartSprite = "Heart";                  // life icon of the extra-life offer
  glm::vec4 adOfferColour{0.98f, 0.62f, 0.1f, 1.0f};  // offers paid by an advertisement
  glm::vec4 plainColour{0.26f, 0.55f, 0.86f, 1.0f};   // home, replay, family
  glm::vec4 coinTextColour{0.95f, 0.7f, 0.1f, 1.0f};
};

struct ResultLayout {
  static constexpr glm::vec2 kFrameSize{920.0f, 1400.0f};
  static constexpr glm::vec2 kWideButton{620.0f, 150.0f};
  static constexpr glm::vec2 kSmallButton{270.0f, 130.0f};
  static constexpr float kCoinSize = 110.0f;
};

ResultPanel* BuildResultPanel(World& world, Transform* parent, const ResultLook& look = {});

}  // namespace tov
