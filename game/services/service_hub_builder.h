#pragma once
// The service hub's object tree, as the first scene holds it:
//   MasterControl
//   ├── Ads: MasterAdsController
//   │   └── MaxSdk: MaxSdkController   (when withNetwork)
//   ├── Purchaser: Purchaser + MasterControlListenner
//   └── FireBase: FireBaseManager
// Made for building: the caller's FinishBuilding of the root wakes it, and
// the hub starts its services on its first frame. A scene build passes its
// scene, so the tree wakes with it.
#include "game/services/services_settings.h"

namespace tov {

class World;
class MasterControl;
class Scene;

MasterControl* BuildServiceHub(World& world, const ServicesSettings& settings,
                               bool withNetwork = true, Scene* scene = nullptr);

}  // namespace tov
