#pragma once
#include "engine/core/engine_system.h"
#include "engine/input/rect.h"

namespace tov {

// The screen of one World: size in pixels, density and the safe area (the
// part not covered by notches or rounded corners; origin bottom left).
// The front end sets it from the window; tests set any size.
class ScreenState : public EngineSystem {
 public:
  static constexpr int kOrder = 5;
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;
  static constexpr float kDefaultDpi = 420.0f;

  int width() const { return width_; }
  int height() const { return height_; }
  float dpi() const { return dpi_; }
  const Rect& safeArea() const { return safeArea_; }
  // Bumped on every change, so layouts can tell the screen changed.
  uint64_t version() const { return version_; }

  // Sizes below 1 are refused with a log line. The safe area becomes the
  // full screen unless one is set afterwards.
  void SetResolution(int width, int height);
  void SetDpi(float dpi);
  // Clipped to the screen; an empty or inverted rect is refused with a log line.
  void SetSafeArea(const Rect& area);
  // The part of the screen's pixels the world is drawn at: 1 draws every
  // pixel, 0.5 draws a picture of half the width and height and stretches
  // it over the screen (the low-graphics setting). Layout and input keep
  // the full size. Clamped to [kMinRenderScale, 1].
  static constexpr float kMinRenderScale = 0.25f;
  float renderScale() const { return renderScale_; }
  void SetRenderScale(float scale);

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  float dpi_ = kDefaultDpi;
  Rect safeArea_{0.0f, 0.0f, static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight)};
  uint64_t version_ = 1;
  float renderScale_ = 1.0f;
};

// Static reading of the current World's screen; defaults without a World.
struct Screen {
  static int width();
  static int height();
  static float dpi();
  static Rect safeArea();
  static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
  static void SetResolution(int width, int height);
  static void SetDpi(float dpi);
  static void SetSafeArea(const Rect& area);
  static float renderScale();
  static void SetRenderScale(float scale);
  static ScreenState* state();
};

}  // namespace tov
