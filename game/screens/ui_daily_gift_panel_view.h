#pragma once
// The object tree of the daily gift panel, built from code like the other
// panels and drawn with the UI art: a dimmed screen with the wallet's
// counters over it, the cream frame under a ribbon with the title, six day
// cards in two rows and a wide seventh card, the claim button and the
// doubled-gift offer side by side, and the countdown to the next gift.
// Also builds the gift manager with the seven gifts of the content, and
// puts the gift notice on the home screen's gift button. Made for building
// (World::CreateForBuilding); the panel starts inactive.
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "game/economy/daily_reward_manager.h"
#include "game/economy/reward_data.h"
#include "game/screens/ui_daily_gift_panel.h"

namespace tov {

class Home;
class World;

// Canvas units of the reference resolution (1080 × 1920).
struct DailyGiftLayout {
  static constexpr glm::vec2 kFrameSize{980.0f, 1400.0f};
  static constexpr glm::vec2 kCardSize{280.0f, 330.0f};
  static constexpr glm::vec2 kWideCardSize{880.0f, 250.0f};
  static constexpr float kCardGap = 20.0f;
  static constexpr glm::vec2 kButtonSize{400.0f, 150.0f};
};

// Names under the panel of what tests and drive scripts look up.
struct DailyGiftPaths {
  static constexpr const char* kClaimButton = "ClaimButton";
  static constexpr const char* kDoubleButton = "DailyDoubleButton";
  static constexpr const char* kCloseButton = "DailyCloseButton";
  static constexpr const char* kCountdown = "Frame/Countdown";
  static constexpr const char* kDays = "Frame/Days";  // children "Day 1" .. "Day 7"
};

struct DailyGiftObjects {
  UIDailyGiftPanel* panel = nullptr;
  DailyRewardManager* manager = nullptr;
};

// The panel under `panels`, the manager under `managers`; `gifts` are the
// catalogue's seven (DailyGiftCatalogue::Load() by default).
DailyGiftObjects BuildDailyGiftPanel(World& world, Transform* panels, Transform* managers,
                                     std::vector<RewardData> gifts);
DailyGiftObjects BuildDailyGiftPanel(World& world, Transform* panels, Transform* managers);

// A red "!" on the home's gift button while a gift waits.
void AttachDailyGiftNotice(Home* home, DailyRewardManager* manager);

}  // namespace tov
