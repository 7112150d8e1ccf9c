#include "game/levelflow/level_map.h"

#include "game/feedback/sound_manager.h"
#include "game/foundation/my_debug.h"
#include "game/levelflow/game_controller.h"

namespace tov {

void LevelMap::Finish() {
  if (isFinished) return;
  isFinished = true;
}

void LevelMap::Lose() {
  if (isFinished) return;
  isFinished = true;
}

void TangloLevelMap::Finish() {
  if (isFinished) return;
  isFinished = true;
  MyDebug::Log("FINISH MAP", gameObject());
  OnWinGame.Invoke();
  if (GameController* game = GameController::Instance.get()) game->FinishLevel();
}

void TangloLevelMap::Lose() {
  if (isFinished) return;
  isFinished = true;
  MyDebug::Log("LOSE MAP", gameObject());
  OnLoseGame.Invoke();
  StartCoroutine(LoseRoutine(), "LoseRoutine");
}

Routine TangloLevelMap::LoseRoutine() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayLoseClip(0.8f);
  co_await Wait(1.0f);
  if (GameController* game = GameController::Instance.get()) game->GameOver();
}

TOV_REGISTER_COMPONENT(LevelMap)
TOV_REGISTER_COMPONENT(TangloLevelMap)

}  // namespace tov
