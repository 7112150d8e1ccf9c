#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/input/rect.h"

namespace tov {

class RectTransform;

// The root of a UI tree drawn over the scene. Its object's RectTransform
// covers the whole screen in canvas units (screen size / scale factor), and
// its Transform is placed so that canvas units map to screen pixels: world
// position = screen centre, scale = scale factor. The canvas object should
// be a scene root (or sit under unscaled, unrotated parents).
//
// Only overlay rendering exists; the other modes log a warning once and
// behave as overlay. Several canvases draw by sortingOrder (lower first),
// then in the order they were enabled. A Canvas below another Canvas acts
// as a plain element of the outer one.
class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  // Used when the object has no CanvasScaler.
  float scaleFactor = 1.0f;

  bool isRootCanvas() const;
  // Screen pixels per canvas unit right now.
  float effectiveScaleFactor() const;
  RectTransform* rectTransform() const;
  // Size of the canvas in canvas units.
  glm::vec2 size() const;

  // Places the canvas for the current screen (done by every UI update).
  void ApplyScreen();

  // Runs the layout of every canvas of the current World now: screen fit,
  // layout groups, rectangles. The world does this every frame before
  // Update and after LateUpdate.
  static void ForceUpdateCanvases();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Reflect(TypeBuilder<Canvas>& t);

 private:
  bool warnedMode_ = false;
};

}  // namespace tov

TOV_ENUM_NAMES(tov::Canvas::RenderMode,
               {tov::Canvas::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
               {tov::Canvas::RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
               {tov::Canvas::RenderMode::WorldSpace, "WorldSpace"})
