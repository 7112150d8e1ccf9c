#pragma once
#include <vector>

#include "engine/core/field_codec.h"

namespace tov {

class BossCharacter;
class PlayerCharacter;

// The reach of the boss's strike: the living members inside it; the first
// one in starts a strike.
class EnemyBossTrigger : public Component {
 public:
  Ref<BossCharacter> e;
  bool isAttacking = false;
  std::vector<Ref<PlayerCharacter>> lists;

  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

  void SetUp();
  void Deactive();
  void ClearLists() { lists.clear(); }

  static void Reflect(TypeBuilder<EnemyBossTrigger>& t);
};

}  // namespace tov
