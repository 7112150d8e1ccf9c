/*
 * Plays whole levels through RunLevel and compares the returned SimResult with the JSON events
 * written during the run. Play collects both, and OfType picks out the events a test needs. Some
 * tests run numbered levels; others write a MiniLevel into a scratch directory, so that crowd,
 * walls, gates or boss are known exactly. The closing tests call RunLevel or ParseSteer directly,
 * because there only the result or the error text matters.
 */
#include "game/sim/sim_driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>

#include "game/levelflow/win_coins.h"
#include "game/run/gate_operation.h"
#include "tests/game/sim/mini_level.h"

namespace tov::sim {
namespace {

using test::MiniGate;
using test::MiniLevel;
using test::ScratchDir;

// Runs a level and keeps its events.
struct Played {
  SimResult result;
  // In the order the run wrote them, one per line of output.
  std::vector<nlohmann::json> events;
};

// Takes the options by value, so the event sink set here never reaches the caller's copy and the
// same options can be played again.
Played Play(SimOptions o) {
  Played run;
  std::FILE* f = std::tmpfile();
  o.events = f;
  run.result = RunLevel(o);
  // The run leaves the file position at the end; without going back to the start the loop below
  // would read nothing.
  std::rewind(f);
  // An event line has to fit in this buffer: fgets would hand over a longer one in pieces, and
  // parsing a piece throws.
  char line[4096];
  while (std::fgets(line, sizeof line, f)) run.events.push_back(nlohmann::json::parse(line));
  std::fclose(f);
  return run;
}

// Seed and timeout are fixed, so two runs of one file differ only in the bot or the steering
// script.
SimOptions FileOptions(const std::filesystem::path& file, const std::string& bot) {
  SimOptions o;
  o.levelFile = file.string();
  o.bot = bot;
  o.seed = 7;
  o.timeout = 120;
  return o;
}

// Keeps the written order. Each event needs a "type" key, since looking up a missing key in a
// const json object is undefined.
std::vector<nlohmann::json> OfType(const Played& r, const std::string& type) {
  std::vector<nlohmann::json> out;
  for (auto& e : r.events)
    if (e["type"] == type) out.push_back(e);
  return out;
}

// Works out a gate's effect separately from the game, as a check on the reported numbers. Any
// other op, such as "devide", falls through to integer division, so 5 / 2 gives 2, and a zero
// divisor gives 0. Subtraction may go below zero; the caller clamps it.
int Calculate(const std::string& op, int value, int n) {
  if (op == "add") return n + value;
  if (op == "minus") return n - value;
  if (op == "multi") return n * value;
  return value == 0 ? 0 : n / value;
}

TEST(SimDriver, GreedyWinsTheFirstLevelAndIsPaidForItsTower) {
  SimOptions o;
  o.mode = GameMode::Mode0;
  o.level = 1;
  const Played run = Play(o);
  ASSERT_EQ(run.result.result, "won") << run.result.error;
  const SimResult& r = run.result;
  EXPECT_GT(r.membersAtWin, 0);
  // Each member at the win stands in exactly one row, so the rows add up to the crowd.
  EXPECT_EQ(std::accumulate(r.towerRows.begin(), r.towerRows.end(), 0), r.membersAtWin);
  EXPECT_EQ(r.coins, WinCoins(r.membersAtWin, static_cast<int>(r.towerRows.size())));
  const auto win = OfType(run, "win");
  ASSERT_EQ(win.size(), 1u);
  EXPECT_EQ(win[0]["members"], r.membersAtWin);
  const auto rows = OfType(run, "tower_rows");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["rows"].get<std::vector<int>>(), r.towerRows);
  const auto paid = OfType(run, "coins_earned");
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0]["coins"], r.coins);
  // The run must last until the payout event; 0.05 s of slack is allowed between the two clocks.
  EXPECT_GT(r.simSeconds, paid[0]["t"].get<double>() - 0.05);
}

