#pragma once
// A world that plays the game's own scenes as the app does: the loader
// scene, or the game scene with its screens, loaded through the scene
// manager, stepped at one physics step per frame on a fresh memory store.
#include <functional>
#include <string_view>

#include "engine/core/world.h"

namespace tov::test {

struct AppScenes {
  static constexpr float kFrame = 0.02f;

  // Loads `scene` ("Loader" or "Game") and steps until its objects are awake.
  explicit AppScenes(std::string_view scene);
  ~AppScenes();

  void Step(int frames = 1) { world.StepFrames(frames, kFrame); }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
  bool StepUntil(const std::function<bool()>& pred, float seconds);

  World world;
};

}  // namespace tov::test
