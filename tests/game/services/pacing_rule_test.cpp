// The interstitial pacing rule, tier by tier, and the rule lists it reads.
#include "game/services/pacing_rule.h"

#include <gtest/gtest.h>

#include <climits>

namespace tov {
namespace {

// One entry per tier, picked by the highest level limit reached: 20 unlocked levels pass 3 and 15,
// so tier 1 applies with 2 plays and 55 seconds. The fifth entries aren't reached, since 500
// levels still give tier 3.
const std::vector<int> kLevels{3, 15, 35, 60, 100}, kPlays{3, 2, 2, 2, 2},
    kTimes{60, 55, 50, 48, 45}, kIap{90, 80, 70, 60, 50};
const PacingTables kDefaults{kLevels, kPlays, kTimes, kIap, 15};

struct Case {
  const char* what;
  PacingInput in;
  bool allowed;
  int required;
};

// Either condition is enough: the plays of the tier or its waiting time. With 20 unlocked levels,
// 2 started games allow it at 0 seconds, and 1 game allows it from 55 seconds on. A rewarded
// advertisement raises the wait to 55 + 15 = 70, while a purchase switches to the other time
// column, 80, without that extra.
TEST(PacingRule, DecidesEveryTierAsTheTablesSay) {
  const Case cases[] = {
      {"first play: 0 levels unlocked", {0, 99, 1e9, false, false}, false, 0},
      {"2 unlocked: refused whatever was played", {2, 50, 1e6, false, false}, false, 0},
      {"3 unlocked, 3 started", {3, 3, 0, false, false}, true, 60},
      {"3 unlocked, 2 started, 59.9 s", {3, 2, 59.9, false, false}, false, 60},
      {"3 unlocked, 60 s", {3, 0, 60, false, false}, true, 60},
      {"20 unlocked, 2 started, 0 s", {20, 2, 0, false, false}, true, 55},
      {"20 unlocked, 1 started, 54.9 s", {20, 1, 54.9, false, false}, false, 55},
      {"20 unlocked, 55 s", {20, 1, 55, false, false}, true, 55},
      {"35 unlocked: tier 2", {35, 0, 49.9, false, false}, false, 50},
      {"60 unlocked: tier 3", {60, 0, 48, false, false}, true, 48},
      {"500 unlocked stays tier 3", {500, 1, 47.9, false, false}, false, 48},
      {"after a rewarded ad, 84.9 s in tier 1", {20, 1, 84.9 - 15, false, true}, false, 70},
      {"after a purchase: the iap column", {20, 1, 79.9, true, false}, false, 80},
      {"after a purchase, rewarded adds nothing", {20, 1, 80, true, true}, true, 80},
      {"moment in the future: negative time", {20, 0, -30, false, false}, false, 55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PacingDecision d = DecidePacing(kDefaults, c.in);
    EXPECT_EQ(d.allowed, c.allowed);
    // Below the first level limit there is no tier, so the required time has no meaning and isn't
    // compared.
    if (d.tier >= 0) {
      EXPECT_EQ(d.requiredSeconds, c.required);
    }
  }
}

TEST(PacingRule, RuleListsParseStrictlyAndLeaveTheOldValuesOnAFault) {
  std::vector<int> list{1, 2, 3, 4};
  std::string error;
  EXPECT_TRUE(ParseRuleList(" 5, 10,20 ,40", 4, list, error));
  EXPECT_EQ(list, (std::vector<int>{5, 10, 20, 40}));
  // One bad entry rejects the whole list: a letter, a gap, too few entries, another separator, a
  // fraction, or a number beyond the int range. The list must still hold the last good values,
  // never a half-parsed mix.
  for (const char* bad :
       {"5,10,x,40", "5,10,,40", "5,10,20", "", "5;10;20;40", "1.5,2,3,4", "99999999999,1,2,3"}) {
    SCOPED_TRACE(bad);
    error.clear();
    EXPECT_FALSE(ParseRuleList(bad, 4, list, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(list, (std::vector<int>{5, 10, 20, 40}));
  }
  int n = 0;
  EXPECT_TRUE(ParseDecimalInt("-7", n));
  EXPECT_EQ(n, -7);
  EXPECT_FALSE(ParseDecimalInt("abc", n));
  EXPECT_FALSE(ParseDecimalInt("12abc", n));
}

}  // namespace
}  // namespace tov

namespace tov {
namespace {

// Remote configuration can set any int: the rewarded extra on top of the
// largest time must not wrap round to a negative wait that opens the gate.
TEST(PacingRule, TimesAtTheEdgeOfIntSaturateInsteadOfWrapping) {
  // Four entries are enough here, because tiers run from 0 to 3 and the 20 unlocked levels below
  // read index 1.
  const std::vector<int> huge{INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      low{INT_MIN, INT_MIN, INT_MIN, INT_MIN};
  const PacingTables hugeTimes{kLevels, kPlays, huge, kIap, 15};
  // INT_MAX plus 15 stays at INT_MAX, and a million seconds is still less than that. No game was
  // started either, so the gate remains closed.
  const PacingDecision d = DecidePacing(hugeTimes, {20, 0, 1e6, false, true});
  EXPECT_EQ(d.requiredSeconds, INT_MAX);
  EXPECT_FALSE(d.allowed);
  // The same at the low end, where the extra is negative: INT_MIN minus 15 stays at INT_MIN
  // instead of turning into a huge wait.
  const PacingTables lowTimes{kLevels, kPlays, low, kIap, -15};
  EXPECT_EQ(DecidePacing(lowTimes, {20, 0, 0, false, true}).requiredSeconds, INT_MIN);
}

}  // namespace
}  // namespace tov
