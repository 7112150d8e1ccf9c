/*
 * Decides which buttons a tap would press by repeating the checks a real tap meets: state,
 * position on the screen, transparency and what lies on top. WhyNotTappable gives the reason as
 * the end of a sentence, and an empty reason means tappable. VisibleButtons keeps the buttons with
 * an empty reason, and FindVisibleButton searches that list by name, using the reasons again to
 * explain a miss.
 */
#include "frontend/drive_buttons.h"

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace tov::frontend {
namespace {

// Why a tap at the button's centre would not press it; empty when it would.
std::string WhyNotTappable(World& world, Button* b, glm::vec2& centre) {
  GameObject* go = b->gameObject();
  if (!go->activeInHierarchy() || !b->enabled()) return "is hidden";
  if (!b->IsInteractable()) return "is not interactable";
  const RectTransform* rt = go->GetComponent<RectTransform>();
  if (rt == nullptr) return "has no rectangle on the screen";
  const Rect r = rt->screenRect();
  // Set only from here on; the earlier returns leave the caller's value untouched.
  centre = {r.x + r.width / 2.0f, r.y + r.height / 2.0f};
  const ScreenState* screen = world.GetSystem<ScreenState>();
  if (centre.x < 0.0f || centre.y < 0.0f || centre.x >= static_cast<float>(screen->width()) ||
      centre.y >= static_cast<float>(screen->height()))
    return "is off the screen";
  if (CanvasGroup::EffectiveAlpha(go) <= 0.01f) return "is transparent";
  const EventSystem* events = world.GetSystem<EventSystem>();
  const std::vector<RaycastResult> hits = events->RaycastAll(centre);
  if (hits.empty()) return "takes no taps (nothing under its centre catches them)";
  // The press goes to the first enabled button from the top hit upwards.
  for (const Transform* t = hits.front().gameObject->transform(); t != nullptr; t = t->parent())
    for (Button* owner : t->gameObject()->GetComponents<Button>())
      if (owner->isActiveAndEnabled()) {
        if (owner == b) return {};
        return "is covered by '" + ObjectPathOf(owner->gameObject()) + "'";
      }
  // Reached when neither the top hit nor its ancestors have an enabled button, as with a plain
  // panel that swallows the tap.
  return "is covered by '" + ObjectPathOf(hits.front().gameObject) + "'";
}

// "Frame/OkButton" matches "Canvas/Frame/OkButton" but not "Canvas/BigFrame/OkButton", because the
// character before the matched end must be '/'.
bool NameMatches(const GameObject* go, const std::string& path, std::string_view name) {
  if (go->name == name || path == name) return true;
  if (!name.empty() && name.front() == '/') name.remove_prefix(1);
  return path == name || (path.size() > name.size() &&
                          path.compare(path.size() - name.size(), name.size(), name) == 0 &&
                          path[path.size() - name.size() - 1] == '/');
}

}  // namespace

std::string ObjectPathOf(const GameObject* go) {
  std::string path = go->name;
  for (const Transform* t = go->transform()->parent(); t != nullptr; t = t->parent())
    path = t->gameObject()->name + "/" + path;
  return path;
}

std::vector<VisibleButton> VisibleButtons(World& world) {
  std::vector<VisibleButton> out;
  for (Button* b : world.FindObjectsOfType<Button>()) {
    VisibleButton v;
    // The check also fills in v.centre, which is complete whenever the reason is empty.
    if (!WhyNotTappable(world, b, v.centre).empty()) continue;
    v.button = b;
    v.name = b->gameObject()->name;
    v.path = ObjectPathOf(b->gameObject());
    out.push_back(std::move(v));
  }
  return out;
}

ButtonLookup FindVisibleButton(World& world, std::string_view name) {
  ButtonLookup result;
  const std::vector<VisibleButton> visible = VisibleButtons(world);
  std::vector<const VisibleButton*> matches;
  for (const VisibleButton& v : visible)
    if (NameMatches(v.button->gameObject(), v.path, name)) matches.push_back(&v);
  if (matches.size() == 1) {
    // Copied out, because matches only points into the local list of visible buttons.
    result.found = *matches.front();
    return result;
  }
  std::string& e = result.error;
  if (matches.size() > 1) {
    e = "several visible buttons are called '" + std::string(name) + "' (name one by its path):";
    for (const VisibleButton* v : matches) e += " " + v->path;
    return result;
  }
  e = "no visible button '" + std::string(name) + "'";
  // This search has to reach hidden buttons as well, so that the error can tell why the wanted one
  // cannot be tapped. Only the first match is explained.
  for (Button* b : world.FindObjectsOfType<Button>(true)) {
    const std::string path = ObjectPathOf(b->gameObject());
    if (!NameMatches(b->gameObject(), path, name)) continue;
    glm::vec2 centre{0.0f};
    e += " ('" + path + "' " + WhyNotTappable(world, b, centre) + ")";
    break;
  }
  if (visible.empty()) {
    e += "; no button is visible";
    return result;
  }
  e += "; visible buttons:";
  for (const VisibleButton& v : visible) {
    // The name alone when it is unique on the screen, else the path.
    int same = 0;
    // The count includes v itself, so 1 means that no other visible button shares the name.
    for (const VisibleButton& o : visible) same += o.name == v.name;
    e += " " + (same == 1 ? v.name : v.path);
  }
  return result;
}

}  // namespace tov::frontend
