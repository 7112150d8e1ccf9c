#pragma once
#include "engine/core/field_codec.h"

namespace tov {

// The health bar above the boss: the fill shrinks along x with every hit,
// the whole bar fades, and it faces the main camera every frame.
class BossHPBar : public Component {
 public:
  TransformRef healthBar;  // the fill, scaled along x
  Ref<GameObject> bar;     // the whole bar, faded
  float leanTime = 0.1f;   // duration of every bar tween
  float totalHp = 0.0f;
  float x = 0.0f;        // the fill's full local x scale
  TransformRef mainCam;  // the main camera (found when not set)

  void Update() override;

  void SetUp(int hp);
  void UpdateHp(int hp);
  void HidBar();

  static void Reflect(TypeBuilder<BossHPBar>& t) {
    t.Field("healthBar", &BossHPBar::healthBar)
        .Field("bar", &BossHPBar::bar)
        .Field("leanTime", &BossHPBar::leanTime)
        .Field("mainCam", &BossHPBar::mainCam)
        .Method("HidBar", &BossHPBar::HidBar);
  }
};

}  // namespace tov
