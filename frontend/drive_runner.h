#pragma once
// Plays a drive script on a running game: every command steps the world at
// the fixed step (one physics step per frame), injects its taps, drags and
// keys through the world's input, so they reach the game through the event
// system as a player's would, and reports the state after it.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "frontend/drive_ads.h"
#include "frontend/drive_script.h"
#include "frontend/drive_status.h"
#include "frontend/drive_steering.h"

namespace tov {
class ManualClock;
class World;
}  // namespace tov

namespace tov::frontend {

struct DriveHooks {
  // The world being played (it may change while the game loads scenes).
  std::function<World&()> world;
  // The game's own work before each frame; false with `error` stops the drive.
  std::function<bool(std::string& error)> beforeFrame;
  // Writes the current frame as a PNG file; absent: shots are refused.
  std::function<bool(const std::string& path, std::string& error)> shot;
  // The wall clock the game reads; absent: clock commands are refused.
  ManualClock* clock = nullptr;
};

class DriveRunner {
 public:
  static constexpr float kFrame = 0.02f;  // one physics step per frame
  // The same step for counting game seconds, where 0.02f would add up wrong.
  static constexpr double kFrameSeconds = 0.02;
  static constexpr int kTapFinger = 5;  // clear of the bots' finger
  static constexpr int kDragFinger = 6;
  static constexpr float kDragPixelsPerFrame = 40.0f;  // screen pixels

  explicit DriveRunner(DriveHooks hooks);

  // Runs the commands in order, handing one JSON line per command to
  // `print`; stops at the first that fails. True when every command ran.
  bool Run(const DriveScript& script, const std::function<void(const std::string&)>& print);

  // "line 3 (tap Play): <error>" for the command that stopped Run; empty
  // when none did.
  const std::string& failure() const { return failure_; }

  // One command; the error naming what went wrong, empty when it worked.
  std::string Execute(const DriveCommand& c);
  // The report line of a command that ran (error empty: it worked).
  nlohmann::ordered_json Report(const DriveCommand& c, const std::string& error);

  // One frame: the game's work, the bot, the world's step. False with error.
  bool Frame(std::string& error);
  // Frames played so far, in game seconds at the fixed step.
  double elapsed() const { return static_cast<double>(frames_) * kFrameSeconds; }
  long long frames() const { return frames_; }
  DriveSteering& steering() { return steering_; }
  const DriveAdForcing& adForcing() const { return ads_; }

  // Screen pixels (origin bottom left) of a point in reference pixels
  // (origin top left): the main canvas's units.
  glm::vec2 ScreenPoint(glm::vec2 reference);

 private:
  std::string Frames(int count);
  std::string Tap(glm::vec2 screen);
  std::string TapButton(const std::string& name);
  std::string Until(const std::string& panel, double seconds);
  std::string Drag(float referenceDx);
  std::string Clock(const DriveCommand& c);
  World& world() { return hooks_.world(); }

  DriveHooks hooks_;
  DriveSteering steering_;
  DriveAdForcing ads_;
  long long frames_ = 0;
  std::string failure_;
};

// Frames that `seconds` of game time take at the fixed step (at least 1 for
// any time above 0).
int FramesFor(double seconds);

}  // namespace tov::frontend
