/*
 * Tracks which members stand within the boss's reach and starts its strike. Entering adds a member
 * and, unless a strike is already marked, calls Attack(); leaving removes it. SetUp() re-arms the
 * trigger but keeps the list, which ClearLists() empties separately.
 */
#include "game/run/enemy_boss_trigger.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "game/run/boss_character.h"
#include "game/run/player_character.h"

namespace tov {

void EnemyBossTrigger::OnTriggerEnter(Collider* other) {
  if (!other || !other->CompareTag("Character")) return;
  PlayerCharacter* member = other->GetComponent<PlayerCharacter>();
  if (member && !member->_isDead) lists.emplace_back(member);
  // The flag goes up before Attack() and is lowered in this class only by SetUp(); until then,
  // further members just join the list.
  if (!isAttacking) {
    isAttacking = true;
    if (BossCharacter* boss = e.get()) boss->Attack();
  }
}

void EnemyBossTrigger::OnTriggerExit(Collider* other) {
  if (!other || !other->CompareTag("Character")) return;
  PlayerCharacter* member = other->GetComponent<PlayerCharacter>();
  // Removes every entry of the member, so one that was added more than once leaves no stale copy.
  std::erase_if(lists, [member](const Ref<PlayerCharacter>& r) { return r.get() == member; });
}

void EnemyBossTrigger::SetUp() {
  isAttacking = false;
  gameObject()->SetActive(true);
}

void EnemyBossTrigger::Deactive() {
  gameObject()->SetActive(false);
}

void EnemyBossTrigger::Reflect(TypeBuilder<EnemyBossTrigger>& t) {
  t.Field("e", &EnemyBossTrigger::e)
      .Method("SetUp", &EnemyBossTrigger::SetUp)
      .Method("Deactive", &EnemyBossTrigger::Deactive)
      .Method("ClearLists", &EnemyBossTrigger::ClearLists);
}

TOV_REGISTER_COMPONENT(EnemyBossTrigger)

}  // namespace tov
