#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tov {

// The interstitial pacing rule as a pure function, so its tiers can be
// checked case by case.
inline constexpr size_t kRuleTiers = 4;  // lists need an entry per tier; a fifth is ignored

struct PacingTables {
  const std::vector<int>& levels;      // tier thresholds of unlocked levels
  const std::vector<int>& plays;       // levels started that open the gate, per tier
  const std::vector<int>& timeNormal;  // seconds that open the gate, per tier
  const std::vector<int>& timeIap;     // the same for players who bought something
  int timeReward;                      // extra seconds after a rewarded advertisement
};

struct PacingInput {
  int level = 0;              // unlocked levels of the main family
  int countGame = 0;          // levels started since the last interstitial
  double elapsedSeconds = 0;  // since the stored moment (negative when it lies ahead)
  bool isIAP = false;
  bool isReward = false;
};

struct PacingDecision {
  bool allowed = false;
  int tier = -1;  // -1: below the first threshold
  int requiredSeconds = 0;
};

// The lists must hold kRuleTiers entries at least (ParseRuleList sees to it).
PacingDecision DecidePacing(const PacingTables& tables, const PacingInput& in);

// "3,15,35,60,100" -> {3, 15, 35, 60, 100}. Every piece must be a decimal
// int; fewer than `minCount` pieces is refused too. On failure `out` is left
// as it was and `error` names the piece.
bool ParseRuleList(std::string_view text, size_t minCount, std::vector<int>& out,
                   std::string& error);

// A whole decimal int (surrounding blanks allowed), as remote values and rule
// pieces are read.
bool ParseDecimalInt(std::string_view text, int& out);

}  // namespace tov
