/*
 * Computes camera poses: State derives one from the fields and targets, and Lerp blends two. State
 * settles the position before the look-at turn, because the aim direction is measured from that
 * position. Nothing is stored, so each call follows the targets as they stand.
 */
#include "game/run/virtual_camera.h"

#include <cmath>

#include "engine/render/camera_view.h"

namespace tov {

CameraPose CameraPose::Lerp(const CameraPose& a, const CameraPose& b, float t) {
  // A t outside 0 to 1 holds the nearer end pose instead of overshooting it.
  t = glm::clamp(t, 0.0f, 1.0f);
  CameraPose p;
  p.position = glm::mix(a.position, b.position, t);
  p.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, t));
  p.fieldOfView = glm::mix(a.fieldOfView, b.fieldOfView, t);
  p.orthographicSize = glm::mix(a.orthographicSize, b.orthographicSize, t);
  return p;
}

CameraPose VirtualCamera::State() const {
  CameraPose pose;
  pose.fieldOfView = fieldOfView;
  pose.orthographicSize = orthographicSize;
  glm::quat view = transform()->rotation();
  if (const Transform* target = follow.get()) {
    const glm::quat turn = bindToTarget ? target->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    view = glm::normalize(turn * view);
    const glm::vec3 anchor = target->position() + turn * followOffset;
    // With an unturned view, an anchor at z 20 and a distance of 10, the camera stands at z 10.
    pose.position = anchor - (view * glm::vec3(0.0f, 0.0f, 1.0f)) * cameraDistance;
  } else {
    pose.position = transform()->position();
  }
  pose.rotation = view;
  if (const Transform* aim = lookAt.get()) {
    const glm::vec3 to = aim->position() - pose.position;
    const float len = glm::length(to);
    // A target at the camera's own position gives no direction to divide out, so the rotation
    // found above stays.
    if (len > 1e-5f) {
      // Keep the up direction of the world unless the view is nearly vertical.
      const glm::vec3 dir = to / len;
      const glm::vec3 up =
          std::abs(dir.y) > 0.999f ? view * glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0, 1, 0);
      pose.rotation = glm::quatLookAtLH(dir, up);
    }
  }
  return pose;
}

TOV_REGISTER_COMPONENT(VirtualCamera)

}  // namespace tov
