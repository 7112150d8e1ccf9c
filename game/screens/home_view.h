#pragma once
// The home screen's object tree, built from code so a scene can place it on
// its UI canvas: everything inside a safe-area frame, the level caption on
// a ribbon at the top between the settings and remove-ads buttons, the
// daily gift button with the countdown to midnight and the level select
// button down the left, the fortune wheel with its notice and the play
// button down the right, and at the bottom the extra-heroes offer and the
// "tap to play" hint. The middle stays free so the crowd waiting at the
// start shows through, and nothing there takes a tap: a tap on it starts
// the run. Texts are set by localization key.
//
// The tree is made for building (World::CreateForBuilding): the caller's
// FinishBuilding of an ancestor, or of the home object itself, wakes it.
// The home object starts active with its view; the menu controller calls
// PostInit(), SetUp() and Show().
#include <glm/glm.hpp>

#include "engine/anim/animator_controller.h"
#include "engine/core/transform.h"
#include "game/screens/home.h"
#include "game/screens/panel_views.h"

namespace tov {

class World;

// Canvas units of the reference resolution (1080 × 1920), measured from the
// safe area's edges; the top group hangs from the top edge and the bottom
// group stands on the bottom edge, so 9:20 phones get more of the level
// between them and a 3:4 tablet (1440 units tall) still fits both.
struct HomeLayout {
  static constexpr float kTopEdge = 60.0f;
  static constexpr float kSideEdge = 36.0f;
  // The bottom row stands on the advertisement banner (170 units tall) that
  // runs along the bottom while ads are on, its plate clear of the strip.
  static constexpr float kBottomEdge = 160.0f;
  static constexpr glm::vec2 kRoundButton{176.0f, 176.0f};
  static constexpr float kIconSize = 128.0f;
  static constexpr float kButtonLabelSize = 36.0f;
  static constexpr glm::vec2 kCaptionSize{620.0f, 170.0f};
  static constexpr float kCaptionFontSize = 92.0f;
  static constexpr glm::vec2 kOfferSize{560.0f, 150.0f};
  static constexpr float kHintFontSize = 56.0f;
  // The row of the extra families' buttons, centred between the columns.
  static constexpr float kModeRowY = 694.0f;
  static constexpr glm::vec2 kModeButton{150.0f, 150.0f};
  static constexpr float kModeIcon = 128.0f;
  static constexpr float kModeGap = 196.0f;
  static constexpr float kModeLabelSize = 30.0f;
};

// The pictures of content/ui the screen is drawn with.
struct HomeArt {
  static constexpr const char* kRibbon = "button_blue";
  static constexpr const char* kPlate = "panel";
  static constexpr const char* kRoundBlue = "button_blue";
  static constexpr const char* kPlay = "button_green";
  static constexpr const char* kOffer = "button_orange";
  static constexpr const char* kNotice = "button_red";
  static constexpr const char* kMode = "button_blue";
};

// "Shown" (the resting state) and "Hide", which the trigger "hide" starts
// and whose clip ends by hiding the view, the home object staying active
// so the next tap still starts the run. Runs on real time.
AnimatorControllerPtr HomeAnimatorController();

Home* BuildHome(World& world, Transform* parent, const PanelLook& look = {});

}  // namespace tov
