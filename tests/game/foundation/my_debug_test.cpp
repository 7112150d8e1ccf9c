#include "game/foundation/my_debug.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/foundation/game_logic.h"
#include "game/foundation/safe_area_handler.h"

namespace tov {
namespace {

class MyDebugTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::ClearMemory(); }
  void TearDown() override { MyDebug::allowDebug = true; }
};

TEST_F(MyDebugTest, EveryCallPassesTheMessageUnchangedWithItsSeverityAndContext) {
  World world;
  GameObject* go = world.CreateGameObject("Context");
  MyDebug::Log("info line", go);
  MyDebug::LogWarning("warning line");
  MyDebug::LogError("error line");
  MyDebug::LogFormat("{0} of {1}", 3, "five");
  const auto lines = Log::Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].severity, LogSeverity::Info);
  EXPECT_EQ(lines[0].text, "info line");
  EXPECT_EQ(lines[0].context, "Context");
  EXPECT_EQ(lines[1].severity, LogSeverity::Warning);
  EXPECT_EQ(lines[2].severity, LogSeverity::Error);
  EXPECT_EQ(lines[3].text, "3 of five");
}

TEST_F(MyDebugTest, SwitchedOffNothingIsWrittenButEngineLogLinesStay) {
  World world;
  MyDebug::allowDebug = false;
  MyDebug::Log("a");
  MyDebug::LogWarning("b");
  MyDebug::LogError("c");
  MyDebug::LogFormat("{0}", 1);
  EXPECT_TRUE(Log::Lines().empty());
  GameLogic::Instance();
  world.CreateGameObject("Safe")->AddComponent<SafeAreaHandler>();
  world.Step(0.02f);
  EXPECT_TRUE(Log::Contains("gamelogic"));
  EXPECT_TRUE(Log::Contains("SAFE AREA: "));
}

}  // namespace
}  // namespace tov
