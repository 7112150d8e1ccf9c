#pragma once
// The object tree of the level select, built from code like the other
// panels (panel_views.h) and drawn with the UI art: a dimmed screen, the
// cream frame with its title ribbon, a close button and the page caption,
// the carousel of three pages of twelve round level buttons, the page
// arrows and dots, and the play button of the unlocked level. Made for
// building (World::CreateForBuilding); the panel starts inactive, as the
// panel manager expects.
#include <string>

#include "engine/anim/animator_controller.h"
#include "engine/core/transform.h"
#include "game/economy/economy_ui.h"
#include "game/screens/select_level_panel.h"

namespace tov {

class World;

struct SelectLevelArt {
  std::string frameSprite = "panel";
  std::string ribbonSprite = "button_orange";
  std::string doneSprite = "button_green";      // a passed level
  std::string currentSprite = "button_orange";  // the unlocked level
  std::string lockSprite = "button_grey";
  std::string arrowSprite = "button_blue";
  std::string playSprite = "button_green";
  std::string lockIcon = "lock";
  std::string starIcon = "star";
  std::string playGlyph = "play";
  std::string closeIcon = "close";
  glm::vec4 dimColour{0.09f, 0.05f, 0.2f, 0.78f};
  glm::vec4 inkColour = UiInk::kInk;
  glm::vec4 labelColour = UiInk::kWhite;
  glm::vec4 emptyStarColour{0.176f, 0.106f, 0.306f, 0.18f};  // a star not won, in faint ink
};

// Canvas units of the reference resolution (1080 × 1920).
struct SelectLevelLayout {
  static constexpr glm::vec2 kFrameSize{1000.0f, 1400.0f};
  // High enough that the play button under the frame stays clear of the ad
  // banner along the bottom of the screen (AdLayout::kBannerHeight).
  static constexpr float kFrameY = 110.0f;
  static constexpr glm::vec2 kCell{290.0f, 272.0f};
  static constexpr float kButtonSize = 200.0f;
  static constexpr float kCurrentSize = 224.0f;
  static constexpr float kStarSize = 58.0f;
  static constexpr float kPageSpacing = 3 * kCell.x;  // the pages follow each other closely
  static constexpr glm::vec2 kPlaySize{620.0f, 170.0f};
};

// Paths under the panel of what tests and scenes look up.
struct SelectLevelPaths {
  static constexpr const char* kPages = "Frame/Pages";
  static constexpr const char* kNext = "Frame/NextButton";
  static constexpr const char* kPrevious = "Frame/PreviousButton";
  static constexpr const char* kPlay = "Frame/PlayButton";
  static constexpr const char* kClose = "Frame/CloseButton";
  static constexpr const char* kCaption = "Frame/Caption";
};

// The carousel: "Idle", and the slides "ToLeft" and "ToRight" entered while
// their bools are set; each slide's clip ends calling Done() and SetWait().
AnimatorControllerPtr SelectLevelCarouselController();

SelectLevelPanel* BuildSelectLevelPanel(World& world, Transform* parent,
                                        const SelectLevelArt& art = {});

}  // namespace tov
