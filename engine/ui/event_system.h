#pragma once
#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/ref.h"
#include "engine/input/rect.h"
#include "engine/ui/layout_direction.h"

namespace tov {

class Button;
class Canvas;
class GameObject;
class Graphic;
class RectTransform;
class Transform;
class World;

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  int drawIndex = 0;  // position in the draw order, higher is on top
  glm::vec2 screenPosition{0.0f};
};

// The UI of one World: the canvases, the per-frame layout, ray casts and
// the pointer dispatch that turns touches into button clicks.
//
// Every frame, in BeforeUpdate (after the input sample): the canvases are
// laid out (screen fit, layout groups, rectangles), then each touch of the
// sample is dispatched — Began presses the button under it, Moved and
// Stationary update the pressed look, Ended clicks the pressed button when
// released over it, Canceled drops the press. After LateUpdate the canvases
// are laid out again, so what is drawn matches the frame's changes.
class EventSystem : public EngineSystem {
 public:
  static constexpr int kOrder = 30;

  // The current World's event system; nullptr without a World. Code that has
  // a component or object at hand asks its own world's GetSystem instead.
  static EventSystem* current();

  // Raycast-target graphics under the point, front to back: active and
  // enabled, on a root canvas, not under a canvas group that stops ray
  // casts, their screen rect containing the point. Alpha does not matter.
  std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint) const;
  // pointerId ≥ 0: the touch of that finger in this frame is over a UI
  // element (false when there is no such touch); -1: the mouse position is.
  // Reads the input of the world this system belongs to.
  bool IsPointerOverUI(int pointerId = -1) const;
  bool IsPointerOverGameObject(int pointerId = -1) const { return IsPointerOverUI(pointerId); }

  // Graphics of all root canvases in the order they are drawn.
  std::vector<Graphic*> GraphicsInDrawOrder() const;
  // Root canvases, drawing order.
  std::vector<Canvas*> RootCanvases() const;

  // The button a finger is holding down, or nullptr.
  Button* PressedButton(int pointerId) const;
  // Pointer dispatch on or off (layout still runs); on by default.
  void SetDispatchEnabled(bool on) { dispatch_ = on; }

  void UpdateLayout();

  // Which way every canvas of this world reads (see layout_direction.h);
  // the next layout places everything anew.
  LayoutDirection layoutDirection() const { return direction_; }
  void SetLayoutDirection(LayoutDirection d) { direction_ = d; }

  void BeforeUpdate(World& world) override;
  void EndOfFrame(World& world) override;

  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  void AddButton(Button* b);
  void RemoveButton(Button* b);

 private:
  struct Press {
    Ref<Button> button;
  };
  Button* HandlerAt(glm::vec2 p) const;
  void Dispatch(World& world);
  void LayoutTree(Transform* t, const RectTransform* parent);
  struct Drawn {
    Graphic* graphic;
    Rect rect;
  };
  // Graphics in draw order; with rects, the tree is synced on the way down.
  void Collect(const Transform* t, const RectTransform* parent, bool withRects,
               std::vector<Drawn>& out) const;
  std::vector<Drawn> CollectAll(bool withRects) const;
  void RefreshButtons();

  std::vector<Canvas*> canvases_;
  std::vector<Button*> buttons_;
  std::map<int, Press> presses_;
  bool dispatch_ = true;
  LayoutDirection direction_ = LayoutDirection::LeftToRight;
};

}  // namespace tov
