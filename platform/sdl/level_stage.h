#pragma once
#include <memory>
#include <string>

#include "game/foundation/game_mode.h"

namespace tov {
class GameObject;
class PlayerController;
class World;
namespace sim {
class Bot;
class Finger;
class LevelSession;
class RunEventLog;
class RunRecorder;
struct TrackScan;
}  // namespace sim
}  // namespace tov

namespace tov::sdl {

// One level on screen: the game scene with the level prepared (crowd
// waiting at the start), a camera, and the run watched for its result.
// Open, Settle, then Start on the first tap; Bot drives a bot's finger.
class LevelStage {
 public:
  enum class Outcome { Waiting, Playing, Won, Lost };

  LevelStage();
  ~LevelStage();
  LevelStage(const LevelStage&) = delete;
  LevelStage& operator=(const LevelStage&) = delete;

  // levelFile empty: the content's level of `mode`. False with `error`.
  bool Open(World& world, GameMode mode, int level, const std::string& levelFile, std::string& error);
  // Steps the world until the crowd stands ready (a fraction of a second).
  void Settle();
  // The first tap: the crowd starts running. False when there is no crowd.
  bool Start();

  Outcome outcome() const;
  bool started() const { return started_; }
  // Game seconds since Start (0 before).
  double runTime() const;
  PlayerController* crowd() const;
  GameObject* playCopy() const;

  // A greedy bot steers through this stage's input; call before every frame.
  void DriveBot();

 private:
  World* world_ = nullptr;
  std::unique_ptr<sim::LevelSession> session_;
  std::unique_ptr<sim::RunEventLog> log_;
  std::unique_ptr<sim::RunRecorder> recorder_;
  std::unique_ptr<sim::TrackScan> track_;
  std::unique_ptr<sim::Bot> bot_;
  std::unique_ptr<sim::Finger> finger_;
  bool started_ = false;
};

}  // namespace tov::sdl
