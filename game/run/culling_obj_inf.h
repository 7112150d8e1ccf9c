#pragma once
#include "engine/core/field_codec.h"

namespace tov {

// Remembers its object's layer, as a layer mask, in mainLayer.
class CullingObjInf : public Component {
 public:
  int mainLayer = 0;

  void StoreLayer() { mainLayer = 1 << gameObject()->layer(); }

  static void Reflect(TypeBuilder<CullingObjInf>& t) {
    t.Field("mainLayer", &CullingObjInf::mainLayer)
        .Method("StoreLayer", &CullingObjInf::StoreLayer);
  }
};

}  // namespace tov
