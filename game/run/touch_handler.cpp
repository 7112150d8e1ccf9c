/*
 * Keeps no state: each call projects the current pointer position through whichever camera is main
 * at that moment.
 */
#include "game/run/touch_handler.h"

#include "engine/camera/camera.h"
#include "engine/input/input.h"

namespace tov {

glm::vec3 TouchHandler::GetMousePosition() {
  Camera* cam = Camera::main();
  if (!cam) return glm::vec3(0.0f);
  glm::vec3 p = cam->ScreenToWorldPoint(Input::mousePosition());
  p.z = 0.0f;
  return p;
}

}  // namespace tov
