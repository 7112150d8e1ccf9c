#include "game/screens/panel_manager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/log.h"

namespace tov {
namespace {

// A panel that fails to initialise is reported; the others still are.
void InitOnce(Panel* panel, const std::string& managerName) {
  if (panel->isInitialised()) return;
  try {
    panel->Init();
  } catch (const std::exception& e) {
    Log::Error("panel '" + panel->name() + "' failed to initialise: " + e.what(), managerName);
  }
}

}  // namespace

void PanelManager::Init() {
  Instance.Reset(this);
  for (auto& p : panels)
    if (Panel* panel = p.get()) InitOnce(panel, name());
  for (Transform* child : transform()->children()) {
    Panel* panel = child->gameObject()->GetComponent<Panel>();
    if (!panel) {
      Log::Error("panel manager child '" + child->gameObject()->name + "' has no Panel", name());
      continue;
    }
    // A panel of the editor list may also be a child, and Init may run
    // again: the list keeps each panel once.
    if (std::none_of(panels.begin(), panels.end(),
                     [panel](const Ref<Panel>& p) { return p.get() == panel; }))
      panels.emplace_back(panel);
    InitOnce(panel, name());
  }
}

Panel* PanelManager::GetPanel(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= panels.size()) return nullptr;
  return panels[static_cast<size_t>(index)].get();
}

TOV_REGISTER_COMPONENT(PanelManager)

}  // namespace tov
