/*
 * Turns anchors, pivot, sizeDelta and anchoredPosition into a size and a Transform position.
 * Getters for the placed rectangle call Sync first, which updates the parents and then this
 * element through SyncSelf; the results stay in mutable fields that children and the rectangle
 * methods read. SyncSelf also remembers what it last placed, which is how it tells an outside move
 * of the Transform from its own.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <limits>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_direction.h"

namespace tov {

// The sync state and drivenBy_ keep their defaults, so the first sync does not compare with the
// other element's history. A new layout field must be added to this list by hand, or copies lose
// it.
RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchorMin(other.anchorMin),
      anchorMax(other.anchorMax),
      pivot(other.pivot),
      sizeDelta(other.sizeDelta),
      anchoredPosition(other.anchoredPosition),
      keepLeftToRight(other.keepLeftToRight) {}

// With pivot 0.5, moving the corner by 10 takes 10 off the size and moves the pivot by 5, so the
// opposite corner stays. Nothing is synced here; the next sync places the result.
void RectTransform::SetOffsetMin(glm::vec2 v) {
  const glm::vec2 d = v - offsetMin();
  sizeDelta -= d;
  anchoredPosition += d * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
  const glm::vec2 d = v - offsetMax();
  sizeDelta += d;
  anchoredPosition += d * pivot;
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
  anchoredPosition = v;
  Sync();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
  sizeDelta = v;
  Sync();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  anchorMin = min;
  anchorMax = max;
  Sync();
}
void RectTransform::SetPivot(glm::vec2 p) {
  pivot = p;
  Sync();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
  const int i = axis == Axis::Horizontal ? 0 : 1;
  glm::vec2 parentSize(0.0f);
  if (const RectTransform* p = parentRect()) parentSize = p->size();
  // Solves the size formula for sizeDelta: to be 80 wide under a parent of 200 with anchors 0 to
  // 0.5, it becomes 80 - 100 = -20.
  sizeDelta[i] = s - parentSize[i] * (anchorMax[i] - anchorMin[i]);
  Sync();
}

void RectTransform::StretchToParent() {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  sizeDelta = glm::vec2(0.0f);
  anchoredPosition = glm::vec2(0.0f);
  Sync();
}

RectTransform* RectTransform::parentRect() const {
  const Transform* p = transform()->parent();
  return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  // The walk goes on to the top and overwrites its find, so the outermost enabled canvas wins.
  for (const Transform* t = transform(); t; t = t->parent())
    for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
      if (c->enabled()) found = c;
  return found;
}

void RectTransform::Sync() const {
  const RectTransform* p = parentRect();
  // The parent comes first because SyncSelf reads its size, placed pivot and mirroring.
  if (p) p->Sync();
  SyncSelf(p);
}

void RectTransform::SyncSelf(const RectTransform* parent) const {
  auto* self = const_cast<RectTransform*>(this);
  Canvas* driving = drivenBy_.get();
  if (driving && driving->enabled()) driving->ApplyScreen();
  if (!parent) {
    size_ = sizeDelta;
    mirrored_ = false;
    if (driving && !keepLeftToRight)
      if (const EventSystem* es = driving->gameObject()->world().GetSystem<EventSystem>())
        mirrored_ = es->layoutDirection() == LayoutDirection::RightToLeft;
    placedPivot_ = pivot;  // a root is not placed by anchors
    return;
  }
  mirrored_ = parent->mirrored_ && !keepLeftToRight;
  glm::vec2 aMin = anchorMin, aMax = anchorMax, piv = pivot;
  if (mirrored_) {
    // Minimum and maximum swap as they reflect: anchors 0 to 0.3 become 0.7 to 1, so the span
    // stays positive.
    aMin.x = MirroredFraction(anchorMax.x);
    aMax.x = MirroredFraction(anchorMin.x);
    piv.x = MirroredFraction(pivot.x);
  }
  placedPivot_ = piv;
  const glm::vec2 parentSize = parent->size_;
  const glm::vec2 span = aMax - aMin;
  size_ = parentSize * span + sizeDelta;
  // The anchor point measured from the parent's pivot. Under a parent 200 wide with pivot 0.5,
  // anchor 0 gives -100, and an anchoredPosition of 10 ends at -90. Mirrored, the anchor is 1 and
  // the result is 100 - 10 = 90.
  const glm::vec2 reference = -parent->placedPivot_ * parentSize + parentSize * (aMin + span * piv);
  const auto placed = [this](glm::vec2 v) { return mirrored_ ? MirroredX(v) : v; };

  Transform* t = self->transform();
  const glm::vec3 local = t->localPosition();
  // A move of the Transform from outside (a tween, game code) is kept.
  if (placed_ && anchoredPosition == lastAnchored_ && glm::vec2(local) != lastLocal_)
    self->anchoredPosition = placed(glm::vec2(local) - lastReference_);
  const glm::vec2 want = reference + placed(anchoredPosition);
  if (glm::vec2(local) != want) t->SetLocalPosition({want, local.z});
  // The next sync compares against these. The reference is kept because an outside move must be
  // converted with the one the Transform was placed by, even if the parent has since changed size.
  lastLocal_ = want;
  lastAnchored_ = anchoredPosition;
  lastReference_ = reference;
  placed_ = true;
}

bool RectTransform::mirrored() const {
  Sync();
  return mirrored_;
}

glm::vec2 RectTransform::placedPivot() const {
  Sync();
  return placedPivot_;
}

glm::vec2 RectTransform::size() const {
  Sync();
  return size_;
}

Rect RectTransform::rect() const {
  // size() syncs, so it must run before placedPivot_ is read.
  const glm::vec2 s = size();
  return {-placedPivot_.x * s.x, -placedPivot_.y * s.y, s.x, s.y};
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
  Sync();
  const Rect r(-placedPivot_.x * size_.x, -placedPivot_.y * size_.y, size_.x, size_.y);
  const Transform* t = transform();
  out[0] = t->TransformPoint({r.xMin(), r.yMin(), 0.0f});
  out[1] = t->TransformPoint({r.xMin(), r.yMax(), 0.0f});
  out[2] = t->TransformPoint({r.xMax(), r.yMax(), 0.0f});
  out[3] = t->TransformPoint({r.xMax(), r.yMin(), 0.0f});
}

Rect RectTransform::screenRect() const {
  Sync();
  return SyncedScreenRect();
}

Rect RectTransform::SyncedScreenRect() const {
  const glm::mat4& m = transform()->localToWorldMatrix();
  const glm::vec2 lo = -placedPivot_ * size_, hi = lo + size_;
  // Without rotation the box is the image of two corners; otherwise take all four.
  if (m[0][1] == 0.0f && m[1][0] == 0.0f) {
    // A negative scale swaps the corners, so they are sorted again.
    const glm::vec2 a(m * glm::vec4(lo, 0.0f, 1.0f)), b(m * glm::vec4(hi, 0.0f, 1.0f));
    return Rect::MinMax(glm::min(a, b), glm::max(a, b));
  }
  glm::vec2 mn(std::numeric_limits<float>::max()), mx(std::numeric_limits<float>::lowest());
  for (const glm::vec2 c : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)}) {
    const glm::vec2 p(m * glm::vec4(c, 0.0f, 1.0f));
    mn = glm::min(mn, p);
    mx = glm::max(mx, p);
  }
  return Rect::MinMax(mn, mx);
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("keepLeftToRight", &RectTransform::keepLeftToRight);
}

TOV_REGISTER_COMPONENT(RectTransform)

RectTransform* EnsureRectTransform(GameObject* go) {
  if (!go) return nullptr;
  if (RectTransform* rt = go->GetComponent<RectTransform>()) return rt;
  return go->AddComponent<RectTransform>();
}

}  // namespace tov
