#pragma once
// Plays a written level with the game's own code: once with the greedy bot,
// once with the idle bot.
#include <filesystem>
#include <string>

#include "tools/level_generator/level_plan.h"

namespace tov::levelgen {

struct VerifyResult {
  bool greedyWon = false;
  int greedyMembers = 0;  // crowd at the win
  bool idleWon = false;
  std::string note;  // why the greedy bot did not win, or the tower it built
};

class LevelVerifier {
 public:
  explicit LevelVerifier(std::filesystem::path content);
  VerifyResult Verify(const std::filesystem::path& file, const LevelPlan& plan);
};

}  // namespace tov::levelgen
