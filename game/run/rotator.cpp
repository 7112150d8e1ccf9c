/*
 * Turns its object a little each frame, scaled by elapsed time.
 */
#include "game/run/rotator.h"

#include "engine/core/world.h"

namespace tov {

void Rotator::Update() {
  if (gameObject()->activeInHierarchy()) transform()->Rotate(speed * Time::deltaTime());
}

TOV_REGISTER_COMPONENT(Rotator)

}  // namespace tov
