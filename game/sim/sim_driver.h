#pragma once
// Plays one level headless, from the first tap to its result, with the
// game's own code and a bot at the controls. `tovarin sim` and
// `tovarin autoplay` print what RunLevel returns; tests and the level
// generator call it directly.
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/foundation/game_mode.h"
#include "game/sim/bot.h"

namespace tov::sim {

struct SimOptions {
  GameMode mode = GameMode::Mode0;
  int level = 1;
  // A level file to play instead of the content's Mode/level; it is played
  // as level `level` of `mode`.
  std::string levelFile;
  std::string bot = "greedy";
  std::vector<ScriptedDrag> steer;  // drags of a script; the bot must be "idle"
  std::optional<uint64_t> seed;     // of the engine's random numbers
  std::string store = ":memory:";
  double timeout = 300.0;        // game seconds after the first tap
  std::FILE* events = nullptr;   // one JSON line per event, when set
  bool eventsWithLevel = false;  // each event line names the level
};

struct SimResult {
  std::string mode;
  int level = 0;
  std::string result;  // "won", "lost", "timeout" or "error"
  std::string error;   // why, for "error"
  int startMembers = 0;
  int membersAtWin = 0;  // crowd size when the last group was cleared
  int peakMembers = 0;
  std::vector<int> towerRows;
  int coins = 0;  // earned coins of the win
  int coinPickups = 0;
  double simSeconds = 0;  // game seconds from the first tap to the result

  bool won() const { return result == "won"; }
  nlohmann::ordered_json ToJson() const;
};

SimResult RunLevel(const SimOptions& options);

// "T:DX,T:DX,..." into drags; false with a message naming the bad entry.
bool ParseSteer(const std::string& text, std::vector<ScriptedDrag>& out, std::string& error);

}  // namespace tov::sim
