#pragma once
// The in-run HUD's object tree, built from code so a scene can place it
// under its panel manager. Everything sits inside a safe-area frame: the
// level caption on a cream plate between the pause and retry buttons at the
// top, the track progress bar with its finish medal under it, and two
// button columns down the sides of the upper half (home and remove-ads on
// the left, skip and hint on the right), where a thumb reaches them without
// covering the crowd or the lower half of the screen, which the steering
// drag uses. Texts are set by localization key. The tree is made for
// building (World::CreateForBuilding) and starts inactive, as the panel
// manager expects.
#include <glm/glm.hpp>
#include <string>

#include "engine/anim/animator_controller.h"
#include "engine/core/transform.h"
#include "game/screens/game_ui.h"

namespace tov {

class World;

// The UI art the HUD is drawn with (sprite names of content/ui).
struct GameUILook {
  std::string plateSprite = "panel";  // caption plate and the bar's frame
  std::string unreachSprite = "medal_silver";
  std::string reachSprite = "medal_gold";
  std::string plainButton = "button_blue";  // pause, retry, home
  std::string skipButton = "button_green";
  std::string hintButton = "button_orange";
  std::string removeAdsButton = "button_red";
  glm::vec4 captionColour{0.176f, 0.106f, 0.306f, 1.0f};
  glm::vec4 barBackColour{0.84f, 0.8f, 0.9f, 1.0f};
  glm::vec4 barFillColour{0.36f, 0.8f, 0.25f, 1.0f};
};

// Canvas units of the reference resolution (1080 × 1920), measured from the
// safe area's top and side edges so a taller or shorter screen keeps the
// same top.
struct GameUILayout {
  // Gaps to the safe area's edges. The safe-area fitting takes off only half
  // of a notch's band, so the top gap keeps the top row clear of notches up
  // to 120 pixels on a 1080-wide screen.
  static constexpr float kTopEdge = 60.0f;
  static constexpr float kSideEdge = 24.0f;
  static constexpr glm::vec2 kCornerButtonSize{150.0f, 150.0f};
  static constexpr glm::vec2 kCaptionSize{440.0f, 120.0f};
  static constexpr float kCaptionFontSize = 64.0f;
  static constexpr float kTopRowY = kTopEdge + 75.0f;  // centre of the top row
  static constexpr glm::vec2 kBarSize{640.0f, 64.0f};
  static constexpr float kBarY = 262.0f;
  static constexpr float kFlagSize = 104.0f;
  // The side columns stay narrow so the gates coming up the track stay in
  // sight beside them.
  static constexpr glm::vec2 kSideButtonSize{204.0f, 168.0f};
  static constexpr float kSideFirstY = 430.0f;  // centre of each column's first button
  static constexpr float kSideSpacing = 188.0f;
  static constexpr float kLabelSize = 28.0f;
};

// The HUD's animator controller: one looping "Attention" state for the
// buttons, which the hint timer switches off.
AnimatorControllerPtr GameUIAttentionController();

GameUI* BuildGameUI(World& world, Transform* parent, const GameUILook& look = {});

}  // namespace tov
