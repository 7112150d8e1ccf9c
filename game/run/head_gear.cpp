/*
 * Moves the listed meshes that exist to the hide layer at start.
 */
#include "game/run/head_gear.h"

#include "game/run/run_layers.h"

namespace tov {

void HeadGear::Start() {
  const int layer = RunLayers::Get(RunLayers::kObjectToHide);
  for (auto& go : meshGameObj)
    if (go) go->SetLayer(layer);
}

TOV_REGISTER_COMPONENT(HeadGear)

}  // namespace tov
