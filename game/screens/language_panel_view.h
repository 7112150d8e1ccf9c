#pragma once
// The language panel's object tree, built from code like the general panels
// (panel_views.h): a dimmed background, the framed box with the title and a
// close button, and the fourteen language rows in two columns, each a
// button with the language's flag and its name. Built for building
// (World::CreateForBuilding); the panel starts inactive.
#include <string>

#include "game/screens/language_panel.h"
#include "game/screens/panel_views.h"

namespace tov {

struct LanguageLook : PanelLook {
  LanguageLook() {
    frameSprite = "panel";
    buttonSprite = "panel";
  }
  std::string closeSprite = "close";
  std::string flagFolder = "flags/";  // + the language code
  glm::vec4 rowColour{0.96f, 0.92f, 0.84f, 1.0f};
};

struct LanguageLayout {
  static constexpr glm::vec2 kFrameSize{1000.0f, 1520.0f};
  static constexpr glm::vec2 kRowSize{440.0f, 150.0f};
  static constexpr glm::vec2 kRowGap{28.0f, 26.0f};
  static constexpr glm::vec2 kFlagSize{112.0f, 84.0f};
  static constexpr float kCloseSize = 120.0f;
  static constexpr float kLabelSize = 44.0f;
  static constexpr int kColumns = 2;
};

LanguagePanel* BuildLanguagePanel(World& world, Transform* parent, const LanguageLook& look = {});

}  // namespace tov
