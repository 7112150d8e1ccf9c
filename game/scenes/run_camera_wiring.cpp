/*
 * Finds the camera, rig and shake in a prefab's tree, links them to each other and to one state
 * animator, and hands them out through `out`. Problems are gathered as text, so one run can list
 * several. The main camera, rig, animator and shake are handed out only if nothing failed, while
 * stateCameras may be partly filled after a failure.
 */
#include "game/scenes/run_camera_wiring.h"

#include <cstdint>

#include "engine/core/game_object.h"
#include "game/run/camera_state_controller.h"
#include "game/run/run_layers.h"

namespace tov {
namespace {

// Turns a layer index into its mask bit, so index 5 gives 32; the index must lie in 0 to 31 for
// the shift to be defined.
uint32_t LayerBit(std::string_view name) {
  return 1u << RunLayers::Get(name);
}

}  // namespace

void RunCameraWiring::Wire(GameObject& root, const std::string& source, GameSceneObjects& out) {
  // Only errors added from here on stop the wiring, since `out` may already carry some from
  // earlier steps.
  const size_t errorsBefore = out.errors.size();
  auto fail = [&](const std::string& what) { out.errors.push_back(source + ": " + what); };

  Camera* camera = root.GetComponentInChildren<Camera>(true);
  if (!camera) fail("no object with a Camera (the main camera)");
  CameraRig* rig = root.GetComponentInChildren<CameraRig>(true);
  if (!rig) fail("no object with a CameraRig");
  CameraShake* shake = root.GetComponentInChildren<CameraShake>(true);
  if (!shake) fail("no object with a CameraShake");
  if (!camera || !rig || !shake) return;

  // Far scenery waits on the hidden layers until the crowd comes near.
  camera->gameObject()->tag = "MainCamera";
  camera->cullingMask &= ~(LayerBit(RunLayers::kObjectToHide) | LayerBit(RunLayers::kEnemyHide));
  camera->cullingMask |= LayerBit(RunLayers::kObjectFog);

  Animator* states = rig->gameObject()->GetComponent<Animator>();
  if (!states) states = rig->gameObject()->AddComponent<Animator>();
  AnimatorControllerPtr machine = MakeCameraStateController();
  if (!machine) {
    fail("the camera state machine could not be made");
    return;
  }
  states->SetController(machine);
  rig->animatedTarget.Reset(states);
  if (!rig->outputCamera) rig->outputCamera.Reset(camera);

  for (size_t i = 0; i < GameSceneObjects::kCameraStates.size(); ++i) {
    const std::string state = GameSceneObjects::kCameraStates[i];
    // The first line for the state that has a camera wins; a line with a null camera is passed
    // over.
    for (const CameraRigState& line : rig->instructions)
      if (line.state == state && line.camera) {
        out.stateCameras[i] = line.camera;
        break;
      }
    if (!out.stateCameras[i])
      fail("CameraRig.instructions: no camera for the state \"" + state +
           "\" (a line {\"state\": \"" + state + "\", \"camera\": <path of a VirtualCamera>})");
  }
  VirtualCamera* play = out.StateCamera("Play");
  Transform* target = play ? play->follow.get() : nullptr;
  if (play && !target)
    fail("the \"Play\" camera (" + play->gameObject()->name +
         ") follows nothing: VirtualCamera.follow names the follow target");
  if (out.errors.size() != errorsBefore) return;

  // References the prefab already gives are kept; only empty ones are filled from the Play camera.
  if (!shake->followCenterTrans) shake->followCenterTrans = target;
  if (!shake->followCamera) shake->followCamera.Reset(play);
  shake->stateRig.Reset(rig);
  shake->stateAnimator.Reset(states);

  out.mainCamera.Reset(camera);
  out.followTarget = shake->followCenterTrans;
  out.rig.Reset(rig);
  out.cameraStates.Reset(states);
  out.cameraShake.Reset(shake);
}

}  // namespace tov
