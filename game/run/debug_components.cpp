/*
 * Writes log lines for trigger touches and for pointer presses on an object, to check colliders in
 * a level.
 */
#include "game/run/debug_components.h"

#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/foundation/my_debug.h"

namespace tov {

void BlockerCheck::OnTriggerEnter(Collider* other) {
  // The text is built inside the lambda, so the string costs nothing unless the log calls it.
  if (other) MyDebug::Log([&] { return "Collision: " + other->gameObject()->name; }, gameObject());
}

void TouchListener::Update() {
  if (!Input::GetMouseButtonDown(0)) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  RaycastHit hit;
  // The collider must sit on this very object; a hit on a child's collider does not count.
  if (Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), hit) && hit.collider &&
      hit.collider->gameObject() == gameObject())
    MyDebug::Log("HOHOHO", gameObject());
}

TOV_REGISTER_COMPONENT(BlockerCheck)
TOV_REGISTER_COMPONENT(TouchListener)
TOV_REGISTER_COMPONENT(MovePlayer)

}  // namespace tov
