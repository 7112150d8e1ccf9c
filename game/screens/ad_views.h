#pragma once
// The object trees of the advertisement screens, built from code so the game
// scene can place them: the local network's full-screen card (under the
// panel manager, on top of every other panel), the banner strip with its
// backdrop and the please-wait overlay (both straight under the canvas).
// Every tree is made for building (World::CreateForBuilding); the caller's
// FinishBuilding of an ancestor wakes it.
#include "engine/core/transform.h"
#include "game/screens/ad_card_panel.h"
#include "game/screens/ad_inter_panel.h"
#include "game/screens/ad_panel.h"
#include "game/services/waiting_overlay.h"

namespace tov {

class World;

struct AdLayout {
  static constexpr float kBannerHeight = 170.0f;
  static constexpr glm::vec2 kCardSize{920.0f, 1180.0f};
};

// Starts inactive, as the panel manager expects; the network opens it.
AdCardPanel* BuildAdCardPanel(World& world, Transform* parent);
// The black strip at the bottom with the house banner on it. Built active:
// on its first frame it registers and hides until the network shows a banner.
AdPanel* BuildAdBanner(World& world, Transform* parent);
// The offer of another app of ours (under the panel manager; starts inactive).
AdInterPanel* BuildAdInterPanel(World& world, Transform* parent);
// An active holder whose view (dim, turning wheel, "Please wait...") starts hidden.
WaitingOverlay* BuildWaitingOverlay(World& world, Transform* parent);

}  // namespace tov
