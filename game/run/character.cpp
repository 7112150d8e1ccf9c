/*
 * Points a unit at its target and refreshes its charge direction from the same two positions.
 */
#include "game/run/character.h"

namespace tov {

TOV_REGISTER_COMPONENT(Character)

void TurnTowards(Transform* self, const Character& target, glm::vec3& dir) {
  const glm::vec3 at = target.transform()->position();
  const glm::vec3 me = self->position();
  // Normalising a zero vector would give NaN, so dir keeps its last value.
  if (at == me) return;
  self->LookAt(at);
  dir = glm::normalize(at - me);
}

}  // namespace tov
