#pragma once
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"

namespace tov {

// One slot of the map switcher: its map is copied in as a child the first
// time the slot is shown, then switched on and off.
class MapObj : public Component {
 public:
  bool isInit = false;
  Ref<GameObject> thisMap;  // the map to copy (editor value)

  // Creates, once, a copy of thisMap as this object's child.
  void Init();
  // Init, then activates the first child.
  void Active();
  // Deactivates the first child if Init has run.
  void Deactive();

  static void Reflect(TypeBuilder<MapObj>& t) { t.Field("thisMap", &MapObj::thisMap); }
};

// A small switcher that shows one of several maps at a time. The level
// catalogue does not use it; a scene that wants a backdrop to change (a
// menu, a showcase) calls ActiveMap.
class MapController : public Component {
 public:
  static inline Ref<MapController> Instance;

  int currentMap = 0;
  std::vector<Ref<MapObj>> listMaps;

  void Awake() override;
  void OnDestroy() override;
  // Deactivates the current slot, stores cMap and activates slot cMap.
  // A number outside the list only deactivates the current slot.
  void ActiveMap(int cMap);

  static void Reflect(TypeBuilder<MapController>& t) {
    t.Field("currentMap", &MapController::currentMap).Field("listMaps", &MapController::listMaps);
  }
};

}  // namespace tov
