/*
 * Builds the game scene in a world it does not own, prepares one level there and reports how the
 * run goes. Open builds and sets up, Settle steps the world, Start begins the run, and Prepared
 * returns to waiting after another level was set up. The result is read from the game controller
 * on request, so the stage itself keeps just the start flag, the start time and the bot.
 */
#include "frontend/level_stage.h"

#include "engine/core/world.h"
#include "engine/scene/json_document.h"
#include "frontend/crowd_follow_camera.h"
#include "frontend/crowd_pilot.h"
#include "frontend/run_effects.h"
#include "game/levelflow/game_controller.h"
#include "game/levelflow/level_manager.h"
#include "game/levelflow/level_map.h"
#include "game/run/player_controller.h"
#include "game/scenes/game_scene.h"

namespace tov::frontend {
namespace {

// Fifteen steps of 0.02 s make 0.3 s, which leaves a margin over the 0.2 s named below.
constexpr float kSettleStep = 0.02f;
constexpr int kSettleSteps = 15;  // the crowd's lead member shows again after 0.2 s

}  // namespace

LevelStage::LevelStage() = default;
LevelStage::~LevelStage() = default;

bool LevelStage::Open(World& world, GameMode mode, int level, const std::string& levelFile,
                      std::string& error) {
  // The pointer is borrowed, so the world must outlive this stage.
  world_ = &world;
  GameSceneObjects scene = GameScene::Build(world);
  if (!scene.ok()) {
    error = scene.errors.front();
    return false;
  }
  GameController* g = scene.game.get();
  LevelManager* levels = scene.levelManager.get();
  if (g == nullptr || levels == nullptr) {
    error = "the game scene has no level play controller";
    return false;
  }
  // The path is captured by value because the callback outlives this call. It ignores its
  // argument, so whichever level is asked for comes from the same file.
  if (!levelFile.empty())
    levels->levelSource = [levelFile](const std::string&) { return ReadJsonFile(levelFile); };
  // The scene's first frame comes before the level, as in the game where the
  // home screen prepares it: the analytics manager takes its place in Start,
  // and a level set up before then would never log its start.
  world.Step(kSettleStep);
  g->SetUp(level, mode, false, false);
  if (!g->levelError.empty()) {
    error = g->levelError;
    return false;
  }
  CrowdFollowCamera::Ensure(world);
  RunEffects::Ensure(world);
  return true;
}

void LevelStage::Settle() {
  if (world_ != nullptr) world_->StepFrames(kSettleSteps, kSettleStep);
}

bool LevelStage::Start() {
  GameController* g = game();
  // A second tap during a run is refused here. When StartRun refuses, started_ stays false and a
  // later tap can try again.
  if (g == nullptr || started_) return false;
  if (!g->StartRun()) return false;
  started_ = true;
  startTime_ = world_->time();
  return true;
}

void LevelStage::Prepared() {
  // The flag is cleared before settling so that outcome reports Waiting again, and the old bot
  // goes so that DriveBot makes a new one for the next run.
  started_ = false;
  pilot_.reset();
  Settle();
}

LevelStage::Outcome LevelStage::outcome() const {
  const GameController* g = game();
  // Until Start succeeds the controller's result is not looked at, so this stays Waiting.
  if (!started_ || g == nullptr) return Outcome::Waiting;
  switch (g->levelResult) {
    case LevelResult::Won:
      return g->isWinShown ? Outcome::WinShown : Outcome::Won;
    case LevelResult::Lost:
      return Outcome::Lost;
    case LevelResult::None:
      break;
  }
  return Outcome::Playing;
}

double LevelStage::runTime() const {
  return started_ && world_ ? world_->time() - startTime_ : 0.0;
}

GameController* LevelStage::game() const {
  return GameController::Instance.get();
}

PlayerController* LevelStage::crowd() const {
  return PlayerController::Instance.get();
}

GameObject* LevelStage::playCopy() const {
  const LevelManager* levels = LevelManager::Instance.get();
  // Any link of this chain may be null, and the result is then null.
  const LevelMap* map = levels ? levels->selectedLevelMap.get() : nullptr;
  return map ? map->content.get() : nullptr;
}

void LevelStage::DriveBot() {
  if (!started_ || world_ == nullptr) return;
  // Created on the first call after Start, so a run steered by hand never makes a bot.
  if (!pilot_) pilot_ = std::make_unique<CrowdPilot>(*world_, "greedy");
  pilot_->Frame();
}

}  // namespace tov::frontend
