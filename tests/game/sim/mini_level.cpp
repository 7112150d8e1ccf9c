/*
 * Builds a small playable level as JSON and writes it to a folder that is removed afterwards.
 * ToJson lays out the crowd, gates, walls, last group and finish from the struct's numbers,
 * relying on prefabs for everything it does not override. DynamicOf and PieceOf then reach into
 * that result so a test can change it before ScratchDir::Write saves it. They depend on the
 * nesting ToJson produces, so the two must change together.
 */
#include "tests/game/sim/mini_level.h"

#include <atomic>
#include <fstream>
#include <random>
#include <stdexcept>

namespace tov::test {
namespace {

using json = nlohmann::json;

json Fields(const std::string& type, json fields) {
  return {{"type", type}, {"fields", std::move(fields)}};
}

json Pos(float x, float y, float z) {
  return {{"position", {x, y, z}}};
}

json Panel(const std::string& op, int value, float left, float right) {
  return {{"transform", Pos((left + right) / 2, 0, 0)},
          {"components", json::array({Fields("BoxCollider", {{"size", {right - left, 3.0, 0.3}}}),
                                      Fields("GateOption", {{"op", op}, {"value", value}})})}};
}

}  // namespace

json MiniLevel::ToJson() const {
  json dynamic = {{"name", "Dynamic"}, {"children", json::array()}};
  json crowd = {{"prefab", "Crowd"}, {"name", "Crowd"}};
  json list = json::array();
  json extra = json::array();
  for (int i = 0; i < members; ++i) {
    const std::string name = "Member " + std::to_string(i);
    list.push_back("Container/" + name);
    // Members stand 0.25 apart, centred on x = 0: four of them get -0.375, -0.125, 0.125 and
    // 0.375.
    const float x = 0.25f * static_cast<float>(i) - 0.125f * static_cast<float>(members - 1);
    // The first member is written as an override of one inside the Crowd prefab; the others are
    // added as new children. All of them are listed by path under Container.
    if (i == 0)
      crowd["overrides"]["Container/" + name]["transform"] = Pos(x, 0, 0);
    else
      extra.push_back({{"prefab", "CrowdMember"}, {"name", name}, {"transform", Pos(x, 0, 0)}});
  }
  if (!extra.empty()) crowd["overrides"]["Container"]["children"] = extra;
  crowd["components"] = json::array(
      {Fields("PlayerController",
              {{"listCharacters", list}, {"finishCollider", "/Level/Template/Static/Finish"}})});
  dynamic["children"].push_back(crowd);

  for (size_t i = 0; i < gates.size(); ++i) {
    const MiniGate& g = gates[i];
    json gate = {{"prefab", "GatePair"},
                 {"name", "Gate " + std::to_string(i + 1)},
                 {"transform", Pos(0, 0, g.z)}};
    // Each panel stops 0.2 short of the divider, which leaves a gap of 0.4 between them.
    gate["overrides"]["Left"] = Panel(g.leftOp, g.leftValue, -4.4f, g.divider - 0.2f);
    gate["overrides"]["Right"] = Panel(g.rightOp, g.rightValue, g.divider + 0.2f, 4.4f);
    dynamic["children"].push_back(gate);
  }
  for (size_t i = 0; i < walls.size(); ++i) {
    const Wall& w = walls[i];
    // The width becomes a scale relative to 3 units, so a wall of width 6 is stretched to twice
    // its size.
    dynamic["children"].push_back(
        {{"prefab", "SpikeWall"},
         {"name", "SpikeWall " + std::to_string(i + 1)},
         {"transform", {{"position", {w.x, 0, w.z}}, {"scale", {w.width / 3.0f, 1, 1}}}}});
  }
  // Either a boss or a group of enemies closes the level, never both. Whichever is written carries
  // isEnd, without which the checker says the level cannot be won.
  if (boss) {
    json group = {
        {"prefab", "BossGroup"}, {"name", "BossGroup 1"}, {"transform", Pos(0, 0, groupZ)}};
    group["components"] = json::array({Fields("EnemyPoint", {{"isEnd", true}})});
    group["overrides"]["Boss"]["components"] =
        json::array({Fields("BossCharacter", {{"hp", bossHp}})});
    dynamic["children"].push_back(group);
  } else {
    json group = {
        {"prefab", "EnemyGroup"}, {"name", "Enemies 1"}, {"transform", Pos(0, 0, groupZ)}};
    json names = json::array();
    for (int i = 0; i < enemies; ++i) {
      const std::string name = "Enemy " + std::to_string(i + 1);
      names.push_back(name);
      // Rows of four, 0.7 apart from x = -1.05 to 1.05. The integer division i / 4 moves each
      // further row back by 0.8, so the fifth enemy stands at x = -1.05, z = 5.8.
      group["children"].push_back(
          {{"prefab", "Enemy"},
           {"name", name},
           {"transform", Pos(0.7f * static_cast<float>(i % 4) - 1.05f, 0, 5.0f + 0.8f * (i / 4))},
           {"components", json::array({Fields("EnemyCharacter", {{"hp", enemyHp}})})}});
    }
    group["components"] =
        json::array({Fields("EnemyPoint", {{"listEnemy", names}, {"isEnd", true}})});
    dynamic["children"].push_back(group);
  }

  // The finish lies 14 beyond the last group, at z = 54 for the default groupZ of 40, so moving
  // the group moves it too.
  json statics = {{"name", "Static"},
                  {"children", json::array({{{"prefab", "FinishArea"},
                                             {"name", "Finish"},
                                             {"transform", Pos(0, 0, groupZ + 14)}}})}};
  // The template is stored inactive, as the checker requires. Dynamic comes before Static, and
  // DynamicOf and the tests rely on that order.
  return {
      {"name", "Level"},
      {"components",
       json::array({Fields("TangloLevelMap", {{"hintType", "NoHint"}, {"finishStr", "Test"}})})},
      {"children",
       json::array({{{"name", "Template"}, {"active", false}, {"children", {dynamic, statics}}}})}};
}

json& DynamicOf(json& level) {
  return level["children"][0]["children"][0];
}

json& PieceOf(json& level, const std::string& name) {
  for (auto& o : DynamicOf(level)["children"])
    if (o["name"] == name) return o;
  // Throwing makes a misspelt name fail at once, where indexing a missing key would quietly add an
  // empty piece.
  throw std::runtime_error("no piece " + name);
}

ScratchDir::ScratchDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  // The random number keeps test processes running at the same time apart, and the atomic counter
  // does the same for folders within one process.
  path_ = std::filesystem::temp_directory_path() /
          ("tovarin-sim-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // The overload with an error code reports failure without throwing a filesystem error, which
  // must not escape a destructor.
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path ScratchDir::Write(const nlohmann::json& level, const std::string& family,
                                        int n) const {
  const std::filesystem::path file = path_ / family / ("Level " + std::to_string(n) + ".json");
  std::filesystem::create_directories(file.parent_path());
  // The stream is a temporary, closed at the end of this statement, so the text is written out
  // before the caller gets the path.
  std::ofstream(file) << level.dump(1);
  return file;
}

}  // namespace tov::test
