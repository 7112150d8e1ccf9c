// Remote configuration as the game reads it: the document into its values,
// the int keys as decimal ints, the pacing lists as the advertisement rule
// loads them, and the rule decided with them for levels, plays and times
// taken from the input.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/services/fire_base_manager.h"
#include "game/services/pacing_rule.h"

namespace {

// A few numbers from the input's last bytes, for the rule's inputs.
int Pick(const uint8_t* data, size_t size, size_t n) {
  int v = 0;
  if (size >= (n + 1) * 4) std::memcpy(&v, data + size - (n + 1) * 4, 4);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> values;
  std::string error;
  if (!tov::FireBaseManager::ParseRemoteValues(text, values, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  // The defaults, then what the document sets, as the copy into the store does.
  std::map<std::string, std::string> lists = {{"AdSetting_level", "3,15,35,60,100"},
                                              {"AdSetting_play", "3,2,2,2,2"},
                                              {"AdSetting_time_normal", "60,55,50,48,45"},
                                              {"AdSetting_time_iap", "60,55,50,48,45"}};
  int timeReward = 15;
  for (const tov::FireBaseManager::RemoteKey& k : tov::FireBaseManager::kRemoteKeys) {
    const auto it = values.find(k.key);
    if (it == values.end() || it->second.empty()) continue;
    if (k.isInt) {
      int n = 0;
      if (!tov::ParseDecimalInt(it->second, n)) break;  // the copy stops at a bad int
      if (std::string(k.key) == "AdSetting_time_reward") timeReward = n;
    } else if (lists.count(k.key)) {
      lists[k.key] = it->second;
    }
  }
  std::vector<int> level{3, 15, 35, 60, 100}, play{3, 2, 2, 2, 2}, normal{60, 55, 50, 48, 45},
      iap = normal;
  std::string listError;
  const bool read =
      tov::ParseRuleList(lists["AdSetting_level"], tov::kRuleTiers, level, listError) &&
      tov::ParseRuleList(lists["AdSetting_play"], tov::kRuleTiers, play, listError) &&
      tov::ParseRuleList(lists["AdSetting_time_normal"], tov::kRuleTiers, normal, listError);
  if (read) tov::ParseRuleList(lists["AdSetting_time_iap"], tov::kRuleTiers, iap, listError);
  for (const auto* list : {&level, &play, &normal, &iap})
    if (list->size() < tov::kRuleTiers) __builtin_trap();
  const tov::PacingTables tables{level, play, normal, iap, timeReward};
  for (int i = 0; i < 4; ++i) {
    tov::PacingInput in;
    in.level = Pick(data, size, static_cast<size_t>(i));
    in.countGame = Pick(data, size, static_cast<size_t>(i) + 4);
    in.elapsedSeconds = Pick(data, size, static_cast<size_t>(i) + 8);
    in.isIAP = (i & 1) != 0;
    in.isReward = (i & 2) != 0;
    const tov::PacingDecision d = tov::DecidePacing(tables, in);
    if (d.tier < -1 || d.tier > 3 || (d.tier == -1 && d.allowed)) __builtin_trap();
  }
  return 0;
}
