#pragma once
// Who steers the crowd while a script plays: no one, the simulator's idle
// bot or its greedy bot (through a CrowdPilot, which picks up every run the
// game starts and lets go when it ends).
#include <memory>

#include "frontend/drive_script.h"

namespace tov {
class World;
}

namespace tov::frontend {

class CrowdPilot;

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

  // Call before every frame.
  void Frame();

 private:
  Mode mode_ = Mode::Off;
  std::unique_ptr<CrowdPilot> pilot_;
};

}  // namespace tov::frontend
