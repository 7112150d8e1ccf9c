#pragma once
#include "engine/core/field_codec.h"
#include "game/run/stair_obj.h"

namespace tov {

// The finish staircase: inactive until the level is won, then placed ahead
// of the crowd at the distance the crowd covers while its tower is built.
class StairController : public Component {
 public:
  static inline Ref<StairController> Instance;

  TransformRef trans;  // the staircase

  // Registers on its first frame: the staircase of the newest play copy is
  // the one the finish uses.
  void Start() override;
  void OnDestroy() override;
  // A tower taller than the staircase runs over its top step: members that
  // pass the far end of the top step without touching it arrive there.
  void FixedUpdate() override;
  // Moves the staircase to startZ plus the distance covered in `time`
  // seconds at `speed` per 0.02 s physics step, and shows it.
  void SetUp(float time, float speed, float startZ);

  static void Reflect(TypeBuilder<StairController>& t) {
    t.Field("trans", &StairController::trans);
  }

 private:
  Ref<StairObj> topStep_;  // the step farthest along the track, found when placed
};

}  // namespace tov
