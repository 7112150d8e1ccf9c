#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/field_codec.h"

namespace tov {

// Where a camera stands, where it looks and its lens.
struct CameraPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;      // vertical, degrees (perspective cameras)
  float orthographicSize = 5.0f;  // half the view height (orthographic cameras)

  // Position and lens linearly, rotation along the shorter arc.
  static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t);
};

// One framing the rig can show. It drives no camera itself: the rig reads
// its pose and writes it (or a blend towards it) to the real camera.
//
// With a follow target the camera stands `cameraDistance` behind the target
// (plus `followOffset`) along its own view direction, which is this object's
// rotation (turned by the target's rotation when `bindToTarget`). Without
// one, the pose is this object's own. A look-at target turns the view to it.
class VirtualCamera : public Component {
 public:
  int priority = 10;  // the rig's choice when no state names a camera
  TransformRef follow;
  TransformRef lookAt;
  float cameraDistance = 10.0f;
  glm::vec3 followOffset{0.0f};
  bool bindToTarget = false;
  float fieldOfView = 60.0f;
  float orthographicSize = 5.0f;

  CameraPose State() const;

  static void Reflect(TypeBuilder<VirtualCamera>& t) {
    t.Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("cameraDistance", &VirtualCamera::cameraDistance)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("bindToTarget", &VirtualCamera::bindToTarget)
        .Field("fieldOfView", &VirtualCamera::fieldOfView)
        .Field("orthographicSize", &VirtualCamera::orthographicSize);
  }
};

}  // namespace tov
