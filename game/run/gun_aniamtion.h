#pragma once
#include "engine/anim/animator.h"
#include "engine/core/field_codec.h"

namespace tov {

// Keeps a member's weapon animation in step: float "state" 0 run, 0.5 shoot, 1 idle.
class GunAniamtion : public Component {
 public:
  Ref<Animator> GunAni;

  void SetRun();
  void SetIdle();
  void SetShoot();

  static void Reflect(TypeBuilder<GunAniamtion>& t) {
    t.Field("GunAni", &GunAniamtion::GunAni)
        .Method("SetRun", &GunAniamtion::SetRun)
        .Method("SetIdle", &GunAniamtion::SetIdle)
        .Method("SetShoot", &GunAniamtion::SetShoot);
  }
};

}  // namespace tov
