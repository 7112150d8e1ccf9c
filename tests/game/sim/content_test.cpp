// The committed level content: it passes the checker, follows the
// difficulty curve (one new mechanic per early level, bosses at a steady
// rhythm, later levels combining more), and a sample of it holds the
// balance rules with the bots.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/scene/resources.h"
#include "game/sim/level_checker.h"
#include "game/sim/level_range.h"
#include "game/sim/sim_driver.h"

namespace tov::sim {
namespace {

using nlohmann::json;

std::filesystem::path LevelsDir() {
  return Resources::ContentRoot() / Resources::kResourceFolder;
}

json Read(GameMode mode, int n) {
  std::ifstream f(LevelsDir() / GameModeName(mode) / ("Level " + std::to_string(n) + ".json"));
  return json::parse(f);
}

// What a level shows the player, read from its file: piece prefabs, gate
// operations, chains, enemy hit points.
std::set<std::string> Features(const json& level) {
  std::set<std::string> f;
  const json& dynamic = level["children"][0]["children"][0];
  for (const json& o : dynamic["children"]) {
    const std::string prefab = o.value("prefab", "");
    f.insert(prefab);
    if (prefab == "GatePair") {
      for (const char* side : {"Left", "Right"})
        for (const json& c : o["overrides"][side]["components"])
          if (c["type"] == "GateOption") f.insert(c["fields"]["op"].get<std::string>());
      for (const json& c : o["components"])
        if (c["fields"].contains("nextGate")) f.insert("chain");
    }
    if (o.contains("children"))
      for (const json& e : o["children"]) {
        f.insert(e.value("prefab", ""));
        for (const json& c : e.value("components", json::array()))
          if (c["type"] == "EnemyCharacter" && c["fields"]["hp"].get<int>() >= 2) f.insert("tough");
      }
  }
  return f;
}

TEST(Content, EveryLevelOfEveryFamilyPassesTheChecker) {
  const LevelCheckReport r = LevelChecker::CheckPath(LevelsDir(), true);
  EXPECT_EQ(r.files, 275 + 70 + 70 + 60);
  for (size_t i = 0; i < r.errors.size() && i < 20; ++i) ADD_FAILURE() << r.errors[i];
  for (size_t i = 0; i < r.warnings.size() && i < 20; ++i) ADD_FAILURE() << r.warnings[i];
}

TEST(Content, EarlyLevelsTeachOneMechanicEach) {
  // feature, the first level of the main family that has it
  const std::pair<const char*, int> firsts[] = {
      {"minus", 2},       {"multi", 3}, {"BossGroup", 5},  {"SpikedPillar", 6}, {"devide", 7},
      {"Hammer", 8},      {"chain", 9}, {"Mover", 11},     {"tough", 12},       {"SpikeWall", 13},
      {"ActionGate", 14}, {"Door", 16}, {"EnemyBrute", 17}};
  std::vector<std::set<std::string>> features(21);
  for (int n = 1; n <= 20; ++n) features[n] = Features(Read(GameMode::Mode0, n));
  for (auto [feature, first] : firsts) {
    EXPECT_TRUE(features[first].count(feature)) << feature << " should appear in level " << first;
    for (int n = 1; n < first; ++n)
      EXPECT_FALSE(features[n].count(feature)) << feature << " already in level " << n;
  }
}

TEST(Content, BossesComeAtASteadyRhythm) {
  for (GameMode mode : {GameMode::Mode0, GameMode::Mode1, GameMode::Mode2, GameMode::Mode3}) {
    const int every = mode == GameMode::Mode0 ? 5 : (mode == GameMode::Mode3 ? 2 : 7);
    for (int n = 1; n <= FamilyLevelCount(mode); ++n)
      EXPECT_EQ(Features(Read(mode, n)).count("BossGroup") == 1, n % every == 0)
          << GameModeName(mode) << " level " << n;
  }
}

TEST(Content, LaterLevelsCombineMoreMechanics) {
  const std::set<std::string> mechanics = {"SpikedPillar", "Hammer", "Mover",      "SpikeWall",
                                           "ActionGate",   "Door",   "EnemyBrute", "chain",
                                           "devide",       "tough"};
  auto average = [&](int from, int to) {
    double sum = 0;
    for (int n = from; n <= to; ++n) {
      int k = 0;
      for (const std::string& f : Features(Read(GameMode::Mode0, n)))
        k += mechanics.count(f) ? 1 : 0;
      sum += k;
    }
    return sum / (to - from + 1);
  };
  const double early = average(18, 60), late = average(220, 275);
  EXPECT_GT(late, early + 1.0) << "early " << early << ", late " << late;
}

// The whole balance table is in docs/balance.md (tovarin autoplay); these are
// a sample of it: every 23rd level of each family. The greedy bot's wins are
// one test per family so that the slow sanitizer build plays them side by side.
constexpr int kSampleStep = 23;

class SampleOfTheBalance : public ::testing::TestWithParam<GameMode> {};

TEST_P(SampleOfTheBalance, GreedyBotWinsEverySampledLevel) {
  const GameMode mode = GetParam();
  for (int n = 1; n <= FamilyLevelCount(mode); n += kSampleStep) {
    SimOptions o;
    o.mode = mode;
    o.level = n;
    o.bot = "greedy";
    EXPECT_EQ(RunLevel(o).result, "won") << GameModeName(mode) << " level " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Content, SampleOfTheBalance,
                         ::testing::Values(GameMode::Mode0, GameMode::Mode1, GameMode::Mode2,
                                           GameMode::Mode3),
                         [](const ::testing::TestParamInfo<GameMode>& info) {
                           return std::string(GameModeName(info.param));
                         });

// Nobody at the controls loses at least half of the sampled levels past the tenth.
TEST(Content, IdleBotLosesMostSampledLevelsPastTheTenth) {
  int idleBeyondTen = 0, idleLostBeyondTen = 0;
  for (GameMode mode : {GameMode::Mode0, GameMode::Mode1, GameMode::Mode2, GameMode::Mode3}) {
    for (int n = 1; n <= FamilyLevelCount(mode); n += kSampleStep) {
      if (n <= 10) continue;
      SimOptions o;
      o.mode = mode;
      o.level = n;
      o.bot = "idle";
      ++idleBeyondTen;
      idleLostBeyondTen += RunLevel(o).result == "lost" ? 1 : 0;
    }
  }
  EXPECT_GE(idleLostBeyondTen * 2, idleBeyondTen) << idleLostBeyondTen << " of " << idleBeyondTen;
}

}  // namespace
}  // namespace tov::sim
