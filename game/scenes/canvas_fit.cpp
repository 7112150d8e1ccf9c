/*
 * Picks the side the canvas scales by again on every Update, so a change of screen size is
 * followed.
 */
#include "game/scenes/canvas_fit.h"

#include "engine/input/screen.h"
#include "engine/ui/canvas_scaler.h"

namespace tov {

void CanvasFit::Fit() {
  CanvasScaler* scaler = GetComponent<CanvasScaler>();
  if (!scaler || Screen::height() <= 0) return;
  const glm::vec2 reference = scaler->referenceResolution;
  const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
  // For a 1080 by 1920 reference (0.5625), a 1200 by 1600 screen (0.75) gives 1, the height.
  scaler->matchWidthOrHeight = aspect > reference.x / reference.y ? 1.0f : 0.0f;
}

TOV_REGISTER_COMPONENT(CanvasFit)

}  // namespace tov
