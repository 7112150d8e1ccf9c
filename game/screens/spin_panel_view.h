#pragma once
// The object trees of the two fortune wheels, built from code like the
// other panels and drawn with the UI art: a dimmed screen, the title
// ribbon, the wallet's counters, the wheel (rim, eight wedges with their
// rewards, hub) under its pointer, the countdown and the turn buttons.
// Made for building (World::CreateForBuilding); the panels start inactive,
// as the panel manager expects.
#include <glm/glm.hpp>

#include "engine/core/transform.h"
#include "game/economy/economy_ui_scene.h"
#include "game/economy/wheel_catalogue.h"
#include "game/screens/spin_panel.h"
#include "game/screens/spin_panel_old.h"

namespace tov {

class World;

// Canvas units of the reference resolution (1080 × 1920).
struct SpinPanelLayout {
  static constexpr float kWheelSize = 880.0f;  // the rim's outer diameter
  static constexpr float kWheelY = 40.0f;
  static constexpr float kWedgeRadius = 364.0f;  // out to the rim's inner edge
  static constexpr float kIconRadius = 200.0f;
  static constexpr float kLabelRadius = 314.0f;
  static constexpr glm::vec2 kButtonSize{560.0f, 160.0f};
  static constexpr glm::vec2 kSmallButtonSize{400.0f, 130.0f};
};

// Paths under the panels of what tests and scripts look up.
struct SpinPanelPaths {
  static constexpr const char* kWheel = "Content/Wheel";
  static constexpr const char* kPointer = "Content/Pointer";
  static constexpr const char* kFreeButton = "Content/FreeSpinButton";
  static constexpr const char* kAdButton = "Content/AdSpinButton";
  static constexpr const char* kDoubleButton = "Content/DoubleButton";
  static constexpr const char* kNoThanksButton = "Content/NoThanksButton";
  static constexpr const char* kCloseButton = "Content/CloseButton";
  static constexpr const char* kCountdown = "Content/Countdown";
};

// The wheel with the catalogue's segments.
SpinPanel* BuildSpinPanel(World& world, Transform* parent, const WheelCatalogue& catalogue);
SpinPanelOld* BuildSpinPanelOld(World& world, Transform* parent,
                                const LegacyWheelCatalogue& catalogue);

// Gives the wallet the wheel's counters and makes them the targets of its
// coin, gem and hint fly-ins.
void ConnectWheelCounters(const EconomyObjects& economy, SpinPanel* wheel);
void ConnectWheelCounters(const EconomyObjects& economy, SpinPanelOld* wheel);

class Home;
// The home screen's wheel button opens the wheel the settings name. For the
// current wheel its notice follows the free turn ("LastSpinTime") through a
// SpinNoticeCheck on the button; for the legacy wheel the home screen's own
// check of "LastSpin" keeps it.
void ConnectHomeWheel(Home* home, SpinPanel* wheel, SpinPanelOld* legacy,
                      const WheelSettings& settings);

}  // namespace tov
