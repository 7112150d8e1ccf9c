#include "game/screens/select_level_panel.h"

namespace tov {

void SelectLevelPanel::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void SelectLevelPanel::SetUp(int m) {
  mode = static_cast<GameMode>(m);
  Show();
}

TOV_REGISTER_COMPONENT(SelectLevelPanel)

}  // namespace tov
