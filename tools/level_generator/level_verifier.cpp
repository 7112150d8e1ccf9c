#include "tools/level_generator/level_verifier.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/resources.h"
#include "game/sim/sim_driver.h"

namespace tov::levelgen {
namespace {
constexpr int kRunawayCrowd = 150;
}  // namespace

LevelVerifier::LevelVerifier(std::filesystem::path content) {
  Resources::SetContentRoot(std::move(content));
  Log::EnableStderr(false);
}

VerifyResult LevelVerifier::Verify(const std::filesystem::path& file, const LevelPlan& plan) {
  Resources::ClearCache();
  sim::SimOptions o;
  o.mode = plan.family;
  o.level = plan.number;
  o.levelFile = file.string();
  o.seed = 1;
  o.timeout = 240;
  VerifyResult v;
  o.bot = "greedy";
  const sim::SimResult greedy = sim::RunLevel(o);
  // A win by a hair is not good enough: the design must leave a good
  // player a fair share of the crowd.
  const int margin = std::max(2, greedy.peakMembers / 8);
  // and a crowd that outgrows what the track's lanes take is a design gone wrong
  const bool runaway = greedy.peakMembers > kRunawayCrowd;
  v.greedyWon = greedy.won() && greedy.membersAtWin >= margin && !runaway;
  v.greedyMembers = greedy.membersAtWin;
  if (!greedy.won())
    v.note = greedy.result + (greedy.error.empty() ? "" : ": " + greedy.error);
  else if (runaway)
    v.note = "crowd grew to " + std::to_string(greedy.peakMembers);
  else if (!v.greedyWon)
    v.note = "won with " + std::to_string(greedy.membersAtWin) + " of a peak of " +
             std::to_string(greedy.peakMembers);
  else
    v.note = "peak " + std::to_string(greedy.peakMembers) + ", " +
             std::to_string(greedy.towerRows.size()) + " rows";
  if (!v.greedyWon) return v;
  o.bot = "idle";
  v.idleWon = sim::RunLevel(o).won();
  return v;
}

}  // namespace tov::levelgen
