// A small, seeded soft-lock sweep over the shipped levels: every run ends
// with a win or a loss, and a crowd built past the staircase's height still
// climbs it and is paid. `tovarin sweep` plays the full sample.
#include "game/sim/soft_lock_sweep.h"

#include <gtest/gtest.h>

namespace tov::sim {
namespace {

std::string Describe(const SweepReport& report) {
  std::string text;
  for (const SweepRun& f : report.failures)
    text += f.result.mode + "/" + std::to_string(f.level) + " script " + std::to_string(f.script) +
            " crowd " + std::to_string(f.crowd) + ": " + f.result.result + " " + f.result.error +
            "\n";
  return text;
}

// Ten levels of the hazard family, one script each: with seed 1 the script
// of level 39 once left an enemy trailing the crowd for ever.
TEST(SoftLockSweepTest, RandomSteeringAlwaysEnds) {
  SweepOptions o;
  o.families = {GameMode::Mode2};
  o.levelsPerFamily = 10;
  o.scripts = 1;
  o.seed = 1;
  const SweepReport report = RunSweep(o);
  EXPECT_EQ(report.runs, 10);
  EXPECT_EQ(report.timeouts, 0) << Describe(report);
  EXPECT_EQ(report.errors, 0) << Describe(report);
  EXPECT_EQ(report.won + report.lost, report.runs);
}

TEST(SoftLockSweepTest, CrowdTallerThanTheStaircaseClimbsAndIsPaid) {
  SweepOptions o;
  o.families = {GameMode::Mode0};
  o.levelsPerFamily = 1;
  o.scripts = 0;
  o.crowds = {360};  // 27 rows or more: the top rows stand above the highest step
  o.scriptsPerCrowd = 0;
  std::vector<SimResult> results;
  const SweepReport report =
      RunSweep(o, [&](const SweepRun& run) { results.push_back(run.result); });
  ASSERT_EQ(report.runs, 1);
  ASSERT_EQ(results.size(), 1u);
  const SimResult& r = results.front();
  ASSERT_EQ(r.result, "won") << Describe(report);
  EXPECT_GE(r.membersAtWin, 360);
  EXPECT_GE(r.towerRows.size(), 27u);
  EXPECT_EQ(r.coins, r.membersAtWin * static_cast<int>((r.towerRows.size() - 1) * 0.2 + 1));
}

TEST(SoftLockSweepTest, SampleAndScriptsAreFixedBySeed) {
  EXPECT_EQ(SampleLevels(275, 5), (std::vector<int>{1, 70, 138, 207, 275}));
  EXPECT_EQ(SampleLevels(60, 1), std::vector<int>{1});
  EXPECT_EQ(SampleLevels(3, 10), (std::vector<int>{1, 2, 3}));
  const auto a = RandomSteerScript(7, 60.0), b = RandomSteerScript(7, 60.0),
             c = RandomSteerScript(8, 60.0);
  ASSERT_FALSE(a.empty());
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].t, b[i].t);
    EXPECT_EQ(a[i].dx, b[i].dx);
  }
  EXPECT_TRUE(c.size() != a.size() || c.front().dx != a.front().dx);
  EXPECT_LT(a.back().t, 60.0);
}

}  // namespace
}  // namespace tov::sim
