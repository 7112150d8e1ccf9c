/*
 * Latches on the first "Character" collider and makes the owner attack once; further contacts are
 * ignored until SetUp clears the latch.
 */
#include "game/run/enemy_trigger.h"

#include "engine/physics/collider.h"

namespace tov {

void EnemyTrigger::OnTriggerEnter(Collider* other) {
  if (isAttacking || !other || !other->CompareTag("Character")) return;
  isAttacking = true;
  if (Character* owner = e.get()) owner->Attack();
}

void EnemyTrigger::SetUp() {
  isAttacking = false;
  gameObject()->SetActive(true);
}

void EnemyTrigger::Deactive() {
  gameObject()->SetActive(false);
}

TOV_REGISTER_COMPONENT(EnemyTrigger)

}  // namespace tov
