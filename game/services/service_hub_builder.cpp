/*
 * Builds the object tree that carries the services and returns the hub at its root. The hub
 * receives its settings before the other objects exist, and the services hang below it on objects
 * of their own.
 */
#include "game/services/service_hub_builder.h"

#include "engine/core/world.h"
#include "game/services/fire_base_manager.h"
#include "game/services/master_ads_controller.h"
#include "game/services/master_control.h"
#include "game/services/max_sdk_controller.h"
#include "game/services/purchaser.h"

namespace tov {

MasterControl* BuildServiceHub(World& world, const ServicesSettings& settings, bool withNetwork,
                               Scene* scene) {
  // Only the root is given the scene; the others are attached through their parent's transform.
  GameObject* root = world.CreateForBuilding("MasterControl", nullptr, scene);
  auto* hub = root->AddComponent<MasterControl>();
  hub->ApplySettings(settings);
  GameObject* ads = world.CreateForBuilding("Ads", root->transform());
  ads->AddComponent<MasterAdsController>();
  // Without the network the Ads object still gets its controller.
  if (withNetwork)
    world.CreateForBuilding("MaxSdk", ads->transform())->AddComponent<MaxSdkController>();
  GameObject* store = world.CreateForBuilding("Purchaser", root->transform());
  store->AddComponent<Purchaser>();
  store->AddComponent<MasterControlListenner>();
  world.CreateForBuilding("FireBase", root->transform())->AddComponent<FireBaseManager>();
  return hub;
}

}  // namespace tov
