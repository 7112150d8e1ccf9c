/*
 * Tests two components that depend on the screen or the frame time, each in a small World: one
 * fits a panel to the safe area, the other writes the frame rate into a Text on the same object.
 * Both do their work during World::Step, so the results are read after stepping.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/safe_area_handler.h"
#include "game/foundation/show_fps.h"

namespace tov {
namespace {

TEST(SafeAreaHandlerTest, BottomOnTheScreenEdgeAndHalfTheTopBandTakenOff) {
  World world;
  Log::ClearMemory();
  Screen::SetResolution(1080, 2400);
  Screen::SetSafeArea(Rect(0, 100, 1080, 2200));
  GameObject* go = world.CreateGameObject("Panel");
  RectTransform* rt = EnsureRectTransform(go);
  // All four offsets start non-zero, which shows that the x values 12 and -8 are kept while both y
  // values are replaced.
  rt->SetOffsetMin({12, 40});
  rt->SetOffsetMax({-8, -30});
  auto* handler = go->AddComponent<SafeAreaHandler>();
  world.Step(0.02f);
  EXPECT_EQ(handler->rect, Rect(0, 100, 1080, 2200));
  EXPECT_EQ(rt->offsetMin(), glm::vec2(12, 0));
  // The safe area starts at 100 and is 2200 high, so 100 remain above it on a screen of 2400, and
  // half of that is 50.
  EXPECT_EQ(rt->offsetMax(), glm::vec2(-8, -50)) << "-0.5 x (2400 - 2200 - 100)";
  EXPECT_EQ(handler->min, rt->offsetMin());
  EXPECT_EQ(handler->max, rt->offsetMax());
  EXPECT_TRUE(Log::Contains("SAFE AREA: (1080, 2200) "));
  // Fitted once: a later change of the safe area is not followed.
  Screen::SetSafeArea(Rect(0, 0, 1080, 2400));
  world.Step(0.02f);
  EXPECT_EQ(rt->offsetMax(), glm::vec2(-8, -50));
}

TEST(ShowFpsTest, ShowsOneOverTheSmoothedFrameTime) {
  World world;
  GameObject* go = world.CreateGameObject("Fps");
  auto* text = go->AddComponent<Text>();
  go->AddComponent<showFPS>();
  // Repeating the same frame time lets the smoothed value settle near 1/30 s.
  for (int i = 0; i < 30; ++i) world.Step(1.0f / 30.0f);
  std::ostringstream want;
  want << "FPS: " << 1.0f / world.smoothDeltaTime();
  EXPECT_EQ(text->text, want.str());
  EXPECT_NEAR(1.0f / world.smoothDeltaTime(), 30.0f, 0.5f);
}

}  // namespace
}  // namespace tov
