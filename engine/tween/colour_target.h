#pragma once
#include <glm/glm.hpp>

namespace tov {

// Anything with a colour a tween can fade or tint: UI images and texts, mesh
// renderers, canvas groups (which report (1, 1, 1, alpha)). Colours are RGBA
// in [0, 1]. When the implementing class is also an engine Object (a
// component), tweens watch it weakly and end silently once it is destroyed.
class IColourTarget {
 public:
  virtual ~IColourTarget() = default;
  virtual glm::vec4 TweenColour() const = 0;
  virtual void SetTweenColour(const glm::vec4& colour) = 0;
};

}  // namespace tov
