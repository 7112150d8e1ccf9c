#pragma once
// The in-run HUD's object tree, built from code so a scene can place it
// under its panel manager. Everything sits inside a safe-area frame: the
// level caption between the pause and retry buttons at the top, the track
// progress bar under it, and two button columns down the sides of the upper
// half (home and remove-ads on the left, skip and hint on the right), where
// a thumb reaches them without covering the crowd or the lower half of the
// screen, which the steering drag uses. Texts are set by localization key.
// The tree is made for building (World::CreateForBuilding) and starts
// inactive, as the panel manager expects.
#include <glm/glm.hpp>
#include <string>

#include "engine/anim/animator_controller.h"
#include "engine/core/transform.h"
#include "game/screens/game_ui.h"

namespace tov {

class World;

// Sprites and colours of the HUD. Without the named sprites in the sprite
// table the buttons and the bar draw as plain coloured boxes.
struct GameUILook {
  std::string buttonSprite = "PanelButton";  // rounded button, white, tinted per button
  std::string barSprite = "HudBar";          // rounded bar, white, tinted
  std::string unreachSprite = "FinishFlagOff";
  std::string reachSprite = "FinishFlagOn";
  glm::vec4 captionColour{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 captionBackColour{0.0f, 0.0f, 0.0f, 0.35f};
  glm::vec4 barBackColour{0.1f, 0.12f, 0.18f, 0.55f};
  glm::vec4 barFillColour{1.0f, 0.78f, 0.16f, 1.0f};
  glm::vec4 flagColour{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 plainButtonColour{0.16f, 0.27f, 0.47f, 0.9f};  // pause, retry, home
  glm::vec4 skipColour{0.3f, 0.72f, 0.29f, 1.0f};
  glm::vec4 hintColour{0.95f, 0.6f, 0.12f, 1.0f};
  glm::vec4 removeAdsColour{0.86f, 0.3f, 0.25f, 1.0f};
  glm::vec4 labelColour{1.0f, 1.0f, 1.0f, 1.0f};
};

// Canvas units of the reference resolution (1080 × 1920), measured from the
// safe area's top and side edges so a shorter screen keeps the same top.
struct GameUILayout {
  // Gaps to the safe area's edges. The safe-area fitting takes off only half
  // of a notch's band, so the top gap keeps the top row clear of notches up
  // to 120 pixels on a 1080-wide screen.
  static constexpr float kTopEdge = 60.0f;
  static constexpr float kSideEdge = 28.0f;
  static constexpr glm::vec2 kCornerButtonSize{140.0f, 140.0f};
  static constexpr glm::vec2 kCaptionSize{520.0f, 100.0f};
  static constexpr float kCaptionFontSize = 72.0f;
  static constexpr float kTopRowY = kTopEdge + 70.0f;  // centre of the top row
  static constexpr glm::vec2 kBarSize{600.0f, 40.0f};
  static constexpr float kBarY = 240.0f;
  static constexpr float kFlagSize = 84.0f;
  // The side columns stay narrow so the gates coming up the track stay in
  // sight beside them.
  static constexpr glm::vec2 kSideButtonSize{150.0f, 120.0f};
  static constexpr float kSideFirstY = 400.0f;  // centre of each column's first button
  static constexpr float kSideSpacing = 150.0f;
  static constexpr float kLabelSize = 32.0f;
};

// The HUD's animator controller: one looping "Attention" state for the
// buttons, which the hint timer switches off.
AnimatorControllerPtr GameUIAttentionController();

GameUI* BuildGameUI(World& world, Transform* parent, const GameUILook& look = {});

}  // namespace tov
