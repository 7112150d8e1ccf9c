#pragma once
// The object trees of the settings panel and the pause panel, built from
// code like the general panels (panel_views.h): the dimmed background, the
// framed box with its title and close button, a row per switch with its
// label and an ON/OFF toggle, the language button with the flag, and the
// panel's buttons. Built for building (World::CreateForBuilding); the
// panels start inactive.
#include <string>

#include "game/screens/panel_views.h"
#include "game/screens/pause_panel.h"
#include "game/screens/setting_panel.h"

namespace tov {

struct SettingLook : PanelLook {
  std::string closeSprite = "close";
  std::string onSprite = "button_green";  // a switch that is on
  std::string playIcon = "play";
  std::string retryIcon = "retry";
  std::string homeIcon = "home";
  std::string levelsIcon = "star";
  std::string shopIcon = "coin";
  glm::vec4 rowColour{0.96f, 0.91f, 0.82f, 1.0f};  // the pale band behind a row
  glm::vec4 versionColour{0.55f, 0.5f, 0.46f, 1.0f};
};

struct SettingLayout {
  static constexpr glm::vec2 kSettingFrame{960.0f, 1500.0f};
  static constexpr glm::vec2 kPauseFrame{920.0f, 1310.0f};
  static constexpr float kRowHeight = 128.0f;
  static constexpr float kRowGap = 16.0f;
  static constexpr float kFirstRowY = 250.0f;  // below the frame's top edge
  static constexpr glm::vec2 kToggleSize{230.0f, 104.0f};
  static constexpr glm::vec2 kFlagSize{84.0f, 60.0f};
  static constexpr glm::vec2 kLinkButton{400.0f, 124.0f};
  static constexpr glm::vec2 kWideButton{820.0f, 136.0f};
  static constexpr float kCloseSize = 116.0f;
  static constexpr float kRowLabelSize = 50.0f;
  static constexpr float kToggleLabelSize = 44.0f;
  static constexpr float kSmallLabelSize = 46.0f;
  static constexpr float kVersionSize = 36.0f;
};

SettingPanel* BuildSettingPanel(World& world, Transform* parent, const SettingLook& look = {});
PausePanel* BuildPausePanel(World& world, Transform* parent, const SettingLook& look = {});

}  // namespace tov
