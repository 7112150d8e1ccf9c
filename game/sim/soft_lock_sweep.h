#pragma once
// The soft-lock sweep: plays a sample of the shipped levels of every family
// with many random steering scripts, and again with the crowd blown up to
// hundreds or thousands of members by a gate pair at the start, and counts
// the runs that never end (timeouts) or fail to run (errors). Everything is
// seeded: the same options play the same runs.
#include <cstdint>
#include <functional>
#include <vector>

#include "game/foundation/game_mode.h"
#include "game/sim/sim_driver.h"

namespace tov::sim {

struct SweepOptions {
  std::vector<GameMode> families{GameMode::Mode0, GameMode::Mode1, GameMode::Mode2,
                                 GameMode::Mode3};
  int levelsPerFamily = 10;  // spread evenly over the family, first and last included
  int scripts = 40;          // random steering scripts per level
  // Crowd sizes that gate pairs (+ and x) after the level's last gate build.
  // Each is played by the greedy bot, which brings the crowd that far, and
  // with `scriptsPerCrowd` random steering scripts.
  std::vector<int> crowds;
  int scriptsPerCrowd = 1;
  uint64_t seed = 1;       // of the scripts and of the game's random numbers
  double timeout = 300.0;  // game seconds after the first tap
};

inline constexpr int kGreedyRun = -1;  // a run the greedy bot plays instead of a script

struct SweepRun {
  GameMode mode = GameMode::Mode0;
  int level = 0;
  int script = 0;  // index of the steering script, or kGreedyRun
  int crowd = 0;   // size the start gate pair builds; 0 for the level as shipped
  SimResult result;
};

struct SweepReport {
  int runs = 0, won = 0, lost = 0, timeouts = 0, errors = 0;
  int peakMembers = 0;             // the largest crowd of any run
  std::vector<SweepRun> failures;  // the timeouts and errors
};

// The sample: `count` levels of a family of `total`, evenly spread.
std::vector<int> SampleLevels(int total, int count);
// A random steering script of game time `seconds`: drags of every size,
// short and long pauses, spells of holding to one side.
std::vector<ScriptedDrag> RandomSteerScript(uint64_t seed, double seconds);

// Plays the sweep; `onRun` (may be empty) sees every run as it ends.
SweepReport RunSweep(const SweepOptions& options,
                     const std::function<void(const SweepRun&)>& onRun = {});

}  // namespace tov::sim
