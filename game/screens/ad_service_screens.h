#pragma once
// Every screen of the services in one call, for the game scene: the panels
// under the panel manager's object (the advertisement card last, so it
// covers the others) and the banner, the share notice and the please-wait
// overlay under the canvas, after the panels (the overlay last, on top).
// Made for building: FinishBuilding of the canvas (or of each tree, when the
// canvas is awake already) wakes them; the panel manager then initialises
// its panels.
#include "game/screens/ad_views.h"
#include "game/screens/consent_views.h"
#include "game/screens/purchase_views.h"

namespace tov {

struct ServiceScreens {
  PurchasePanel* purchase = nullptr;
  AdInterPanel* offer = nullptr;
  TrackingPanel* tracking = nullptr;
  Tracking2Panel* trackingPrompt = nullptr;
  AdCardPanel* card = nullptr;
  AdPanel* banner = nullptr;
  ShareNotice* notice = nullptr;
  WaitingOverlay* waiting = nullptr;
};

ServiceScreens BuildServiceScreens(World& world, Transform* panels, Transform* canvas);

}  // namespace tov
