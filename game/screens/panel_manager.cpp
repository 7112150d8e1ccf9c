#include "game/screens/panel_manager.h"

#include <string>

#include "engine/core/log.h"

namespace tov {

void PanelManager::Init() {
  Instance.Reset(this);
  for (auto& p : panels)
    if (Panel* panel = p.get(); panel && !panel->isInitialised()) panel->Init();
  for (Transform* child : transform()->children()) {
    Panel* panel = child->gameObject()->GetComponent<Panel>();
    if (!panel) {
      std::string message = "panel manager child '";
      message += child->gameObject()->name;
      message += "' has no Panel";
      Log::Error(message, gameObject()->name);
      continue;
    }
    panels.emplace_back(panel);
    if (!panel->isInitialised()) panel->Init();
  }
}

Panel* PanelManager::GetPanel(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= panels.size()) return nullptr;
  return panels[static_cast<size_t>(index)].get();
}

TOV_REGISTER_COMPONENT(PanelManager)

}  // namespace tov
