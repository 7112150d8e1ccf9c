/*
 * Calls the service screens' builders in drawing order and gathers their pointers in one struct;
 * later siblings cover earlier ones, so moving a call changes what lies on top.
 */
#include "game/screens/ad_service_screens.h"

namespace tov {

ServiceScreens BuildServiceScreens(World& world, Transform* panels, Transform* canvas) {
  ServiceScreens s;
  s.purchase = BuildPurchasePanel(world, panels);
  s.offer = BuildAdInterPanel(world, panels);
  s.tracking = BuildTrackingPanel(world, panels);
  s.trackingPrompt = BuildTracking2Panel(world, panels);
  s.card = BuildAdCardPanel(world, panels);
  s.banner = BuildAdBanner(world, canvas);
  s.notice = BuildShareNotice(world, canvas);
  s.waiting = BuildWaitingOverlay(world, canvas);
  return s;
}

}  // namespace tov
