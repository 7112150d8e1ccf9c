#pragma once
// The object trees of the general-purpose panels, built from code so a
// scene can place them under its panel manager: a dimmed background, a
// framed box with a title, the message and the buttons. Every tree is made
// for building (World::CreateForBuilding): the caller's FinishBuilding of an
// ancestor, or of the panel's own object, wakes it. The panels start
// inactive, as the panel manager expects.
#include <string>

#include "engine/anim/animator_controller.h"
#include "engine/core/transform.h"
#include "game/screens/finish_endless_panel.h"
#include "game/screens/message_panel.h"
#include "game/screens/quit_panel.h"
#include "game/screens/ui_no_internet_panel.h"

namespace tov {

class World;

// Sprites and colours the panels are drawn with. Without the named sprites
// in the sprite table the frame and buttons draw as plain coloured boxes.
struct PanelLook {
  std::string frameSprite = "PanelFrame";    // rounded box, white, tinted by frameColour
  std::string buttonSprite = "PanelButton";  // rounded button, white, tinted per button
  glm::vec4 dimColour{0.0f, 0.0f, 0.0f, 0.62f};
  glm::vec4 frameColour{1.0f, 0.97f, 0.91f, 1.0f};
  glm::vec4 titleColour{0.93f, 0.45f, 0.13f, 1.0f};
  glm::vec4 textColour{0.24f, 0.2f, 0.18f, 1.0f};
  glm::vec4 confirmColour{0.3f, 0.72f, 0.29f, 1.0f};  // OK / keep playing
  glm::vec4 dangerColour{0.86f, 0.3f, 0.25f, 1.0f};   // quit
  glm::vec4 labelColour{1.0f, 1.0f, 1.0f, 1.0f};
};

// Canvas units of the reference resolution (1080 × 1920).
struct PanelLayout {
  static constexpr glm::vec2 kFrameSize{880.0f, 640.0f};
  static constexpr glm::vec2 kButtonSize{340.0f, 130.0f};
  static constexpr float kTitleSize = 72.0f;
  static constexpr float kMessageSize = 48.0f;
  static constexpr float kLabelSize = 52.0f;
};

// "Open" (the resting state) and "Close", whose clip ends by calling
// Deactive(); the trigger "Close" starts it from any state. The animator
// runs on real time so a panel closes while the run is frozen.
AnimatorControllerPtr PanelAnimatorController();
// Gives a panel's object its animator with that controller.
Animator* AddPanelAnimator(GameObject* panelObject);

MessagePanel* BuildMessagePanel(World& world, Transform* parent, const PanelLook& look = {});
QuitPanel* BuildQuitPanel(World& world, Transform* parent, const PanelLook& look = {});
UINoInternetPanel* BuildNoInternetPanel(World& world, Transform* parent,
                                        const PanelLook& look = {});
// The end-of-content notice: title, message and an OK button that closes it.
FinishEndlessPanel* BuildFinishEndlessPanel(World& world, Transform* parent,
                                            const PanelLook& look = {});

}  // namespace tov
