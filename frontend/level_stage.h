#pragma once
#include <memory>
#include <string>

#include "game/foundation/game_mode.h"

namespace tov {
class GameController;
class GameObject;
class PlayerController;
class World;
}  // namespace tov

namespace tov::frontend {

class CrowdPilot;

// One level on screen: the game scene (camera rig, pools, level play
// controller) with the level prepared and its crowd waiting at the start.
// Open, Settle, then Start on the first tap; DriveBot lets the greedy bot
// steer through the world's input.
class LevelStage {
 public:
  enum class Outcome {
    Waiting,  // prepared, the crowd stands at the start
    Playing,
    Won,       // the win sequence runs: the crowd climbs the staircase
    WinShown,  // the climb is over and the coins are known
    Lost,
  };

  LevelStage();
  ~LevelStage();
  LevelStage(const LevelStage&) = delete;
  LevelStage& operator=(const LevelStage&) = delete;

  // levelFile empty: the content's level of `mode`. False with `error`.
  bool Open(World& world, GameMode mode, int level, const std::string& levelFile,
            std::string& error);
  // Steps the world until the crowd stands ready (a fraction of a second).
  void Settle();
  // The first tap: the crowd starts running. False when it cannot.
  bool Start();
  // The level play controller has prepared another level (next level,
  // retry): back to waiting for the first tap, then Settle.
  void Prepared();

  Outcome outcome() const;
  bool started() const { return started_; }
  // Game seconds since Start (0 before).
  double runTime() const;
  GameController* game() const;
  PlayerController* crowd() const;
  GameObject* playCopy() const;

  // A greedy bot steers through this stage's input; call before every frame.
  void DriveBot();

 private:
  World* world_ = nullptr;
  std::unique_ptr<CrowdPilot> pilot_;
  double startTime_ = 0.0;
  bool started_ = false;
};

}  // namespace tov::frontend
