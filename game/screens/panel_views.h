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

// Sprites and colours the panels are drawn with: the UI art of content/ui
// (docs/ui-art.md). The frame and every button are nine-slice pictures
// drawn Sliced in their own colours, one button picture per role; the role
// colours say what each role looks like, for builders that tint the one
// buttonSprite instead and for anything drawn without the picture. Without
// the named sprites in the sprite table the frame and buttons draw as plain
// boxes of their colours.
struct PanelLook {
  std::string frameSprite = "panel";               // cream frame
  std::string buttonSprite = "button_grey";        // the neutral button, tinted by a role colour
  std::string confirmSprite = "button_green";      // OK, next, retry, keep playing
  std::string dangerSprite = "button_red";         // quit
  std::string offerSprite = "button_orange";       // offers paid by an advertisement
  std::string plainSprite = "button_blue";         // home, replay and other ways out
  std::string offSprite = "button_grey";           // a button that cannot be pressed now
  glm::vec4 dimColour{0.1f, 0.06f, 0.18f, 0.62f};  // the art's indigo, see-through
  glm::vec4 frameColour{1.0f, 1.0f, 1.0f, 1.0f};   // the frame art keeps its own cream
  glm::vec4 titleColour{0.93f, 0.45f, 0.13f, 1.0f};
  glm::vec4 textColour{0.24f, 0.2f, 0.18f, 1.0f};
  glm::vec4 confirmColour{0.3f, 0.72f, 0.29f, 1.0f};
  glm::vec4 dangerColour{0.86f, 0.3f, 0.25f, 1.0f};
  glm::vec4 offerColour{0.98f, 0.62f, 0.1f, 1.0f};
  glm::vec4 plainColour{0.26f, 0.55f, 0.86f, 1.0f};
  glm::vec4 labelColour{1.0f, 1.0f, 1.0f, 1.0f};
};

// A button's look for a role: its own picture, untinted.
struct ButtonLook {
  std::string sprite;
  glm::vec4 colour{1.0f};
};
ButtonLook ConfirmButton(const PanelLook& look);
ButtonLook DangerButton(const PanelLook& look);

// Canvas units of the reference resolution (1080 × 1920).
struct PanelLayout {
  static constexpr glm::vec2 kFrameSize{880.0f, 640.0f};
  static constexpr glm::vec2 kButtonSize{340.0f, 130.0f};
  static constexpr float kTitleSize = 72.0f;
  static constexpr float kMessageSize = 48.0f;
  static constexpr float kLabelSize = 52.0f;
  // The button art's face sits above its lip: labels are centred on the face.
  static constexpr float kLabelLift = 8.0f;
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
