#pragma once
// Who steers the crowd while a script plays: no one, the simulator's idle
// bot or its greedy bot. A bot picks up every run the game starts (a tap on
// the home screen, a retry, the next level) and lets go when it ends.
#include <memory>

#include "engine/core/ref.h"
#include "frontend/drive_script.h"

namespace tov {
class GameObject;
class World;
namespace sim {
class Bot;
class Finger;
struct TrackScan;
}  // namespace sim
}  // namespace tov

namespace tov::frontend {

class DriveSteering {
 public:
  using Mode = DriveCommand::BotMode;

  DriveSteering();
  ~DriveSteering();
  DriveSteering(const DriveSteering&) = delete;
  DriveSteering& operator=(const DriveSteering&) = delete;

  // Takes over from the next frame; a bot that is let go lifts its finger.
  void SetMode(World& world, Mode mode);
  Mode mode() const { return mode_; }
  // True while a bot steers a run.
  bool steering() const { return static_cast<bool>(bot_); }

  // Call before every frame.
  void Frame(World& world);

 private:
  void LetGo();

  Mode mode_ = Mode::Off;
  std::unique_ptr<sim::TrackScan> track_;
  std::unique_ptr<sim::Bot> bot_;
  std::unique_ptr<sim::Finger> finger_;
  Ref<GameObject> runCopy_;  // the play copy of the run being steered
  double runStart_ = 0.0;
};

}  // namespace tov::frontend
