#pragma once
#include <array>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "game/levelflow/level_map.h"

namespace tov {

// The level catalogue. The run reaches the loaded map through
// GameController.Instance.levelManager.selectedLevelMap; loading maps by
// level number is added with the level content.
class LevelManager : public Component {
 public:
  static inline Ref<LevelManager> Instance;

  Ref<LevelMap> selectedLevelMap;
  int currentLevel = 0;
  int currentMode = -1;
  std::array<int, 5> totalLevels{275, 70, 70, 60, 60};
  bool isInit = false;

  void Start() override;
  void Init() { isInit = true; }
  int GetTotalLevel(int mode) const;

  static void Reflect(TypeBuilder<LevelManager>& t) {
    t.Field("selectedLevelMap", &LevelManager::selectedLevelMap)
        .Field("currentLevel", &LevelManager::currentLevel)
        .Field("currentMode", &LevelManager::currentMode);
  }
};

}  // namespace tov
