#pragma once
#include <memory>
#include <string>

#include "frontend/level_stage.h"

namespace tov {
class World;
}

namespace tov::frontend {

// The game until the screens exist: one Mode0 level on screen with its
// crowd waiting. The first tap starts the run (a drag steers it, through the
// crowd's own touch handling); a result stays on screen for a moment, then a
// win goes on to the next level and a loss replays the level, both through
// the level play controller. Escape (the device back key) ends the game.
class PlaySession {
 public:
  static constexpr double kResultPause = 1.5;  // real seconds the result stays before going on

  // levelFile: play that file for every level number (replayed after a win).
  explicit PlaySession(std::string levelFile = {}) : levelFile_(std::move(levelFile)) {}

  // Builds a fresh world with the game scene and prepares `level`.
  bool Open(int level, std::string& error);
  World& world() { return *world_; }
  LevelStage& stage() { return *stage_; }
  int level() const;

  // Call before every frame; false ends the game (`error` empty when the
  // player left, else why it cannot go on).
  bool Frame(std::string& error);

 private:
  void Announce() const;

  std::string levelFile_;
  std::unique_ptr<World> world_;
  std::unique_ptr<LevelStage> stage_;
  double resultAt_ = -1.0;
};

}  // namespace tov::frontend
