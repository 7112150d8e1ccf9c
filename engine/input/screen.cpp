/*
 * Applies the rules for changing a World's screen values and forwards the static Screen calls to
 * the current World's ScreenState. A setter that refuses its input logs and returns before storing
 * anything, so the old values stay. Without a World, readers give defaults and setters do nothing.
 * The resolution has to be set before the safe area, because a new resolution resets the area and
 * SetSafeArea clips to the current size.
 */
#include "engine/input/screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tov {
namespace {

[[maybe_unused]] const bool kRegistered = [] {
  RegisterEngineSystem({ScreenState::kOrder, [] { return std::make_unique<ScreenState>(); }});
  return true;
}();

}  // namespace

void ScreenState::SetResolution(int width, int height) {
  if (width < 1 || height < 1) {
    Log::Error("Screen: refused resolution " + std::to_string(width) + "x" +
               std::to_string(height) + " (both sides must be at least 1 pixel)");
    return;
  }
  width_ = width;
  height_ = height;
  safeArea_ = Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
  ++version_;
}

void ScreenState::SetDpi(float dpi) {
  // The negated comparison also refuses NaN; isfinite adds infinity.
  if (!(dpi > 0.0f) || !std::isfinite(dpi)) {
    Log::Error("Screen: refused dpi " + std::to_string(dpi) + " (must be a positive number)");
    return;
  }
  dpi_ = dpi;
  ++version_;
}

void ScreenState::SetSafeArea(const Rect& area) {
  // Clips edges, not the size: x -20 with width 500 ends at 480, so on a screen 1080 wide the
  // stored area has x 0 and width 480.
  const float x0 = std::max(area.x, 0.0f), y0 = std::max(area.y, 0.0f);
  const float x1 = std::min(area.xMax(), static_cast<float>(width_));
  const float y1 = std::min(area.yMax(), static_cast<float>(height_));
  // Negated so that a NaN edge is refused along with an empty area.
  if (!(x1 > x0) || !(y1 > y0)) {
    Log::Error("Screen: refused safe area (" + std::to_string(area.x) + ", " +
               std::to_string(area.y) + ", " + std::to_string(area.width) + " x " +
               std::to_string(area.height) + "): empty inside the screen");
    return;
  }
  safeArea_ = Rect(x0, y0, x1 - x0, y1 - y0);
  ++version_;
}

void ScreenState::SetRenderScale(float scale) {
  // std::clamp would let NaN through, so it is stopped here. Infinity is refused too, not clamped
  // to 1.
  if (!std::isfinite(scale)) {
    Log::Error("Screen: refused render scale " + std::to_string(scale));
    return;
  }
  renderScale_ = std::clamp(scale, kMinRenderScale, 1.0f);
}

ScreenState* Screen::state() {
  if (!World::HasCurrent()) return nullptr;
  return World::Current().GetSystem<ScreenState>();
}

int Screen::width() {
  const ScreenState* s = state();
  return s ? s->width() : ScreenState::kDefaultWidth;
}
int Screen::height() {
  const ScreenState* s = state();
  return s ? s->height() : ScreenState::kDefaultHeight;
}
float Screen::dpi() {
  const ScreenState* s = state();
  return s ? s->dpi() : ScreenState::kDefaultDpi;
}
Rect Screen::safeArea() {
  const ScreenState* s = state();
  return s ? s->safeArea()
           : Rect(0.0f, 0.0f, static_cast<float>(ScreenState::kDefaultWidth),
                  static_cast<float>(ScreenState::kDefaultHeight));
}
void Screen::SetResolution(int w, int h) {
  if (ScreenState* s = state()) s->SetResolution(w, h);
}
void Screen::SetDpi(float d) {
  if (ScreenState* s = state()) s->SetDpi(d);
}
void Screen::SetSafeArea(const Rect& a) {
  if (ScreenState* s = state()) s->SetSafeArea(a);
}
float Screen::renderScale() {
  const ScreenState* s = state();
  return s ? s->renderScale() : 1.0f;
}
void Screen::SetRenderScale(float scale) {
  if (ScreenState* s = state()) s->SetRenderScale(scale);
}

}  // namespace tov
