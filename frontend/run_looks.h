#pragma once
#include <glm/glm.hpp>

namespace tov {

class SceneRenderer;

// Colours of the run's default looks, shared with the picture checks.
struct RunPalette {
  static constexpr glm::vec4 kHero{0.16f, 0.42f, 1.0f, 1.0f};
  static constexpr glm::vec4 kEnemy{0.93f, 0.2f, 0.22f, 1.0f};
  static constexpr glm::vec4 kBoss{0.6f, 0.25f, 0.75f, 1.0f};
  static constexpr glm::vec4 kGoodGate{0.15f, 0.5f, 1.0f, 0.62f};
  static constexpr glm::vec4 kBadGate{1.0f, 0.22f, 0.28f, 0.62f};
  static constexpr glm::vec4 kGoodLabel{0.2f, 0.55f, 1.0f, 1.0f};
  static constexpr glm::vec4 kBadLabel{1.0f, 0.25f, 0.3f, 1.0f};
  static constexpr glm::vec4 kSpentLabel{0.6f, 0.6f, 0.66f, 1.0f};
  static constexpr glm::vec4 kCoin{1.0f, 0.84f, 0.2f, 1.0f};
};

// Gives the run's gameplay objects a look when the level data has no
// MeshRenderer for them (the table in docs/level-format.md), and colours
// gate labels by their operation. A renderer that has them already keeps
// them as they are.
void AddRunLooks(SceneRenderer& renderer);

}  // namespace tov
