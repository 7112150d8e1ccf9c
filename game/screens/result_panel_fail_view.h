#pragma once
// The object tree of the fail screen, drawn with the UI art: a dimmed
// screen and the cream frame holding the lost level's caption, the lives
// badge, the rank board, the two offers paid by a rewarded advertisement
// (an extra life, a free skip) and the home and retry buttons, each calling
// its operation of the panel. Made for building
// (World::CreateForBuilding); the panel starts inactive.
#include <string>

#include "engine/core/transform.h"
#include "game/economy/economy_ui.h"
#include "game/screens/result_panel_fail.h"

namespace tov {

class World;

struct FailScreenArt {
  std::string frameSprite = "panel";
  std::string ribbonSprite = "button_red";  // under the title
  std::string badgeSprite = "panel";        // behind the lives badge
  std::string heartSprite = "heart";
  std::string retryGlyph = "retry";
  std::string skipGlyph = "skip";
  std::string homeGlyph = "home";
  std::string videoMark = "play";  // on the offers paid by an advertisement
  std::string lifeButtonSprite = "button_orange";
  std::string skipButtonSprite = "button_blue";
  std::string homeButtonSprite = "button_blue";
  std::string retryButtonSprite = "button_green";
  glm::vec4 dimColour{0.09f, 0.05f, 0.2f, 0.6f};  // as the win screen's
  glm::vec4 inkColour = UiInk::kInk;
  glm::vec4 failColour{0.86f, 0.2f, 0.32f, 1.0f};
  glm::vec4 labelColour = UiInk::kWhite;
};

// Canvas units of the reference resolution (1080 × 1920); the frame
// shrinks to fit shorter canvases.
struct FailScreenLayout {
  static constexpr glm::vec2 kFrameSize{960.0f, 1580.0f};
  static constexpr glm::vec2 kOfferButton{780.0f, 170.0f};
  static constexpr glm::vec2 kHomeButton{180.0f, 170.0f};
  static constexpr glm::vec2 kRetryButton{560.0f, 170.0f};
};

ResultPanelFail* BuildResultPanelFail(World& world, Transform* parent,
                                      const FailScreenArt& art = {});

}  // namespace tov
