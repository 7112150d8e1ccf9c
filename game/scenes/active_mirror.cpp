/*
 * Copies the source's own active flag to the target in LateUpdate, writing only when the two
 * differ.
 */
#include "game/scenes/active_mirror.h"

namespace tov {

void ActiveMirror::LateUpdate() {
  GameObject* from = source.get();
  GameObject* to = target.get();
  if (!from || !to) return;
  if (to->activeSelf() != from->activeSelf()) to->SetActive(from->activeSelf());
}

TOV_REGISTER_COMPONENT(ActiveMirror)

}  // namespace tov
