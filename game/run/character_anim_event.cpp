/*
 * Finds the member that owns this model when none was assigned, by climbing two parents at start;
 * the footstep handler it exposes to the animation has an empty body.
 */
#include "game/run/character_anim_event.h"

#include "game/run/player_character.h"

namespace tov {

void CharacterAnimEvent::Start() {
  if (character) return;
  Transform* parent = transform()->parent();
  // With fewer than two ancestors the reference simply stays unset.
  Transform* grandparent = parent ? parent->parent() : nullptr;
  if (grandparent) character.Reset(grandparent->gameObject()->GetComponent<PlayerCharacter>());
}

void CharacterAnimEvent::Reflect(TypeBuilder<CharacterAnimEvent>& t) {
  t.Field("character", &CharacterAnimEvent::character)
      .Method("OnAnimEvent_Footstep", &CharacterAnimEvent::OnAnimEvent_Footstep);
}

TOV_REGISTER_COMPONENT(CharacterAnimEvent)

}  // namespace tov
