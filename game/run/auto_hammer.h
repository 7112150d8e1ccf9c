#pragma once
#include "engine/anim/animator.h"
#include "engine/core/field_codec.h"

namespace tov {

// Drives a hammer's strike animation: first after timeStart, then every
// timeDelay, each hammer on its own timer. The animator's strike clip moves
// the killing head (a separate killer); this component has no contact logic.
class AutoHammer : public Component {
 public:
  Ref<Animator> anim;
  float timeStart = 0.0f;
  float timeDelay = 2.0f;
  float timer = 0.0f;

  void Start() override;
  void Update() override;
  void Action();

  static void Reflect(TypeBuilder<AutoHammer>& t) {
    t.Field("anim", &AutoHammer::anim)
        .Field("timeStart", &AutoHammer::timeStart)
        .Field("timeDelay", &AutoHammer::timeDelay)
        .Method("Action", &AutoHammer::Action);
  }
};

}  // namespace tov
