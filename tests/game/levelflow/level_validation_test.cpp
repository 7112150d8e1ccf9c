#include "game/levelflow/level_validation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/levelflow/level_map.h"
#include "game/run/gate.h"
#include "game/sim/level_checker.h"
#include "game/sim/sim_driver.h"
#include "tests/game/levelflow/level_flow_fixture.h"
#include "tests/game/sim/mini_level.h"

namespace tov {
namespace {

using nlohmann::json;
using test::DynamicOf;
using test::MiniGate;
using test::MiniLevel;
using test::PieceOf;
using test::ScratchDir;

json TwoGates() {
  MiniLevel level;
  level.gates = {MiniGate{}, MiniGate{}};
  level.gates[1].z = 24;
  return level.ToJson();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (auto& l : lines) s += l + "\n";
  return s;
}

sim::SimResult Play(const std::filesystem::path& file) {
  sim::SimOptions o;
  o.levelFile = file.string();
  o.seed = 7;
  o.timeout = 120;
  return sim::RunLevel(o);
}

// Levels the checker rejects are not played: the simulator refuses them with
// the checker's own line (after the file's name, which each tool writes as
// it was handed the file).
TEST(LevelValidation, CheckerAndSimulatorRefuseTheSameBadLevels) {
  struct Case {
    const char* what;
    std::function<json()> level;
    std::string message;  // "<object>: <field>: <what>", as the checker writes it after the file
  };
  const Case cases[] = {
      {"boss without hit points",
       [] {
         MiniLevel l;
         l.boss = true;
         l.bossHp = 0;
         return l.ToJson();
       },
       "/Level/Template/Dynamic/BossGroup 1/Boss: BossCharacter.hp: must be 1 or more, got 0"},
      {"division by 0",
       [] {
         json l = TwoGates();
         auto& f = PieceOf(l, "Gate 1")["overrides"]["Left"]["components"][1]["fields"];
         f["op"] = "devide";
         f["value"] = 0;
         return l;
       },
       "/Level/Template/Dynamic/Gate 1/Left: GateOption.value: a division by 0 empties the crowd"},
      {"chain of gates in a circle",
       [] {
         json l = TwoGates();
         PieceOf(l, "Gate 1")["components"] = {
             {{"type", "Gate"}, {"fields", {{"nextGate", "../Gate 2"}}}}};
         PieceOf(l, "Gate 2")["components"] = {
             {{"type", "Gate"}, {"fields", {{"nextGate", "../Gate 1"}, {"isFirst", false}}}}};
         return l;
       },
       "/Level/Template/Dynamic/Gate 1: Gate.nextGate: the chain of gates runs in a circle"},
      {"mover that never moves",
       [] {
         json l = MiniLevel{}.ToJson();
         DynamicOf(l)["children"].push_back(
             {{"prefab", "Mover"},
              {"name", "Mover 1"},
              {"transform", {{"position", {0, 0, 20}}}},
              {"components", {{{"type", "MovingObject"}, {"fields", {{"speed", 0}}}}}}});
         return l;
       },
       "/Level/Template/Dynamic/Mover 1: MovingObject.speed: must be above 0, got 0"},
      {"no group ends the level",
       [] {
         json l = MiniLevel{}.ToJson();
         PieceOf(l, "Enemies 1")["components"][0]["fields"]["isEnd"] = false;
         return l;
       },
       "/Level/Template: EnemyPoint.isEnd: no group is marked as the level's last"},
      {"object out of the physics' reach",
       [] {
         json l = MiniLevel{}.ToJson();
         PieceOf(l, "Enemies 1")["children"][1]["transform"]["position"] = {0, 0, 3e38};
         return l;
       },
       "/Level/Template/Dynamic/Enemies 1/Enemy 2: transform.position: the object stands 3e+38 "
       "units from the origin"},
      {"world scale out of the physics' reach",
       [] {
         json l = MiniLevel{}.ToJson();
         PieceOf(l, "Enemies 1")["transform"]["scale"] = 1e30;
         return l;
       },
       "/Level/Template/Dynamic/Enemies 1: transform.scale: the object's world scale is 1e+30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const auto file = dir.Write(c.level());
    const sim::LevelCheckReport report = sim::LevelChecker::CheckPath(dir.path());
    const std::string line = "levels/Mode0/Level 1.json: " + c.message;
    bool checked = false;
    for (const std::string& e : report.errors) checked = checked || e.rfind(line, 0) == 0;
    EXPECT_TRUE(checked) << Joined(report.errors);

    const sim::SimResult played = Play(file);
    EXPECT_EQ(played.result, "error");
    EXPECT_NE(played.error.find(file.string() + ": " + c.message), std::string::npos)
        << played.error;
  }
}

// A warning leaves the level playable: the checker lists it apart from the
// errors and the simulator logs the same line and plays on.
TEST(LevelValidation, WarningsAreReportedAndTheRunGoesOn) {
  ScratchDir dir;
  json level = MiniLevel{}.ToJson();
  level["components"][0]["fields"]["finishStr"] = "";
  const auto file = dir.Write(level);
  const sim::LevelCheckReport report = sim::LevelChecker::CheckPath(dir.path());
  EXPECT_TRUE(report.ok()) << Joined(report.errors);
  ASSERT_EQ(report.warnings.size(), 1u) << Joined(report.warnings);
  const std::string message = "/Level: TangloLevelMap.finishStr: the win text must not be empty";
  EXPECT_EQ(report.warnings[0], "levels/Mode0/Level 1.json: " + message);

  Log::ClearMemory();
  const sim::SimResult played = Play(file);
  EXPECT_EQ(played.result, "won") << played.error;
  EXPECT_TRUE(Log::Contains(file.string() + ": " + message));
}

// A gate is named when its chain comes back on itself, also when it only
// leads into the circle; a chain that ends is not, however long.
TEST(LevelValidation, GateChainsThatRunInACircle) {
  World world;
  GameObject* root = world.CreateGameObject("Level");
  root->AddComponent<TangloLevelMap>()->finishStr = "Done";
  GameObject* templ = world.CreateGameObject("Template", root->transform());
  GameObject* dynamic = world.CreateGameObject("Dynamic", templ->transform());
  world.CreateGameObject("Static", templ->transform());
  std::vector<Gate*> gates;
  for (int i = 0; i < 2003; ++i)
    gates.push_back(world.CreateGameObject("Gate " + std::to_string(i), dynamic->transform())
                        ->AddComponent<Gate>());
  // 0 -> 1 -> 2 -> 1 is a circle; 3 -> 4 -> ... -> 2002 ends.
  gates[0]->nextGate.Reset(gates[1]);
  gates[1]->nextGate.Reset(gates[2]);
  gates[2]->nextGate.Reset(gates[1]);
  for (size_t i = 3; i + 1 < gates.size(); ++i) gates[i]->nextGate.Reset(gates[i + 1]);
  std::vector<std::string> circles;
  for (const LevelIssue& issue : LevelValidation::Check(*root))
    if (issue.field == "Gate.nextGate") circles.push_back(issue.object);
  EXPECT_EQ(circles, (std::vector<std::string>{"/Level/Template/Dynamic/Gate 0",
                                               "/Level/Template/Dynamic/Gate 1",
                                               "/Level/Template/Dynamic/Gate 2"}));
}

using LevelValidationInTheGame = test::LevelFlowFixture;

// The game's catalogue applies the same rules to the map it loads: a broken
// piece is refused with one line per problem.
TEST_F(LevelValidationInTheGame, ABrokenPieceIsRefused) {
  manager->levelSource = [](const std::string&) {
    return ParseJsonText(R"({"name": "Level",
      "components": [{"type": "TangloLevelMap", "fields": {"finishStr": "Done"}}],
      "children": [{"name": "Template", "active": false, "children": [
        {"name": "Dynamic", "children": [{"name": "Panel", "components": [
          {"type": "BoxCollider", "fields": {"isTrigger": true}},
          {"type": "GateOption", "fields": {"op": "devide", "value": 0}}]}]},
        {"name": "Static"}]}]})",
                         "my level.json");
  };
  EXPECT_FALSE(manager->SetUp(3, 0));
  EXPECT_NE(manager->lastError.find("my level.json: /Level/Template/Dynamic/Panel: "
                                    "GateOption.value: a division by 0 empties the crowd"),
            std::string::npos)
      << manager->lastError;
  EXPECT_EQ(manager->selectedLevelMap.get(), nullptr);
}

// A map without a whole part of a level (here: no crowd, no group, no
// staircase; the scene holds the crowd) loads with warnings, unless the one
// who plays it needs a level that can end.
TEST_F(LevelValidationInTheGame, AnIncompleteMapLoadsWithWarningsUnlessRefused) {
  Log::ClearMemory();
  ASSERT_TRUE(manager->SetUp(1, 0)) << manager->lastError;
  EXPECT_TRUE(Log::Contains("/Template: EnemyPoint.isEnd: no group is marked"));
  EXPECT_TRUE(Log::Contains("PlayerController: the level has no crowd"));

  manager->refuseIncompleteLevels = true;
  EXPECT_FALSE(manager->SetUp(2, 0));
  EXPECT_NE(manager->lastError.find("EnemyPoint.isEnd: no group is marked"), std::string::npos)
      << manager->lastError;
}

}  // namespace
}  // namespace tov
