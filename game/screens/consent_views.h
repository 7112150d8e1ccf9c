#pragma once
// The object trees of the tracking-consent panels (under the panel manager;
// they start inactive) and of the share notice (straight under the canvas,
// an active holder whose strip starts hidden). Made for building.
#include "engine/core/transform.h"
#include "game/screens/consent_panels.h"
#include "game/services/share_notice.h"

namespace tov {

class World;

TrackingPanel* BuildTrackingPanel(World& world, Transform* parent);
Tracking2Panel* BuildTracking2Panel(World& world, Transform* parent);
ShareNotice* BuildShareNotice(World& world, Transform* parent);

}  // namespace tov
