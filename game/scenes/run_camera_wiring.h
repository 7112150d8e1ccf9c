#pragma once
#include <string>

#include "game/scenes/game_scene.h"

namespace tov {

class GameObject;

// Completes the run camera loaded from its prefab (still being built): the
// main camera's tag and culling mask, the state animator of the rig, and
// CameraShake's references to the follow target, the follow camera, the
// rig and the animator. The framing stays as the prefab gives it. Fills the
// camera part of `out`; what is missing goes to `out.errors`, prefixed with
// `source` (the prefab's file).
class RunCameraWiring {
 public:
  static void Wire(GameObject& root, const std::string& source, GameSceneObjects& out);
};

}  // namespace tov