// Every member the crowd ever had either died or climbed the stairs.
TEST(SimDriver, EventsAccountForEveryMember) {
  for (int level : {4, 9, 16}) {
    SimOptions o;
    o.level = level;
    const Played run = Play(o);
    ASSERT_EQ(run.result.result, "won") << "level " << level;
    int members = run.result.startMembers;
    for (const auto& g : OfType(run, "gate")) {
      const int before = g["before"], after = g["after"];
      EXPECT_EQ(after, std::max(0, Calculate(g["op"], g["value"], before))) << g.dump();
      // Only gains are added. Members lost at a gate must show up as member_death events, so
      // subtracting them here would count them twice. For example, 4 members through "multi" 3
      // make 12 ever alive; with 2 deaths, 10 must reach the win.
      if (after > before) members += after - before;
    }
    const int deaths = static_cast<int>(OfType(run, "member_death").size());
    EXPECT_EQ(members, deaths + run.result.membersAtWin) << "level " << level;
  }
}

TEST(SimDriver, SteeringMattersAroundAWallAcrossTheMiddle) {
  ScratchDir dir;
  MiniLevel level;
  level.members = 4;
  level.walls.push_back({0.0f, 14.0f, 3.2f});
  const auto file = dir.Write(level.ToJson());

  const Played idle = Play(FileOptions(file, "idle"));
  EXPECT_EQ(idle.result.result, "lost");
  const auto deaths = OfType(idle, "member_death");
  // Stops here on a wrong count, so the loop cannot pass merely because there were no deaths to
  // look at.
  ASSERT_EQ(deaths.size(), 4u);
  for (const auto& d : deaths) {
    EXPECT_EQ(d["cause"], "hazard");
    EXPECT_EQ(d["by"], "SpikeWall 1");
  }
  EXPECT_EQ(OfType(idle, "lose").size(), 1u);

  const Played greedy = Play(FileOptions(file, "greedy"));
  EXPECT_EQ(greedy.result.result, "won");
  EXPECT_TRUE(OfType(greedy, "member_death").size() <= 3u);  // only the fight may cost members
}

