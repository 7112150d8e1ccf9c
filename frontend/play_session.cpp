/*
 * Runs levels one after another in a single world. Open builds the world and stage, then Frame is
 * called before each frame and acts on the stage's outcome: a touch starts a waiting level, a
 * running one is left alone, and a finished one is held for a pause before the next is set up.
 * resultAt_ holds the time the result appeared and is negative when none is pending.
 */
#include "frontend/play_session.h"

#include <cstdio>

#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "game/levelflow/game_controller.h"
#include "game/sim/level_range.h"

namespace tov::frontend {

bool PlaySession::Open(int level, std::string& error) {
  // The stage goes first because it points into the world that is replaced on the next line.
  stage_.reset();
  world_ = std::make_unique<World>();
  stage_ = std::make_unique<LevelStage>();
  resultAt_ = -1.0;
  if (!stage_->Open(*world_, GameMode::Mode0, level, levelFile_, error)) return false;
  stage_->Settle();
  Announce();
  return true;
}

int PlaySession::level() const {
  const GameController* game = stage_ ? stage_->game() : nullptr;
  return game ? game->currentLevel : 0;
}

void PlaySession::Announce() const {
  std::fprintf(stderr, "tovarin: Mode0 level %d - tap to start, drag to steer\n", level());
}

bool PlaySession::Frame(std::string& error) {
  // Cleared up front so that leaving with Escape returns false with an empty error.
  error.clear();
  const InputState* in = world_->GetSystem<InputState>();
  if (in != nullptr && in->GetKeyDown(Key::Escape)) return false;
  using Outcome = LevelStage::Outcome;
  const Outcome outcome = stage_->outcome();
  if (outcome == Outcome::Waiting) {
    if (in != nullptr)
      for (const Touch& t : in->touches())
        if (t.phase == TouchPhase::Began) {
          stage_->Start();
          // One start is enough even when several fingers land in the same frame.
          break;
        }
    return true;
  }
  // A win is over once the crowd has climbed the staircase (the level play
  // controller stores it meanwhile).
  if (outcome == Outcome::Playing || outcome == Outcome::Won) return true;
  // Unscaled time keeps the pause at its real length whatever the game's time scale. A result seen
  // at 10.0 is held until 11.5.
  const double now = world_->unscaledTime();
  const bool won = outcome == Outcome::WinShown;
  if (resultAt_ < 0.0) {
    resultAt_ = now;
    std::fprintf(stderr, "tovarin: level %d %s\n", level(), won ? "won" : "lost");
  }
  if (now - resultAt_ < kResultPause) return true;
  resultAt_ = -1.0;
  GameController* game = stage_->game();
  if (game == nullptr) {
    error = "the level play controller is gone";
    return false;
  }
  // Read before NextLevel or Retry, which may change currentLevel.
  const int played = game->currentLevel;
  if (won)
    game->NextLevel();
  else
    game->Retry();
  // Without the screens nothing answers a rate prompt or the end-of-content
  // panel: go on directly (past the last level, from the first again).
  if (game->levelResult != LevelResult::None || !game->levelError.empty()) {
    game->StopCoroutine("DoShowRate");
    const int next = won ? played + 1 : played;
    // With 50 levels, winning level 50 gives 51, which wraps to 1. A loss keeps the played number.
    game->SetUp(next <= sim::FamilyLevelCount(GameMode::Mode0) ? next : 1, GameMode::Mode0, false,
                false);
  }
  // A level that cannot be prepared falls back to level 1 once. If level 1 fails as well, the
  // error ends the game.
  if (!game->levelError.empty() && game->currentLevel != 1)
    game->SetUp(1, GameMode::Mode0, false, false);
  if (!game->levelError.empty()) {
    error = game->levelError;
    return false;
  }
  // Comes after a successful set-up, because it steps the world to settle the new crowd.
  stage_->Prepared();
  Announce();
  return true;
}

}  // namespace tov::frontend
