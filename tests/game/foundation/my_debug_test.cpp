/*
 * Tests a logging front that passes messages to the engine log only while the static switch
 * allowDebug is on. The tests write through MyDebug and read the lines back from the log's memory,
 * which is cleared before each test. While the switch is off, messages are neither written nor put
 * together. The switch is shared by all tests, so TearDown turns it on again.
 */
#include "game/foundation/my_debug.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/foundation/game_logic.h"
#include "game/foundation/safe_area_handler.h"

namespace tov {
namespace {

// Counts how often it is written into a message.
struct Formatted {
  // Points to a counter outside, because the object is written through a const reference and
  // copies of it must count into the same place.
  int* count;
};
std::ostream& operator<<(std::ostream& os, const Formatted& f) {
  ++*f.count;
  return os << "formatted";
}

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
  // These two write to the engine log without going through the switch, so their lines must appear
  // although allowDebug is still false.
  GameLogic::Instance();
  world.CreateGameObject("Safe")->AddComponent<SafeAreaHandler>();
  world.Step(0.02f);
  EXPECT_TRUE(Log::Contains("gamelogic"));
  EXPECT_TRUE(Log::Contains("SAFE AREA: "));
}

// A message that has to be put together is built only while the switch is on.
TEST_F(MyDebugTest, MessagesAreBuiltOnlyWhileSwitchedOn) {
  World world;
  GameObject* go = world.CreateGameObject("Gate");
  int built = 0, formatted = 0;
  // Returns a callable, not a string, so built rises only when the logger really asks for the
  // text. The inner lambda copies the text pointer because the outer parameter is gone by then.
  auto message = [&built](const char* text) {
    return [&built, text] {
      ++built;
      return std::string(text);
    };
  };
  // The off pass has to come first: the counters are not reset between passes, so after an on pass
  // they would stay at 3 and 1 and the zeros expected for off would fail.
  for (const bool on : {false, true}) {
    MyDebug::allowDebug = on;
    Log::ClearMemory();
    MyDebug::Log(message("info"), go);
    MyDebug::LogWarning(message("warning"));
    MyDebug::LogError(message("error"));
    MyDebug::LogFormat("{0} {1}", Formatted{&formatted}, 2);
    // The three callables count here; LogFormat takes no callable and is counted by formatted
    // instead.
    const int expected = on ? 3 : 0;
    EXPECT_EQ(built, expected) << "on: " << on;
    EXPECT_EQ(formatted, on ? 1 : 0) << "on: " << on;
    const auto lines = Log::Lines();
    ASSERT_EQ(lines.size(), on ? 4u : 0u);
    if (on) {
      EXPECT_EQ(lines[0].text, "info");
      EXPECT_EQ(lines[0].context, "Gate");
      EXPECT_EQ(lines[1].severity, LogSeverity::Warning);
      EXPECT_EQ(lines[2].severity, LogSeverity::Error);
      EXPECT_EQ(lines[3].text, "formatted 2");
    }
  }
}

}  // namespace
}  // namespace tov
