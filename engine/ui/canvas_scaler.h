#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"

namespace tov {

// How a canvas maps its units to screen pixels.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  // 0 follows the width, 1 the height, in between blends the two on a
  // logarithmic scale (so 0.5 at twice the width and half the height gives 1).
  float matchWidthOrHeight = 0.0f;
  float scaleFactor = 1.0f;  // ConstantPixelSize

  // Screen pixels per canvas unit for a screen of width × height pixels.
  float ComputeScaleFactor(int width, int height) const;

  static void Reflect(TypeBuilder<CanvasScaler>& t);
};

}  // namespace tov

TOV_ENUM_NAMES(tov::CanvasScaler::ScaleMode,
               {tov::CanvasScaler::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
               {tov::CanvasScaler::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"})
