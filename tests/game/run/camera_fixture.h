#pragma once
// A run camera rig built in code: the main camera, a follow target, the
// state animator and one virtual camera per state.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "game/run/camera_rig.h"
#include "game/run/virtual_camera.h"

namespace tov::test {

struct CameraRigScene {
  Camera* mainCamera = nullptr;
  Transform* target = nullptr;  // what the follow cameras frame
  Animator* states = nullptr;
  CameraRig* rig = nullptr;
  VirtualCamera* startCam = nullptr;  // fixed, no follow
  VirtualCamera* playCam = nullptr;   // follows at 10.5, pitched 30 degrees
  VirtualCamera* endCam = nullptr;    // follows at 14, pitched 50 degrees, narrower lens
  VirtualCamera* end2Cam = nullptr;   // follows at 6, pitched 20 degrees
  VirtualCamera* end3Cam = nullptr;   // follows at 20, pitched 60 degrees
};

// Builds the rig at the scene root, or under `rigParent`, an object still
// being built that the caller finishes.
CameraRigScene BuildCameraRig(World& world, Transform* rigParent = nullptr);

// Where `cam` would put the camera now.
inline glm::vec3 PoseOf(const VirtualCamera* cam) {
  return cam->State().position;
}

inline void ExpectNearVec(const glm::vec3& a, const glm::vec3& b, float eps,
                          const std::string& what = {}) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

}  // namespace tov::test
