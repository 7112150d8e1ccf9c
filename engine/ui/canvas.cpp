/*
 * Fits a root canvas to the screen and keeps each enabled canvas listed with its world's
 * EventSystem. Enabling adds it and disabling removes it; EventSystem::UpdateLayout calls
 * ApplyScreen on the root canvases before laying out the trees below them. ApplyScreen derives the
 * rectangle in canvas units and the Transform in pixels from one scale factor, so the two have to
 * change together.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace tov {

// The walk starts at the parent, so a second Canvas on the same object does not count. Only
// enabled canvases count: disabling the outer one turns this one into a root.
bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform()->parent(); t; t = t->parent())
    for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
      if (c->enabled()) return false;
  return true;
}

float Canvas::effectiveScaleFactor() const {
  const ScreenState* screen = gameObject()->world().GetSystem<ScreenState>();
  const int w = screen ? screen->width() : ScreenState::kDefaultWidth;
  const int h = screen ? screen->height() : ScreenState::kDefaultHeight;
  if (const CanvasScaler* s = GetComponent<CanvasScaler>(); s && s->enabled())
    return s->ComputeScaleFactor(w, h);
  // ApplyScreen divides by this result, so a zero, negative or non-finite scaleFactor becomes 1.
  return scaleFactor > 0.0f && std::isfinite(scaleFactor) ? scaleFactor : 1.0f;
}

RectTransform* Canvas::rectTransform() const {
  return EnsureRectTransform(gameObject());
}

glm::vec2 Canvas::size() const {
  return rectTransform()->size();
}

void Canvas::ApplyScreen() {
  if (!isRootCanvas()) return;
  if (renderMode != RenderMode::ScreenSpaceOverlay && !warnedMode_) {
    warnedMode_ = true;
    Log::Warning("Canvas: only overlay canvases are drawn; this one is treated as overlay", name());
  }
  const ScreenState* screen = gameObject()->world().GetSystem<ScreenState>();
  const float w = static_cast<float>(screen ? screen->width() : ScreenState::kDefaultWidth);
  const float h = static_cast<float>(screen ? screen->height() : ScreenState::kDefaultHeight);
  const float s = effectiveScaleFactor();

  RectTransform* rt = rectTransform();
  rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
  rt->pivot = glm::vec2(0.5f);
  // The anchors coincide, so sizeDelta is the whole size: 1080 x 1920 pixels at scale 2 give 540 x
  // 960 units.
  rt->sizeDelta = glm::vec2(w, h) / s;
  rt->anchoredPosition = glm::vec2(0.0f);

  Transform* t = transform();
  const glm::vec3 centre(w * 0.5f, h * 0.5f, 0.0f);
  if (!t->parent()) {
    if (t->localPosition() != centre) t->SetLocalPosition(centre);
    if (t->localRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
      t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (t->localScale() != glm::vec3(s, s, 1.0f)) t->SetLocalScale({s, s, 1.0f});
  } else {
    // A world position computed through the parent may not come back exactly, hence the tolerance
    // instead of the plain comparison used for a root object.
    if (glm::any(glm::greaterThan(glm::abs(t->position() - centre), glm::vec3(1e-4f))))
      t->SetPosition(centre);
    const glm::vec3 ps = t->parent()->lossyScale();
    // Cancels the parent's scale: s = 2 under a parent scaled by 4 needs a local scale of 0.5. A
    // zero parent scale cannot be divided out, so s is used.
    const glm::vec3 want(ps.x != 0.0f ? s / ps.x : s, ps.y != 0.0f ? s / ps.y : s, 1.0f);
    if (t->localScale() != want) t->SetLocalScale(want);
  }
}

void Canvas::ForceUpdateCanvases() {
  if (EventSystem* es = EventSystem::current()) es->UpdateLayout();
}

void Canvas::Awake() {
  rectTransform()->drivenBy_.Reset(this);
}

void Canvas::OnEnable() {
  if (auto* es = gameObject()->world().GetSystem<EventSystem>()) es->AddCanvas(this);
}
void Canvas::OnDisable() {
  if (auto* es = gameObject()->world().GetSystem<EventSystem>()) es->RemoveCanvas(this);
}
void Canvas::OnDestroy() {
  // Clears the mark set in Awake only while it still names this canvas.
  if (auto* rt = GetComponent<RectTransform>(); rt && rt->drivenBy_.get() == this)
    rt->drivenBy_.Reset();
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("scaleFactor", &Canvas::scaleFactor);
}

TOV_REGISTER_COMPONENT(Canvas)

}  // namespace tov
