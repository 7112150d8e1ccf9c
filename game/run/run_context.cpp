/*
 * Looks up the current controller on each call and passes on its tuning or its selected map; with
 * no map, finishing and losing do nothing.
 */
#include "game/run/run_context.h"

namespace tov {

const GameInfo& Tuning() {
  // Static, so the returned reference outlives the call.
  static const GameInfo kDefaults;
  GameController* game = GameController::Instance.get();
  return game ? game->gameInfo : kDefaults;
}

namespace {
LevelMap* SelectedMap() {
  GameController* game = GameController::Instance.get();
  if (!game) return nullptr;
  LevelManager* manager = game->levelManager.get();
  return manager ? manager->selectedLevelMap.get() : nullptr;
}
}  // namespace

void FinishLevelMap() {
  if (LevelMap* map = SelectedMap()) map->Finish();
}

void LoseLevelMap() {
  if (LevelMap* map = SelectedMap()) map->Lose();
}

}  // namespace tov
