/*
 * Builds a small scene in which the run's virtual cameras can be tested. The main camera and the
 * follow target are made and finished as root objects first, because the rig then refers to both.
 * The rig object carries the state animator and the CameraRig, and its five child cameras are tied
 * to states by the names in `instructions`. The returned struct holds plain pointers to objects
 * made in `world`.
 */
#include "tests/game/run/camera_fixture.h"

#include "engine/core/math_util.h"
#include "game/run/camera_state_controller.h"

namespace tov::test {
namespace {

VirtualCamera* MakeCam(World& world, const char* name, Transform* parent, Transform* follow,
                       float distance, float pitch, float fov, int priority) {
  GameObject* go = world.CreateForBuilding(name, parent);
  // Only pitch is set, so a following camera looks along +z, tilted down, and stands `distance`
  // back along that view.
  go->transform()->SetLocalRotation(QuatFromEulerDegrees({pitch, 0.0f, 0.0f}));
  auto* cam = go->AddComponent<VirtualCamera>();
  cam->follow = follow;
  cam->cameraDistance = distance;
  cam->fieldOfView = fov;
  cam->priority = priority;
  return cam;
}

}  // namespace

CameraRigScene BuildCameraRig(World& world, Transform* rigParent) {
  CameraRigScene s;
  GameObject* camGo = world.CreateForBuilding("Main Camera", nullptr);
  camGo->tag = "MainCamera";
  s.mainCamera = camGo->AddComponent<Camera>();
  world.FinishBuilding(camGo);

  GameObject* targetGo = world.CreateForBuilding("FollowCenter", nullptr);
  s.target = targetGo->transform();
  world.FinishBuilding(targetGo);

  GameObject* rigGo = world.CreateForBuilding("CameraRig", rigParent);
  s.states = rigGo->AddComponent<Animator>();
  s.states->SetController(MakeCameraStateController());
  s.rig = rigGo->AddComponent<CameraRig>();
  s.rig->outputCamera.Reset(s.mainCamera);
  s.rig->animatedTarget.Reset(s.states);
  // Without a follow target this camera keeps its own pose, so the next line places it by hand.
  // The priorities 20, 10, 5, 1 and 0 give the fallback order.
  s.startCam = MakeCam(world, "StartCam", rigGo->transform(), nullptr, 0.0f, 35.0f, 60.0f, 20);
  s.startCam->transform()->SetLocalPosition({0.0f, 12.0f, -14.0f});
  s.playCam = MakeCam(world, "PlayCam", rigGo->transform(), s.target, 10.5f, 30.0f, 60.0f, 10);
  s.endCam = MakeCam(world, "EndCam", rigGo->transform(), s.target, 14.0f, 50.0f, 40.0f, 5);
  s.end2Cam = MakeCam(world, "End2Cam", rigGo->transform(), s.target, 6.0f, 20.0f, 50.0f, 1);
  s.end3Cam = MakeCam(world, "End3Cam", rigGo->transform(), s.target, 20.0f, 60.0f, 55.0f, 0);
  s.rig->instructions = {{"Start", Ref<VirtualCamera>(s.startCam)},
                         {"Play", Ref<VirtualCamera>(s.playCam)},
                         {"End", Ref<VirtualCamera>(s.endCam)},
                         {"End2", Ref<VirtualCamera>(s.end2Cam)},
                         {"End3", Ref<VirtualCamera>(s.end3Cam)}};
  // A parented rig stays unfinished here, because the caller finishes the parent.
  if (!rigParent) world.FinishBuilding(rigGo);
  return s;
}

}  // namespace tov::test
