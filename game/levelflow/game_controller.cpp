#include "game/levelflow/game_controller.h"

#include "engine/core/log.h"

namespace tov {

void GameController::Awake() {
  if (!Instance) Instance.Reset(this);
  // The tuning asset is read when the controller comes to life, unless the
  // scene data already gave the record.
  if (gameInfo.source.empty()) {
    std::string error;
    GameInfo loaded = GameInfo::Load(GameInfo::kAssetPath, &error);
    if (error.empty()) gameInfo = loaded;
    else Log::Error(error + "; using the built-in tuning", gameObject()->name);
  }
  if (LevelManager* manager = levelManager.get()) manager->Init();
}

void GameController::FinishLevel() {
  if (isLevelDone) return;
  isStart = false;
  isLevelDone = true;
}

void GameController::GameOver() {
  if (isLevelDone) return;
  isStart = false;
  isLevelDone = true;
}

TOV_REGISTER_COMPONENT(GameController)

}  // namespace tov
