/*
 * Kills a living character that touches the trigger: OnTriggerEnter filters by tag and the virtual
 * ActionOnTrigger does the killing, so a subclass can replace the effect alone.
 */
#include "game/run/killable_obj_interface.h"

#include "engine/physics/collider.h"
#include "game/run/character.h"

namespace tov {

void KillableObjInterface::OnTriggerEnter(Collider* other) {
  if (!other) return;
  if (other->CompareTag("Character") || other->CompareTag("Enemy")) ActionOnTrigger(other);
}

void KillableObjInterface::ActionOnTrigger(Collider* other) {
  Character* c = other ? other->GetComponent<Character>() : nullptr;
  if (c && !c->_isDead) c->Dead(DeathCause::hazard);
}

TOV_REGISTER_COMPONENT(KillableObjInterface)
TOV_REGISTER_COMPONENT(KillerTriggerObj)

}  // namespace tov
