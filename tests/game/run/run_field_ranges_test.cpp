// The run's fields refuse values the game cannot act on: an operation no
// gate knows, an operand or hit points outside the level format's ranges.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "game/run/game_info.h"

namespace tov {
namespace {

// Feeds one component with one field at a time through the scene loader. Valid values at the edges
// of a range must load; anything beyond must give no object and exactly one error that names the
// field.
TEST(RunFieldRanges, ValuesOutsideTheFormatAreRefusedByTheLoader) {
  struct Case {
    const char* component;
    const char* fields;
    const char* error;  // empty: loads
  };
  // Some numbers guard the conversion itself. 4294967301 is 2^32 + 5 and would turn into a valid 5
  // if cut to 32 bits; 9223372036854775808 is one more than a signed 64-bit integer holds. The
  // smallest 32-bit integer does fit, so it gets the message about the minimum instead.
  const Case cases[] = {
      {"GateOption", R"("op": "devide", "value": 1000)", ""},
      {"GateOption", R"("op": 3, "value": 0)", ""},
      {"GateOption", R"("op": -7)", "GateOption.op: unknown value -7; known: add (0)"},
      {"GateOption", R"("op": 99)", "GateOption.op: unknown value 99"},
      {"GateOption", R"("value": 4294967301)", "GateOption.value: the number 4294967301 is out"},
      {"GateOption", R"("value": 9223372036854775808)", "GateOption.value: the number"},
      {"GateOption", R"("value": 1001)", "GateOption.value: must be from 0 to 1000, got 1001"},
      {"GateOption", R"("value": -1)", "GateOption.value: must be from 0 to 1000, got -1"},
      {"BossCharacter", R"("hp": 2147483647)", ""},
      {"BossCharacter", R"("hp": 2147483648)", "BossCharacter.hp: the number 2147483648 is out"},
      {"BossCharacter", R"("hp": 1)", ""},
      {"BossCharacter", R"("hp": 0)", "BossCharacter.hp: must be 1 or more, got 0"},
      {"EnemyCharacter", R"("hp": 0)", "EnemyCharacter.hp: must be 1 or more, got 0"},
      {"EnemyCharacter", R"("hp": -2147483648)", "EnemyCharacter.hp: must be 1 or more"},
      {"MovingObject", R"("currentWayPoint": 2)", "MovingObject.currentWayPoint: must be from 0"},
      {"TangloLevelMap", R"("hintType": 7)", "TangloLevelMap.hintType: unknown value 7"},
      {"TangloLevelMap", R"("hintType": "Video")", "TangloLevelMap.hintType: unknown enumerator"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.component) + " " + c.fields);
    World world;
    SceneLoadOptions options;
    options.inactive = true;  // nothing wakes: only the reading is tested
    options.logErrors = false;
    // Wraps the fields in a single object named R, which is why the expected errors begin with the
    // path /R.
    std::string text = std::string(R"({"name":"R","components":[{"type":")") + c.component +
                       R"(","fields":{)" + c.fields + "}}]}";
    auto r = SceneLoader::LoadTreeText(text, "level.json", world, nullptr, options);
    if (*c.error == 0) {
      EXPECT_NE(r.root, nullptr) << ::testing::PrintToString(r.errors);
      continue;
    }
    EXPECT_EQ(r.root, nullptr);
    ASSERT_EQ(r.errors.size(), 1u) << ::testing::PrintToString(r.errors);
    // Finding the text at position 0 means the message starts with it; the wording after that is
    // left open.
    EXPECT_EQ(r.errors[0].rfind(std::string("level.json: /R: ") + c.error, 0), 0u) << r.errors[0];
  }
}

// Found by the tuning fuzzer: 1e300 became an infinite speed, written back
// out as null.
TEST(RunFieldRanges, TuningNumbersBeyondFloatAreRefused) {
  // Both numbers are valid as double but exceed the largest float, about 3.4e38, one on each side
  // of zero.
  for (const char* text : {R"({"runSpeed": 1e300})", R"({"maxRangeX": -1e39})"}) {
    GameInfo info;
    const float before = info.runSpeed;
    std::string err = info.ReadJson(nlohmann::json::parse(text));
    EXPECT_NE(err.find("is out of range"), std::string::npos) << text << ": " << err;
    EXPECT_EQ(info.runSpeed, before) << "a refused record leaves the values as they were";
  }
}

}  // namespace
}  // namespace tov
