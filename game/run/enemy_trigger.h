#pragma once
#include "engine/core/field_codec.h"
#include "game/run/character.h"

namespace tov {

// A volume in front of an enemy (or the boss): the first crowd member inside
// makes the owner attack. The boss re-arms it after every strike.
class EnemyTrigger : public Component {
 public:
  Ref<Character> e;
  bool isAttacking = false;

  void OnTriggerEnter(Collider* other) override;
  void SetUp();
  void Deactive();

  static void Reflect(TypeBuilder<EnemyTrigger>& t) {
    t.Field("e", &EnemyTrigger::e)
        .Field("isAttacking", &EnemyTrigger::isAttacking)
        .Method("SetUp", &EnemyTrigger::SetUp)
        .Method("Deactive", &EnemyTrigger::Deactive);
  }
};

}  // namespace tov
