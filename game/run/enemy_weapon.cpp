/*
 * Moves the weapon meshes to the hide layer at start, then turns a member's touch into that
 * member's death.
 */
#include "game/run/enemy_weapon.h"

#include "engine/physics/collider.h"
#include "game/run/player_character.h"
#include "game/run/run_layers.h"

namespace tov {

void EnemyWeapon::Start() {
  const int layer = RunLayers::Get(RunLayers::kObjectToHide);
  for (auto& go : meshGameObj)
    if (go) go->SetLayer(layer);
}

void EnemyWeapon::OnTriggerEnter(Collider* other) {
  if (!other || !other->CompareTag("Character")) return;
  // The trigger may still touch members after its carrier has died, and such a touch must not
  // kill.
  if (!IsLiving(ePar.get())) return;
  PlayerCharacter* member = other->GetComponent<PlayerCharacter>();
  if (member && !member->_isDead) member->Dead(DeathCause::weapon);
}

TOV_REGISTER_COMPONENT(EnemyWeapon)

}  // namespace tov
