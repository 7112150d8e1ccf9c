#pragma once
#include <glm/glm.hpp>

namespace tov {
class World;
}

namespace tov::sdl {

struct DemoWorldOptions {
  int heroes = 500;
  int enemies = 12;
  int particles = 60;  // live at once: a burst that never fades
  bool ui = true;
};

// The parts of the demo world the picture checks look for.
struct DemoWorldLayout {
  static constexpr glm::vec4 kTrack{0.88f, 0.86f, 0.98f, 1.0f};
  static constexpr glm::vec4 kHero{0.16f, 0.42f, 1.0f, 1.0f};
  static constexpr glm::vec4 kEnemy{0.93f, 0.2f, 0.22f, 1.0f};
  static constexpr glm::vec4 kGoodLabel{0.2f, 0.55f, 1.0f, 1.0f};
  static constexpr glm::vec4 kHidden{1.0f, 0.0f, 1.0f, 1.0f};  // on kHiddenLayer: never seen
  static constexpr glm::vec3 kCrowdCentre{0.0f, 0.0f, 0.0f};
  static constexpr glm::vec3 kGoodLabelAt{-2.05f, 1.75f, 7.0f};
  static constexpr glm::vec3 kHiddenAt{0.0f, 1.0f, 4.0f};
  // The layer the camera leaves out, as a run camera leaves out far scenery.
  static constexpr int kHiddenLayer = 8;
};

// A run scene made of scene objects, the way level data describes one:
// camera, track, a crowd of figures with baked clips, gate pairs with text
// labels, enemies, a hidden prop, particles and a HUD canvas. The world's
// screen decides the picture shape.
void BuildDemoWorld(World& world, const DemoWorldOptions& options);

}  // namespace tov::sdl
