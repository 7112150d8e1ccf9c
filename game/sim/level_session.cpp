#include "game/sim/level_session.h"

#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "game/levelflow/game_controller.h"
#include "game/levelflow/level_manager.h"
#include "game/levelflow/level_map.h"
#include "game/run/player_controller.h"
#include "game/scenes/game_scene.h"

namespace tov::sim {
namespace {
constexpr float kSceneFirstFrame = 0.02f;
}  // namespace

bool LevelSession::Open(World& world, GameMode mode, int level, const std::string& levelFile,
                        std::string& error) {
  GameSceneOptions options;
  options.withCamera = false;  // nothing is drawn
  GameSceneObjects scene = GameScene::Build(world, options);
  if (!scene.ok()) {
    error = scene.errors.empty() ? "the game scene could not be built" : scene.errors.front();
    return false;
  }
  GameController* game = scene.game.get();
  LevelManager* manager = scene.levelManager.get();
  // A run is played to its end: a level without one is refused, not timed out.
  manager->refuseIncompleteLevels = true;
  if (!levelFile.empty()) {
    JsonDocument doc = ReadJsonFile(levelFile);
    manager->levelSource = [doc](const std::string&) { return doc; };
  }
  // One scene frame before the level, as in the window: the analytics manager
  // takes its place in Start, and a level set up before it would not log its start.
  world.Step(kSceneFirstFrame);
  game->SetUp(level, mode, false, false);
  if (!game->levelError.empty()) {
    error = game->levelError;
    return false;
  }
  LevelMap* map = manager->selectedLevelMap.get();
  copy_ = map ? map->content.get() : nullptr;
  if (!copy_) {
    error = "the level was set up without a play copy";
    return false;
  }
  return true;
}

GameObject* LevelSession::playCopy() const {
  return copy_;
}

PlayerController* LevelSession::crowd() const {
  return PlayerController::Instance.get();
}

GameController* LevelSession::game() const {
  return GameController::Instance.get();
}

}  // namespace tov::sim
