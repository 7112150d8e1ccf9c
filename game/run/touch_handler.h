#pragma once
#include <glm/glm.hpp>

namespace tov {

// The pointer as a point of the world.
struct TouchHandler {
  // The pointer's screen position through the main camera, z set to 0;
  // the origin when there is no main camera.
  static glm::vec3 GetMousePosition();
};

}  // namespace tov
