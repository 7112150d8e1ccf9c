#pragma once
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"

namespace tov {

// Keeps one object shown exactly while another is: what a scene uses when
// code switches a widget on and off and something drawn beneath it (a
// backdrop, which must come first in drawing order) should come and go
// with it. Sits on an object that stays active.
class ActiveMirror : public Component {
 public:
  Ref<GameObject> source;
  Ref<GameObject> target;

  void LateUpdate() override;

  static void Reflect(TypeBuilder<ActiveMirror>& t) {
    t.Field("source", &ActiveMirror::source).Field("target", &ActiveMirror::target);
  }
};

}  // namespace tov
