#pragma once
#include "engine/render/render_frame.h"

namespace tov::gl {

struct DemoSceneOptions {
  int heroes = 500;
  int enemies = 12;
  int particles = 60;
  float time = 1.0f;  // seconds into the scene: drives motion, spins and swings
  bool labels = true;
  bool ui = true;
  int width = 540;  // framebuffer size the UI is laid out for
  int height = 960;
};

// A hand-made run: track, crowd, gates, enemies, hazards, coins, boss, finish
// stairs, particles, gate labels and a HUD. Used to look at and time the renderer.
render::RenderFrame BuildDemoScene(const DemoSceneOptions& options);

// Colours the demo uses, for checks on the rendered picture.
struct DemoPalette {
  static constexpr glm::vec4 kTrack{0.88f, 0.86f, 0.98f, 1.0f};
  static constexpr glm::vec4 kHero{0.16f, 0.42f, 1.0f, 1.0f};
  static constexpr glm::vec4 kEnemy{0.93f, 0.2f, 0.22f, 1.0f};
};

// Grid position of crowd member i of n (columns from the square root, two
// fewer from 9 on; odd rows shifted; rows step back by half the spacing).
glm::vec3 CrowdSlot(int i, int n, float spacing);

}  // namespace tov::gl
