#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/input/rect.h"

namespace tov {

class Canvas;

// The rectangle of a UI element, laid out inside its parent's rectangle.
//
// Units are canvas units (the reference resolution's pixels under a scaled
// canvas). The element's size is parentSize × (anchorMax − anchorMin) +
// sizeDelta; its pivot sits at the anchor reference point (the point
// between the anchor corners picked by the pivot) plus anchoredPosition.
// offsetMin / offsetMax are the distances of the lower-left / upper-right
// corner from the lower-left / upper-right anchor corner.
//
// The element's Transform is kept in step: its local position (x, y; z is
// left alone) is the pivot's position relative to the parent's pivot, so
// the world position of any UI object under an overlay canvas is its
// pivot's screen position in pixels, and moving, scaling or rotating the
// Transform (tweens) moves the rectangle on screen. A move of the Transform
// made from outside is taken back into anchoredPosition at the next sync,
// so both ways of placing an element work; when both changed, the
// anchoredPosition wins. The very first sync always places the Transform
// from anchoredPosition.
//
// An element whose parent has no RectTransform (a canvas root) has size
// sizeDelta and is not positioned by anchors.
//
// While the world's UI reads right to left (EventSystem::layoutDirection)
// an element is placed as the mirror image of its fields (see
// layout_direction.h): the fields keep the left-to-right layout as written,
// mirrored() tells how it was placed, and placedPivot() is the pivot in
// effect. keepLeftToRight keeps the element and everything under it as
// written.
class RectTransform : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 sizeDelta{100.0f, 100.0f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  bool keepLeftToRight = false;

  RectTransform() = default;
  // A copy is placed afresh by its first sync (and its own canvas, if any).
  RectTransform(const RectTransform& other);

  glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
  // Move one corner and keep the other where it is.
  void SetOffsetMin(glm::vec2 v);
  void SetOffsetMax(glm::vec2 v);
  void SetAnchoredPosition(glm::vec2 v);
  void SetSizeDelta(glm::vec2 v);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 p);
  // Size along one axis whatever the anchors (sizeDelta absorbs the difference).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Stretch over the whole parent rectangle (anchors 0..1, offsets 0).
  void StretchToParent();

  // Current size in canvas units.
  glm::vec2 size() const;
  // Local rectangle relative to the pivot, canvas units: x = −pivot.x × width.
  Rect rect() const;
  // Corners in world space (screen pixels under an overlay canvas):
  // lower left, upper left, upper right, lower right.
  void GetWorldCorners(glm::vec3 out[4]) const;
  // Bounding box of the world corners: the element on screen, in pixels
  // with origin bottom left.
  Rect screenRect() const;
  bool ContainsScreenPoint(glm::vec2 p) const { return screenRect().Contains(p); }

  // Placed as the mirror image (right-to-left UI, not kept left to right).
  bool mirrored() const;
  // The pivot as placed: x mirrored when mirrored().
  glm::vec2 placedPivot() const;

  RectTransform* parentRect() const;
  // The root canvas above (or on) this element; nullptr when there is none.
  Canvas* canvas() const;

  // Brings this element and its ancestors up to date (sizes, Transform
  // positions). Layout groups are applied only by the canvas update.
  void Sync() const;

  static void Reflect(TypeBuilder<RectTransform>& t);

 private:
  friend class Canvas;
  friend class EventSystem;
  // Brings this element up to date, its parent being up to date already.
  void SyncSelf(const RectTransform* parent) const;
  // screenRect from the state of the last sync.
  Rect SyncedScreenRect() const;

  mutable glm::vec2 size_{0.0f};
  mutable glm::vec2 lastLocal_{0.0f};
  mutable glm::vec2 lastAnchored_{0.0f};
  mutable glm::vec2 lastReference_{0.0f};
  mutable bool placed_ = false;
  mutable bool mirrored_ = false;
  mutable glm::vec2 placedPivot_{0.5f};
  Ref<Canvas> drivenBy_;  // the canvas on this object sets size and pose
};

// Adds a RectTransform when the object has none; returns it.
RectTransform* EnsureRectTransform(GameObject* go);

}  // namespace tov
