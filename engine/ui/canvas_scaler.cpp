/*
 * Turns a screen size into pixels per canvas unit, either as a fixed factor or relative to a
 * reference resolution.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace tov {

float CanvasScaler::ComputeScaleFactor(int width, int height) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize)
    return scaleFactor > 0.0f && std::isfinite(scaleFactor) ? scaleFactor : 1.0f;
  // Sides that are not positive become 1, which keeps zero out of the division below.
  const float refW = referenceResolution.x > 0.0f ? referenceResolution.x : 1.0f;
  const float refH = referenceResolution.y > 0.0f ? referenceResolution.y : 1.0f;
  const float logW = std::log2(std::max(1, width) / refW);
  const float logH = std::log2(std::max(1, height) / refH);
  const float m =
      std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
  // At 2160 x 1920 against 1080 x 1920, logW is 1 and logH is 0; a match of 0.5 gives 2^0.5, about
  // 1.41.
  return std::exp2(logW + (logH - logW) * m);
}

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("scaleFactor", &CanvasScaler::scaleFactor);
}

TOV_REGISTER_COMPONENT(CanvasScaler)

}  // namespace tov
