#include "frontend/drive_status.h"

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "game/economy/pref_info.h"
#include "game/levelflow/loading_level.h"
#include "game/screens/back_button_controller.h"
#include "game/screens/panel.h"

namespace tov::frontend {
namespace {

constexpr const char* kHome = "Home";
constexpr const char* kNone = "none";

struct ShownScreens {
  const Panel* lastPanel = nullptr;
  bool home = false;
  bool loading = false;  // the overlay that covers a level being built
};

// Depth first in drawing order (a parent before its children), shown objects only.
void Collect(const Transform* t, ShownScreens& out) {
  const GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  for (const auto& c : go->components()) {
    if (!c->enabled()) continue;
    if (const auto* panel = dynamic_cast<const Panel*>(c.get()))
      out.lastPanel = panel;
    else if (dynamic_cast<const LoadingLevel*>(c.get()) != nullptr)
      out.loading = true;
    else if (c->TypeName() == kHome)
      out.home = true;
  }
  for (const Transform* child : t->children()) Collect(child, out);
}

}  // namespace

std::string TopPanelName(World& world) {
  ShownScreens shown;
  if (const EventSystem* events = world.GetSystem<EventSystem>())
    for (const Canvas* canvas : events->RootCanvases()) Collect(canvas->transform(), shown);
  if (shown.loading) return kNone;
  if (const BackButtonController* back = BackButtonController::Instance.get()) {
    const std::vector<IBack*> stack = back->stack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
      if (const auto* c = dynamic_cast<const Component*>(*it);
          c != nullptr && c->gameObject()->activeInHierarchy())
        return c->TypeName();
  }
  if (shown.lastPanel != nullptr) return shown.lastPanel->TypeName();
  return shown.home ? kHome : kNone;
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
