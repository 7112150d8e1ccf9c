/*
 * Replays a time-sorted list of drags through the finger, and makes the bots that can be picked by
 * name.
 */
#include "game/sim/bot.h"

#include <algorithm>

namespace tov::sim {

ScriptBot::ScriptBot(std::vector<ScriptedDrag> drags) : drags_(std::move(drags)) {
  std::stable_sort(drags_.begin(), drags_.end(),
                   [](const ScriptedDrag& a, const ScriptedDrag& b) { return a.t < b.t; });
}

void ScriptBot::Frame(const BotView& view, Finger& finger) {
  // Drags due in the same frame add up. The 1e-9 lets a drag at 0.5 play when summed frame times
  // give 0.4999999999.
  while (next_ < drags_.size() && drags_[next_].t <= view.t + 1e-9) {
    finger.AddPending(drags_[next_].dx);
    finger.LiftWhenDone();
    ++next_;
  }
}

std::unique_ptr<Bot> MakeBot(const std::string& name) {
  if (name == "greedy") return std::make_unique<GreedyBot>();
  if (name == "idle") return std::make_unique<IdleBot>();
  return nullptr;
}

const std::vector<std::string>& BotNames() {
  static const std::vector<std::string> names{"greedy", "idle"};
  return names;
}

}  // namespace tov::sim
