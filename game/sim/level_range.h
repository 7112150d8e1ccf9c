#pragma once
// Level names of the command line: "Mode0/12" for one level, and
// "Mode0:1-275,Mode2:5,Mode3" for ranges (a family alone means all of it).
#include <string>
#include <vector>

#include "game/foundation/game_mode.h"

namespace tov::sim {

struct LevelRange {
  GameMode mode = GameMode::Mode0;
  int first = 1, last = 1;
};

// Levels per family, as the level catalogue counts them.
int FamilyLevelCount(GameMode mode);
bool ParseGameMode(const std::string& text, GameMode& mode);
// False with a message naming the bad part.
bool ParseLevelId(const std::string& text, GameMode& mode, int& level, std::string& error);
bool ParseLevelRanges(const std::string& text, std::vector<LevelRange>& out, std::string& error);

}  // namespace tov::sim