TEST(SimDriver, GreedyTakesThePanelThatLeavesTheLargerCrowd) {
  struct Case {
    std::string leftOp;
    int leftValue;
    std::string rightOp;
    int rightValue;
    float divider;
    std::string side;
  };
  // From 4 members the panels leave 14 or 2, 1 or 12, 2 or 5, 8 or 7, and 6 or 10. The last two
  // cases share a divider position but want opposite sides, so the choice has to follow the result
  // and not the panel's width.
  const Case cases[] = {
      {"add", 10, "minus", 2, 0.0f, "left"},   {"minus", 3, "multi", 3, 0.0f, "right"},
      {"devide", 2, "add", 1, -1.4f, "right"}, {"multi", 2, "add", 3, 1.4f, "left"},
      {"add", 2, "add", 6, 1.4f, "right"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    MiniLevel level;
    level.members = 4;
    level.gates.push_back({12.0f, c.leftOp, c.leftValue, c.rightOp, c.rightValue, c.divider});
    const Played run = Play(FileOptions(dir.Write(level.ToJson()), "greedy"));
    const auto gates = OfType(run, "gate");
    ASSERT_EQ(gates.size(), 1u) << c.leftOp << c.leftValue << " / " << c.rightOp << c.rightValue;
    EXPECT_EQ(gates[0]["side"], c.side)
        << c.leftOp << c.leftValue << " / " << c.rightOp << c.rightValue;
    // Nobody may be lost before the gate, or the sums behind the expected sides would no longer
    // hold.
    EXPECT_EQ(gates[0]["before"], 4);
    EXPECT_EQ(run.result.result, "won");
  }
}

TEST(SimDriver, ScriptedDragsChooseTheSide) {
  ScratchDir dir;
  MiniLevel level;
  level.members = 1;
  level.gates.push_back({12.0f, "add", 1, "add", 2, 0.0f});
  const auto file = dir.Write(level.ToJson());
  const std::pair<const char*, const char*> cases[] = {
      {"0.5:-200", "left"}, {"0.5:200", "right"}, {"0.5:200,1.2:-400", "left"}};
  // The idle bot leaves the steering to the script. Drags add up: in the last case 200 and then
  // -400 end at -200, which is left.
  for (auto [script, side] : cases) {
    SimOptions o = FileOptions(file, "idle");
    std::string error;
    ASSERT_TRUE(ParseSteer(script, o.steer, error)) << error;
    const Played run = Play(o);
    const auto gates = OfType(run, "gate");
    ASSERT_EQ(gates.size(), 1u) << script;
    EXPECT_EQ(gates[0]["side"], side) << script;
  }
}

TEST(SimDriver, BossLevelIsABossFight) {
  ScratchDir dir;
  MiniLevel level;
  level.members = 12;
  level.boss = true;
  level.bossHp = 20;
  const Played run = Play(FileOptions(dir.Write(level.ToJson()), "greedy"));
  ASSERT_EQ(run.result.result, "won");
  const auto fights = OfType(run, "fight_start");
  ASSERT_EQ(fights.size(), 1u);
  EXPECT_EQ(fights[0]["boss"], true);
  EXPECT_EQ(OfType(run, "enemy_death").size(), 1u);
}

// Compares the full event lists, times included, so a difference in the middle of a run shows even
// when the outcome is equal.
TEST(SimDriver, SameSeedSameRun) {
  SimOptions o;
  o.level = 17;
  const Played a = Play(o);
  const Played b = Play(o);
  EXPECT_EQ(a.result.ToJson(), b.result.ToJson());
  EXPECT_EQ(a.events, b.events);
}

TEST(SimDriver, TimeoutErrorsAndBadScripts) {
  SimOptions o;
  o.level = 1;
  // Counted in simulated seconds, and too short for the level to finish.
  o.timeout = 1.0;
  const SimResult timeout = RunLevel(o);
  EXPECT_EQ(timeout.result, "timeout");
  EXPECT_NEAR(timeout.simSeconds, 1.0, 0.05);

  // Failures come back as the result "error" with a message, not as an exception.
  SimOptions missing;
  missing.levelFile = "/no/such/level.json";
  const SimResult error = RunLevel(missing);
  EXPECT_EQ(error.result, "error");
  EXPECT_NE(error.error.find("/no/such/level.json"), std::string::npos) << error.error;

  SimOptions unknownBot;
  unknownBot.bot = "clever";
  EXPECT_EQ(RunLevel(unknownBot).result, "error");

  // A script is refused beside the default bot, though the idle bot accepts one.
  SimOptions scriptWithGreedy;
  scriptWithGreedy.steer = {{1.0, 100.0f}};
  EXPECT_EQ(RunLevel(scriptWithGreedy).result, "error");
}

TEST(SimDriver, SteerScriptsParseOrNameTheBadEntry) {
  std::vector<ScriptedDrag> drags;
  std::string error;
  // Entries keep their written order even when the times run backwards: 1.5 stays ahead of 0.
  ASSERT_TRUE(ParseSteer("1.5:-200,0:40.5", drags, error));
  ASSERT_EQ(drags.size(), 2u);
  EXPECT_DOUBLE_EQ(drags[0].t, 1.5);
  EXPECT_FLOAT_EQ(drags[0].dx, -200.0f);
  EXPECT_FLOAT_EQ(drags[1].dx, 40.5f);
  // The message quotes the smallest bad part: the whole entry if the colon is missing, otherwise
  // the time or the drag. Negative times are refused, negative drags are not.
  const std::pair<const char*, const char*> bad[] = {
      {"", "no steer"},       {"1.5", "'1.5'"},        {"x:10", "time 'x'"},
      {"-1:10", "time '-1'"}, {"1:ten", "drag 'ten'"}, {"1:10,,2:3", "''"}};
  for (auto [text, fragment] : bad) {
    EXPECT_FALSE(ParseSteer(text, drags, error)) << text;
    EXPECT_NE(error.find(fragment), std::string::npos) << text << ": " << error;
  }
}

}  // namespace
}  // namespace tov::sim
