#pragma once
#include "engine/core/field_codec.h"

namespace tov {

// The finish staircase: placed ahead of the crowd when the level is won, at
// the distance the crowd covers while its tower is built. Its steps come
// with the finish feature.
class StairController : public Component {
 public:
  static inline Ref<StairController> Instance;

  TransformRef trans;  // the staircase

  void Start() override;
  void SetUp(float time, float speed, float startZ);

  static void Reflect(TypeBuilder<StairController>& t) { t.Field("trans", &StairController::trans); }
};

}  // namespace tov
