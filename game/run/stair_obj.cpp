/*
 * Moves a member from the running crowd onto a step, on trigger contact or when StairController
 * finds it past the top step. Membership in listCharacters marks a member as still running, so a
 * second Take for the same member changes nothing.
 */
#include "game/run/stair_obj.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "game/feedback/sound_manager.h"
#include "game/run/player_controller.h"

namespace tov {

void StairObj::OnTriggerEnter(Collider* other) {
  if (!other || !other->CompareTag("Character")) return;
  if (PlayerCharacter* member = other->GetComponentInParent<PlayerCharacter>()) Take(member);
}

void StairObj::Take(PlayerCharacter* member) {
  PlayerController* crowd = PlayerController::Instance.get();
  if (!member || !crowd) return;
  auto& list = crowd->listCharacters;
  // A member that already stands on a step stays there.
  if (std::none_of(list.begin(), list.end(),
                   [member](const Ref<PlayerCharacter>& r) { return r.get() == member; }))
    return;
  Rigidbody* body = member->rb.get();
  if (!body) body = member->GetComponent<Rigidbody>();
  if (body) body->isKinematic = false;
  member->High();
  const glm::vec3 step = transform()->position();
  const glm::vec3 at = member->transform()->position();
  // Out of the running crowd's container, so the member is not carried on.
  member->transform()->SetParent(transform(), true);
  // Keeps the member's own x from before the move and sets it slightly below and in front of the
  // step's origin: a step at y 3, z 40 gives y 2.5, z 39.2.
  member->transform()->SetPosition({at.x, step.y - 0.5f, step.z - 0.8f});
  crowd->RemoveCharacter(member);
  crowd->SetMainCharLastList();
  // The flag drops even when there is no SoundManager, so the step does not try again for later
  // members.
  if (isSfx) {
    isSfx = false;
    if (SoundManager* sound = SoundManager::Instance.get())
      sound->PlaySFX(SFX::hitStairSfx, 0.5f, 0.0f);
  }
}

TOV_REGISTER_COMPONENT(StairObj)

}  // namespace tov
