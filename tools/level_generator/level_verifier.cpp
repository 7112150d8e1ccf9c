#include "tools/level_generator/level_verifier.h"

#include "engine/core/log.h"
#include "engine/scene/resources.h"
#include "game/sim/sim_driver.h"

namespace tov::levelgen {

LevelVerifier::LevelVerifier(std::filesystem::path content) {
  Resources::SetContentRoot(std::move(content));
  Log::EnableStderr(false);
}

VerifyResult LevelVerifier::Verify(const std::filesystem::path& file, const LevelPlan& plan) {
  Resources::ClearCache();
  sim::SimOptions o;
  o.mode = static_cast<GameMode>(static_cast<int>(plan.family));
  o.level = plan.number;
  o.levelFile = file.string();
  o.seed = 1;
  o.timeout = 240;
  VerifyResult v;
  o.bot = "greedy";
  const sim::SimResult greedy = sim::RunLevel(o);
  v.greedyWon = greedy.won();
  v.greedyMembers = greedy.membersAtWin;
  if (!v.greedyWon) v.note = greedy.result + (greedy.error.empty() ? "" : ": " + greedy.error);
  else v.note = "peak " + std::to_string(greedy.peakMembers) + ", " + std::to_string(greedy.towerRows.size()) + " rows";
  if (!v.greedyWon) return v;
  o.bot = "idle";
  v.idleWon = sim::RunLevel(o).won();
  return v;
}

}  // namespace tov::levelgen
