#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace tov {

class Camera;
class World;

// The view used while a scene brings no camera of its own: behind and above
// the crowd, following it along the track (z and y only, so steering does
// not swing the view), looking down the track. Far scenery layers
// ("ObjectToHide", "EnemyHide") are left out, as the run camera does.
class CrowdFollowCamera : public Component {
 public:
  glm::vec3 offset{0.0f, 8.5f, -9.0f};  // from the crowd's centre line
  float lookAhead = 5.5f;               // the point looked at, ahead of the crowd

  void LateUpdate() override;
  // Places the camera now.
  void Follow();

  // The world's main camera; a stand-in with this component when there is none.
  static Camera* Ensure(World& world);
};

}  // namespace tov
