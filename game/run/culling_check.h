#pragma once
#include "engine/core/field_codec.h"

namespace tov {

// A trigger that moves with the crowd and, once the run has started, reveals
// what it touches: "CullingObject" scenery goes to "ObjectFog", an
// "EnemyCulling" holder shows its first child.
class CullingCheck : public Component {
 public:
  void OnTriggerEnter(Collider* other) override;

  static void Reflect(TypeBuilder<CullingCheck>& t) { (void)t; }
};

}  // namespace tov
