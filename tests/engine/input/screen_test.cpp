/*
 * Checks that the static Screen functions act on the current World's screen state, and that they
 * clip or refuse values that do not fit.
 */
#include "engine/input/screen.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tov {
namespace {

TEST(ScreenTest, DefaultsToAPortraitPhone) {
  World world;
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 1920));
}

TEST(ScreenTest, ResolutionResetsTheSafeAreaWhichIsClippedToTheScreen) {
  World world;
  Screen::SetResolution(1080, 2400);
  Screen::SetSafeArea({0, 80, 1080, 2240});
  EXPECT_EQ(Screen::safeArea(), Rect(0, 80, 1080, 2240));
  // The rectangle is x, y, width, height. The left edge moves from -10 to 0, the right edge from
  // 1990 to 1080, and 2400 - 100 leaves a height of 2300.
  Screen::SetSafeArea({-10, 100, 2000, 5000});
  EXPECT_EQ(Screen::safeArea(), Rect(0, 100, 1080, 2300));
  Screen::SetResolution(540, 960);
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 540, 960));
  EXPECT_FLOAT_EQ(Screen::aspect(), 0.5625f);
}

TEST(ScreenTest, ImpossibleValuesAreRefusedWithAMessage) {
  World world;
  Log::ClearMemory();
  const uint64_t v = Screen::state()->version();
  Screen::SetResolution(0, 100);
  Screen::SetDpi(-1.0f);
  Screen::SetSafeArea({2000, 0, 10, 10});
  EXPECT_EQ(Screen::width(), 1080);
  // A refused value must not count as a change.
  EXPECT_EQ(Screen::state()->version(), v);
  EXPECT_TRUE(Log::Contains("refused resolution 0x100"));
  EXPECT_TRUE(Log::Contains("refused dpi"));
  EXPECT_TRUE(Log::Contains("refused safe area"));
}

TEST(ScreenTest, EachWorldHasItsOwnScreen) {
  World a;
  Screen::SetResolution(300, 400);
  {
    World b;
    // The newest World is current while it lives; a becomes current again when b is destroyed.
    EXPECT_EQ(Screen::width(), 1080);
  }
  EXPECT_EQ(Screen::width(), 300);
}

}  // namespace
}  // namespace tov
