/*
 * Switches between map slots, each of which copies its map in on first activation and afterwards
 * only toggles that copy.
 */
#include "game/levelflow/map_controller.h"

#include "engine/core/world.h"

namespace tov {

void MapObj::Init() {
  if (isInit) return;
  // Set even when thisMap is empty, so such a slot is not tried again and just has no child to
  // show.
  isInit = true;
  if (GameObject* map = thisMap.get()) Instantiate(map, transform());
}

void MapObj::Active() {
  Init();
  if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(true);
}

void MapObj::Deactive() {
  if (!isInit || transform()->childCount() == 0) return;
  transform()->GetChild(0)->gameObject()->SetActive(false);
}

void MapController::Awake() {
  Instance.Reset(this);
}

void MapController::OnDestroy() {
  // Clears the shared reference only while it points here, so destroying an older controller
  // leaves a newer one registered.
  if (Instance.get() == this) Instance.Reset();
}

void MapController::ActiveMap(int cMap) {
  // A slot number from outside the list would index past it: only the
  // switch-off happens then.
  auto slot = [this](int i) -> MapObj* {
    return i >= 0 && i < static_cast<int>(listMaps.size()) ? listMaps[i].get() : nullptr;
  };
  if (MapObj* current = slot(currentMap)) current->Deactive();
  currentMap = cMap;
  if (MapObj* next = slot(cMap)) next->Active();
}

TOV_REGISTER_COMPONENT(MapObj)
TOV_REGISTER_COMPONENT(MapController)

}  // namespace tov
