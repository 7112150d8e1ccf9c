#pragma once
#include "engine/core/field_codec.h"

namespace tov {

// A hazard: any living character (crowd member or enemy) that touches it dies.
class KillableObjInterface : public Component {
 public:
  void OnTriggerEnter(Collider* other) override;
  virtual void ActionOnTrigger(Collider* other);

  static void Reflect(TypeBuilder<KillableObjInterface>& t) { (void)t; }
};

// A static killer, with no changes to the base.
class KillerTriggerObj : public KillableObjInterface {
 public:
  static void Reflect(TypeBuilder<KillerTriggerObj>& t) { t.Base<KillableObjInterface>(); }
};

}  // namespace tov
