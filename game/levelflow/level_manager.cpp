#include "game/levelflow/level_manager.h"

namespace tov {

void LevelManager::Start() {
  if (!Instance) Instance.Reset(this);
}

int LevelManager::GetTotalLevel(int mode) const {
  if (mode < 0 || mode >= static_cast<int>(totalLevels.size())) return 0;
  return totalLevels[static_cast<size_t>(mode)];
}

TOV_REGISTER_COMPONENT(LevelManager)

}  // namespace tov
