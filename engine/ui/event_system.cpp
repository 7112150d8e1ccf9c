/*
 * Runs a world's UI each frame: lays out the root canvases, then turns the touches of the input
 * sample into button looks and clicks. Drawing order and ray casts come from the same depth-first
 * walk, so the graphic drawn last is hit first. Canvases and buttons are held as plain pointers
 * and must be removed before they go away. presses_ remembers, per finger, which button the touch
 * went down on, and carries that from one frame to the next until the touch ends.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/rect_transform.h"

namespace tov {
namespace {

// The initializer runs during static initialization and registers the factory that creates an
// EventSystem.
[[maybe_unused]] const bool kRegistered = [] {
  RegisterEngineSystem({EventSystem::kOrder, [] { return std::make_unique<EventSystem>(); }});
  return true;
}();

}  // namespace

EventSystem* EventSystem::current() {
  return World::HasCurrent() ? World::Current().GetSystem<EventSystem>() : nullptr;
}

std::vector<Canvas*> EventSystem::RootCanvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  // Stability matters: canvases with equal sortingOrder stay in the order they were added.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return out;
}

// An inactive object hides its whole subtree. Each rectangle is synced before the children, which
// are synced against it; children of an object without a RectTransform get a null parent.
void EventSystem::Collect(const Transform* t, const RectTransform* parent, bool withRects,
                          std::vector<Drawn>& out) const {
  const GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  const RectTransform* rt = go->GetComponent<RectTransform>();
  if (withRects && rt) rt->SyncSelf(parent);
  for (Graphic* g : go->GetComponents<Graphic>())
    if (g->enabled()) out.push_back({g, withRects && rt ? rt->SyncedScreenRect() : Rect{}});
  for (const Transform* c : t->children()) Collect(c, rt, withRects, out);
}

std::vector<EventSystem::Drawn> EventSystem::CollectAll(bool withRects) const {
  std::vector<Drawn> out;
  for (Canvas* c : RootCanvases()) {
    const Transform* p = c->transform()->parent();
    const RectTransform* parentRt = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
    // The walk begins at the canvas, so a rectangle above it has to be brought up to date
    // separately.
    if (withRects && parentRt) parentRt->Sync();
    Collect(c->transform(), parentRt, withRects, out);
  }
  return out;
}

std::vector<Graphic*> EventSystem::GraphicsInDrawOrder() const {
  std::vector<Graphic*> out;
  for (const Drawn& d : CollectAll(false)) out.push_back(d.graphic);
  return out;
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 p) const {
  const std::vector<Drawn> all = CollectAll(true);
  std::vector<RaycastResult> hits;
  // Backwards through the draw order, so the first hit is the topmost one; i stays the index in
  // drawing order.
  for (int i = static_cast<int>(all.size()) - 1; i >= 0; --i) {
    Graphic* g = all[static_cast<size_t>(i)].graphic;
    if (!g->raycastTarget || !g->rectTransform()) continue;
    if (!all[static_cast<size_t>(i)].rect.Contains(p)) continue;
    if (!CanvasGroup::BlocksRaycasts(g->gameObject())) continue;
    RaycastResult r;
    r.gameObject = g->gameObject();
    r.graphic = g;
    r.canvas = g->canvas();
    r.drawIndex = i;
    r.screenPosition = p;
    hits.push_back(r);
  }
  return hits;
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
  // The pointer of this system's own world, whichever world is current.
  const InputState* in = world() ? world()->GetSystem<InputState>() : nullptr;
  if (!in) return false;
  glm::vec2 p = in->mousePosition();
  // Any negative id means the mouse, not just -1.
  if (pointerId >= 0) {
    const Touch* t = in->FindTouch(pointerId);
    if (!t) return false;
    p = t->position;
  }
  return !RaycastAll(p).empty();
}

Button* EventSystem::HandlerAt(glm::vec2 p) const {
  const std::vector<RaycastResult> hits = RaycastAll(p);
  if (hits.empty()) return nullptr;
  // Only the front hit is followed upwards. A raycast target with no button on it or above it
  // therefore blocks the buttons it covers.
  for (const Transform* t = hits.front().gameObject->transform(); t; t = t->parent())
    for (Button* b : t->gameObject()->GetComponents<Button>())
      if (b->isActiveAndEnabled()) return b;
  return nullptr;
}

Button* EventSystem::PressedButton(int pointerId) const {
  auto it = presses_.find(pointerId);
  return it == presses_.end() ? nullptr : it->second.button.get();
}

// The order is essential: the group reads this object's synced size and writes the children's
// rectangles, which the recursion then syncs. Recursing first would place children from the
// previous layout.
void EventSystem::LayoutTree(Transform* t, const RectTransform* parent) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  const RectTransform* rt = go->GetComponent<RectTransform>();
  if (rt) rt->SyncSelf(parent);
  for (HorizontalLayoutGroup* g : go->GetComponents<HorizontalLayoutGroup>())
    if (g->enabled()) g->Apply();
  for (Transform* c : t->children()) LayoutTree(c, rt);
}

void EventSystem::UpdateLayout() {
  for (Canvas* c : RootCanvases()) {
    c->ApplyScreen();
    Transform* t = c->transform();
    const Transform* p = t->parent();
    const RectTransform* parentRt = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (parentRt) parentRt->Sync();
    LayoutTree(t, parentRt);
  }
}

void EventSystem::RefreshButtons() {
  // The loop runs over a copy, so changes to buttons_ during the calls do not invalidate its
  // iterators.
  const std::vector<Button*> buttons = buttons_;
  for (Button* b : buttons) b->RefreshState();
}

void EventSystem::Dispatch(World& world) {
  const InputState* in = world.GetSystem<InputState>();
  if (!in) return;
  // Clicks are only gathered during the touch loop and run at the very end, when presses and looks
  // are settled, so handlers cannot disturb either loop.
  std::vector<Ref<Button>> clicks;
  for (const Touch& t : in->touches()) {
    auto it = presses_.find(t.fingerId);
    switch (t.phase) {
      case TouchPhase::Began:
        // A new touch replaces any press left under the same finger id. This may invalidate the
        // iterator found above, so this case must not use it.
        presses_.erase(t.fingerId);
        if (Button* b = HandlerAt(t.position)) presses_[t.fingerId] = {Ref<Button>(b)};
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        break;
      case TouchPhase::Ended:
        if (it != presses_.end()) {
          Button* b = it->second.button.get();
          // The release has to hit the same button as the press; sliding from one button to
          // another clicks neither.
          if (b && HandlerAt(t.position) == b) clicks.emplace_back(b);
          presses_.erase(it);
        }
        break;
      case TouchPhase::Canceled:
        if (it != presses_.end()) presses_.erase(it);
        break;
    }
  }
  // Presses whose finger went away without an end (input dropped).
  for (auto it = presses_.begin(); it != presses_.end();) {
    if (!in->FindTouch(it->first) || !it->second.button)
      it = presses_.erase(it);
    else
      ++it;
  }

  // Pressed look: held by some finger that is over it right now.
  std::vector<Button*> lookPressed;
  for (auto& [finger, press] : presses_) {
    const Touch* t = in->FindTouch(finger);
    Button* b = press.button.get();
    // Two fingers may hold one button; it looks pressed while at least one of them is over it.
    // Duplicate entries do no harm, as the list is only searched.
    if (b && t && HandlerAt(t->position) == b) lookPressed.push_back(b);
  }
  const std::vector<Button*> buttons = buttons_;
  // Every button is told, not just the pressed ones, because the false is what drops the look
  // after a release or when the finger slides off.
  for (Button* b : buttons)
    b->SetPressedLook(std::find(lookPressed.begin(), lookPressed.end(), b) != lookPressed.end());

  // Interactability is tested just before each call, so a handler that switches off a later button
  // also stops that button's click from the same frame.
  for (const Ref<Button>& r : clicks)
    if (Button* b = r.get(); b && b->IsInteractable()) b->onClick.Invoke();
}

void EventSystem::BeforeUpdate(World& world) {
  // Layout comes first so that touches are tested against rectangles fitted to the current screen.
  // With dispatch off, buttons still refresh their state.
  UpdateLayout();
  if (dispatch_)
    Dispatch(world);
  else
    RefreshButtons();
}

void EventSystem::EndOfFrame(World&) {
  UpdateLayout();
  RefreshButtons();
}

void EventSystem::AddCanvas(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}
void EventSystem::RemoveCanvas(Canvas* c) {
  std::erase(canvases_, c);
}
void EventSystem::AddButton(Button* b) {
  if (std::find(buttons_.begin(), buttons_.end(), b) == buttons_.end()) buttons_.push_back(b);
}
void EventSystem::RemoveButton(Button* b) {
  std::erase(buttons_, b);
  // Dropping the presses as well means a button that is removed and added again while the finger
  // is down does not click on release.
  for (auto it = presses_.begin(); it != presses_.end();) {
    if (it->second.button.get() == b)
      it = presses_.erase(it);
    else
      ++it;
  }
}

}  // namespace tov
