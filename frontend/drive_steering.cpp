/*
 * Holds at most one CrowdPilot, replaces it when the mode changes and passes each frame on to it.
 */
#include "frontend/drive_steering.h"

#include "frontend/crowd_pilot.h"

namespace tov::frontend {

DriveSteering::DriveSteering() = default;
DriveSteering::~DriveSteering() = default;

void DriveSteering::SetMode(World& world, Mode mode) {
  // Asking again for the same mode keeps the pilot.
  if (mode == mode_) return;
  if (pilot_) pilot_->Release();
  pilot_.reset();
  mode_ = mode;
  if (mode != Mode::Off) pilot_ = std::make_unique<CrowdPilot>(world, BotModeName(mode));
}

void DriveSteering::Frame() {
  if (pilot_) pilot_->Frame();
}

}  // namespace tov::frontend
