#include "frontend/drive_status.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/pref_info.h"
#include "game/screens/back_button_controller.h"
#include "game/screens/home.h"
#include "game/screens/panel.h"

namespace tov::frontend {
namespace {

constexpr const char* kHome = "Home";
constexpr const char* kNone = "none";

// What is shown, in drawing order: the screens (panels and the home
// screen) and the covers, anything else that hides the whole screen and
// takes every tap (the loading overlay, an advertisement's countdown).
struct ShownScreens {
  Rect screen;
  int drawn = 0;  // objects visited so far, in drawing order
  const Panel* lastPanel = nullptr;
  int lastPanelAt = -1;
  int homeAt = -1;
  int coverAt = -1;

  bool Covers(const GameObject* go) const {
    const RectTransform* rt = go->GetComponent<RectTransform>();
    if (rt == nullptr) return false;
    bool takesTaps = false;
    for (const Graphic* g : go->GetComponents<Graphic>())
      takesTaps = takesTaps || (g->enabled() && g->raycastTarget);
    const Rect r = rt->screenRect();
    return takesTaps && r.x <= screen.x && r.y <= screen.y &&
           r.x + r.width >= screen.x + screen.width && r.y + r.height >= screen.y + screen.height;
  }
};

// Depth first in drawing order (a parent before its children), shown
// objects only. Covers count outside the screens only: a panel's own dim
// is part of the panel.
void Collect(const Transform* t, bool insideScreen, ShownScreens& out) {
  const GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  const int at = out.drawn++;
  for (const auto& c : go->components()) {
    if (!c->enabled()) continue;
    if (const auto* panel = dynamic_cast<const Panel*>(c.get())) {
      out.lastPanel = panel;
      out.lastPanelAt = at;
      insideScreen = true;
    } else if (dynamic_cast<const Home*>(c.get()) != nullptr) {
      out.homeAt = at;
      insideScreen = true;
    }
  }
  if (!insideScreen && out.Covers(go)) out.coverAt = at;
  for (const Transform* child : t->children()) Collect(child, insideScreen, out);
}

}  // namespace

std::string TopPanelName(World& world) {
  ShownScreens shown;
  const ScreenState* screen = world.GetSystem<ScreenState>();
  shown.screen =
      Rect(0.0f, 0.0f, static_cast<float>(screen->width()), static_cast<float>(screen->height()));
  if (const EventSystem* events = world.GetSystem<EventSystem>())
    for (const Canvas* canvas : events->RootCanvases()) Collect(canvas->transform(), false, shown);
  if (shown.coverAt > std::max(shown.lastPanelAt, shown.homeAt)) return kNone;
  if (const BackButtonController* back = BackButtonController::Instance.get()) {
    const std::vector<IBack*> stack = back->stack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
      if (const auto* c = dynamic_cast<const Component*>(*it);
          c != nullptr && c->gameObject()->activeInHierarchy())
        return c->TypeName();
  }
  if (shown.lastPanel != nullptr) return shown.lastPanel->TypeName();
  return shown.homeAt >= 0 ? kHome : kNone;
}

DriveStatus ReadDriveStatus(World& world) {
  DriveStatus s;
  s.top = TopPanelName(world);
  s.coins = PrefInfo::GetCoin();
  s.gems = PrefInfo::GetGem();
  s.hints = PrefInfo::TotalHint();
  s.hearts = PrefInfo::GetHeart();
  s.level = PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0);
  return s;
}

}  // namespace tov::frontend
