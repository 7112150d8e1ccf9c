/*
 * Places a camera at a fixed offset from the crowd, and builds such a camera when the world has no
 * main one. Without a crowd it follows the world's origin.
 */
#include "frontend/crowd_follow_camera.h"

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/render/camera_view.h"
#include "game/run/player_controller.h"
#include "game/run/run_layers.h"

namespace tov {

void CrowdFollowCamera::LateUpdate() {
  Follow();
}

void CrowdFollowCamera::Follow() {
  const PlayerController* crowd = PlayerController::Instance.get();
  glm::vec3 centre(0.0f);
  if (crowd != nullptr) centre = crowd->transform()->position();
  centre.x = 0.0f;
  const glm::vec3 eye = centre + offset;
  transform()->SetPosition(eye);
  transform()->SetRotation(render::LookRotation(eye, centre + glm::vec3(0.0f, 0.0f, lookAhead)));
}

Camera* CrowdFollowCamera::Ensure(World& world) {
  if (const auto* cameras = world.GetSystem<CameraRegistry>())
    if (Camera* main = cameras->Main()) return main;
  GameObject* go = world.CreateGameObject("Main Camera");
  go->tag = "MainCamera";
  Camera* camera = go->AddComponent<Camera>();
  camera->fieldOfView = 60.0f;
  camera->farClipPlane = 200.0f;
  // Each line clears one layer's bit and leaves the rest of the mask as it was.
  camera->cullingMask &= ~(1u << RunLayers::Get(RunLayers::kObjectToHide));
  camera->cullingMask &= ~(1u << RunLayers::Get(RunLayers::kEnemyHide));
  // Follow runs at once so that the camera is already in place before its first LateUpdate.
  go->AddComponent<CrowdFollowCamera>()->Follow();
  return camera;
}

}  // namespace tov
