#pragma once
// The object tree of the out-of-lives panel, built from code like the
// general panels (panel_views.h) and drawn with the UI art: a dimmed
// screen, the cream frame with a close button, the big heart with the
// count and the countdown to the next life, and per look its message and
// button. Made for building (World::CreateForBuilding); the panel starts
// inactive, as the panel manager expects.
#include <string>

#include "engine/core/transform.h"
#include "game/economy/economy_ui.h"
#include "game/screens/heart_panel.h"

namespace tov {

class World;

struct HeartPanelArt {
  std::string frameSprite = "panel";  // nine-slice, cream
  std::string heartSprite = "heart";
  std::string closeSprite = "close";
  std::string outRibbonSprite = "button_red";       // under the title, out of lives
  std::string fullRibbonSprite = "button_green";    // under the title, lives to play
  std::string offerButtonSprite = "button_orange";  // a life for an advertisement
  std::string okButtonSprite = "button_green";
  std::string videoMark = "play";                 // on the offer paid by an advertisement
  glm::vec4 dimColour{0.09f, 0.05f, 0.2f, 0.6f};  // as the win screen's
  glm::vec4 inkColour = UiInk::kInk;
  glm::vec4 countdownColour{0.86f, 0.2f, 0.32f, 1.0f};  // the heart's red
  glm::vec4 labelColour = UiInk::kWhite;
};

// Canvas units of the reference resolution (1080 × 1920).
struct HeartPanelLayout {
  static constexpr glm::vec2 kFrameSize{900.0f, 1180.0f};
  static constexpr glm::vec2 kButtonSize{640.0f, 170.0f};
  static constexpr float kHeartSize = 280.0f;
};

// Paths under the panel of what tests and scenes look up.
struct HeartPanelPaths {
  static constexpr const char* kOfferButton = "Frame/Normal/GetLifeButton";
  static constexpr const char* kFullButton = "Frame/Full/OkButton";
  static constexpr const char* kUnlimitedButton = "Frame/Unlimited/OkButton";
  static constexpr const char* kCloseButton = "Frame/CloseButton";
  static constexpr const char* kCount = "Frame/Badge/Amount";
  static constexpr const char* kCountdown = "Frame/Badge/TimePanel/Time";
};

HeartPanel* BuildHeartPanel(World& world, Transform* parent, const HeartPanelArt& art = {});

}  // namespace tov
