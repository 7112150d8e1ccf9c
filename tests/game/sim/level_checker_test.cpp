/*
 * Runs the level checker over small level files written to a scratch folder and reads its report.
 * Most tests start from one valid level, damage the JSON in memory, write it out and look for
 * fragments in the error lines. The valid level is tested by itself first, because the broken
 * cases mean something only if the undamaged level gives no errors. The last tests leave the level
 * content alone and check file names, gaps in the numbering and JSON that does not parse.
 */
#include "game/sim/level_checker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "tests/game/sim/mini_level.h"

namespace tov::sim {
namespace {

using nlohmann::json;
using test::DynamicOf;
using test::MiniGate;
using test::MiniLevel;
using test::PieceOf;
using test::ScratchDir;

// The default mini level with one default gate added, so that the cases below find "Gate 1" beside
// the crowd and "Enemies 1" with its three enemies.
json Base() {
  MiniLevel level;
  level.gates.push_back(MiniGate{});
  return level.ToJson();
}

// All error lines as one text, used both as the failure message and for searching when it does not
// matter which line holds the fragment.
std::string Joined(const LevelCheckReport& r) {
  std::string s;
  for (auto& e : r.errors) s += e + "\n";
  return s;
}

TEST(LevelChecker, AMiniLevelPasses) {
  ScratchDir dir;
  dir.Write(Base());
  const LevelCheckReport r = LevelChecker::CheckPath(dir.path());
  // Without the count, a checker that found no file at all would pass this test too.
  EXPECT_EQ(r.files, 1);
  EXPECT_TRUE(r.ok()) << Joined(r);
}

// Each broken level gives at least one line that names the file, then the
// object and the field (or the rule) that is wrong.
TEST(LevelChecker, BrokenLevelsNameFileObjectAndField) {
  struct Case {
    const char* what;
    // Changes the level in place. The pieces it looks up must exist in Base(), since PieceOf
    // throws for an unknown name.
    std::function<void(json&)> breakIt;
    std::vector<std::string> expect;  // fragments of one error line
  };
  const Case cases[] = {
      {"misspelt field",
       [](json& l) {
         // Index 1 is the GateOption, as the mini level writes each panel's BoxCollider first. The
         // correct "value" stays in place, so the extra key is the only thing wrong.
         PieceOf(l, "Gate 1")["overrides"]["Left"]["components"][1]["fields"]["valu"] = 3;
       },
       {"/Level/Template/Dynamic/Gate 1/Left", "GateOption.valu", "unknown field"}},
      {"value of the wrong kind",
       [](json& l) {
         PieceOf(l, "Gate 1")["overrides"]["Left"]["components"][1]["fields"]["value"] = "ten";
       },
       {"/Gate 1/Left", "GateOption.value"}},
      {"template stored active",
       [](json& l) { l["children"][0]["active"] = true; },
       {"/Level/Template", "active", "inactive"}},
      {"no Dynamic part",
       [](json& l) { DynamicOf(l)["name"] = "Moving"; },
       {"/Level/Template/Moving", "\"Dynamic\""}},
      {"enemy without hit points",
       [](json& l) { PieceOf(l, "Enemies 1")["children"][0]["components"][0]["fields"]["hp"] = 0; },
       {"/Enemies 1/Enemy 1", "EnemyCharacter.hp"}},
      {"no last group",
       [](json& l) { PieceOf(l, "Enemies 1")["components"][0]["fields"]["isEnd"] = false; },
       {"EnemyPoint.isEnd", "cannot be won"}},
      {"division by zero",
       [](json& l) {
         // A reference, so that both writes reach the level and not a copy. The operation and the
         // 0 are each needed to make this a division by zero.
         auto& f = PieceOf(l, "Gate 1")["overrides"]["Right"]["components"][1]["fields"];
         f["op"] = "devide";
         f["value"] = 0;
       },
       {"/Gate 1/Right", "GateOption.value", "division by 0"}},
      {"group lists an enemy that is not there",
       [](json& l) {
         // The name is added to the list only. The group still has its three real enemies, which
         // keeps the error about the missing one.
         PieceOf(l, "Enemies 1")["components"][0]["fields"]["listEnemy"].push_back("Enemy 9");
       },
       {"/Enemies 1", "EnemyPoint.listEnemy", "Enemy 9"}},
      {"group without enemies",
       [](json& l) {
         // The list and the child objects go together, which leaves a last group with nothing in
         // it to defeat.
         auto& g = PieceOf(l, "Enemies 1");
         g["components"][0]["fields"]["listEnemy"] = json::array();
         g.erase("children");
       },
       {"/Enemies 1", "EnemyPoint.listEnemy", "never be cleared"}},
      {"callback to an operation nobody has",
       [](json& l) {
         // Adds a trigger beside the crowd. Its target "../Crowd" does exist, so the method name
         // is the only part that cannot be resolved.
         DynamicOf(l)["children"].push_back(
             {{"prefab", "ActionTrigger"},
              {"name", "Trap"},
              {"components", json::array({{{"type", "ActionTriggerObj"},
                                           {"fields",
                                            {{"action", json::array({{{"target", "../Crowd"},
                                                                      {"method", "Fly"}}})}}}}})}});
       },
       {"/Dynamic/Trap", "ActionTriggerObj.action[0]", "'Fly'"}},
      {"crowd without members",
       [](json& l) {
         PieceOf(l, "Crowd")["components"][0]["fields"]["listCharacters"] = json::array();
       },
       {"/Dynamic/Crowd", "PlayerController.listCharacters", "at least one member"}},
      {"no finish",
       [](json& l) { l["children"][0]["children"][1]["children"] = json::array(); },
       {"PlayerController.finishCollider"}},
      {"unknown component",
       [](json& l) {
         PieceOf(l, "Gate 1")["components"].push_back({{"type", "Gaet"}});
       },
       {"/Gate 1", "unknown component type \"Gaet\""}},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    // A fresh level and folder for each case, so damage from one row cannot satisfy or spoil the
    // next.
    json level = Base();
    c.breakIt(level);
    dir.Write(level);
    const LevelCheckReport r = LevelChecker::CheckPath(dir.path());
    bool found = false;
    for (const std::string& e : r.errors) {
      // rfind with position 0 matches only at the start of the line, so the file name has to come
      // first.
      if (e.rfind("levels/Mode0/Level 1.json: ", 0) != 0) continue;
      bool all = true;
      // All fragments must be in the same line. An object named in one error and a field named in
      // another do not count.
      for (const std::string& f : c.expect) all = all && e.find(f) != std::string::npos;
      found = found || all;
    }
    EXPECT_TRUE(found) << c.what << ":\n" << Joined(r);
  }
}

// Hit points are checked at their edges: the lowest playable value passes,
// the one below it is named.
TEST(LevelChecker, HitPointsFromTheFirstPlayableValue) {
  struct Case {
    bool boss;
    int hp;
    bool ok;
  };
  // For enemies and bosses alike, 0 must fail and 1 must pass. A limit moved by one in either
  // direction breaks one of the rows.
  const Case cases[] = {{false, 0, false}, {false, 1, true}, {true, 0, false}, {true, 1, true}};
  for (const Case& c : cases) {
    ScratchDir dir;
    MiniLevel level;
    // The flag decides which kind of last group is written, so it must agree with the hit points
    // set on the next line.
    level.boss = c.boss;
    (c.boss ? level.bossHp : level.enemyHp) = c.hp;
    dir.Write(level.ToJson());
    const LevelCheckReport r = LevelChecker::CheckPath(dir.path());
    const std::string field = c.boss ? "BossCharacter.hp" : "EnemyCharacter.hp";
    EXPECT_EQ(r.ok(), c.ok) << field << " " << c.hp << ":\n" << Joined(r);
    if (!c.ok) {
      EXPECT_NE(Joined(r).find(field), std::string::npos) << Joined(r);
    }
  }
}

// Levels 1 and 3 leave a gap at 2. The other entries are a folder outside the known families, a
// name with a small "l", and number 71 in a family that ends at 70.
TEST(LevelChecker, FileNamesAndGaps) {
  ScratchDir dir;
  dir.Write(Base(), "Mode0", 1);
  dir.Write(Base(), "Mode0", 3);
  std::filesystem::create_directories(dir.path() / "Mode7");
  std::filesystem::create_directories(dir.path() / "Mode1");
  std::ofstream(dir.path() / "Mode0" / "level 4.json") << "{}";
  std::ofstream(dir.path() / "Mode1" / "Level 71.json") << "{}";
  const LevelCheckReport r = LevelChecker::CheckPath(dir.path());
  const std::string all = Joined(r);
  EXPECT_NE(all.find("levels/Mode0/Level 2.json: missing"), std::string::npos) << all;
  EXPECT_NE(all.find("levels/Mode0/level 4.json: not a level of Mode0"), std::string::npos) << all;
  EXPECT_NE(all.find("levels/Mode1/Level 71.json: not a level of Mode1"), std::string::npos) << all;
  EXPECT_NE(all.find("Mode7: not a level family folder"), std::string::npos) << all;

  // Checks one family folder with the second argument true, which demands the whole family: 275 is
  // missing although nothing above level 3 exists. The lines still start with levels/Mode0 when
  // the family folder itself is passed.
  const LevelCheckReport complete = LevelChecker::CheckPath(dir.path() / "Mode0", true);
  EXPECT_NE(Joined(complete).find("levels/Mode0/Level 275.json: missing"), std::string::npos);
}

TEST(LevelChecker, SyntaxErrorsGiveLineAndColumn) {
  ScratchDir dir;
  const auto file = dir.path() / "Mode2" / "Level 5.json";
  std::filesystem::create_directories(file.parent_path());
  // The closing brace inside the open array is on the third line, which is the 3 expected after
  // the file name. The column that follows is left open.
  std::ofstream(file) << "{\n  \"name\": \"Level\",\n  \"children\": [ }\n";
  const LevelCheckReport r = LevelChecker::CheckPath(file);
  // Guards front() below, which needs at least one error.
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.errors.front().rfind("levels/Mode2/Level 5.json:3:", 0), 0u) << Joined(r);
}

}  // namespace
}  // namespace tov::sim
