#include "game/economy/economy_ui_fit.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace tov {
namespace {

TEST(UiFitInside, ShrinksEvenlyToTheTighterSideAndNeverGrows) {
  struct Case {
    glm::vec2 content, room, margin;
    float scale;
  };
  const Case cases[] = {
      {{920, 1400}, {1080, 1920}, {24, 90}, 1.0f},        // the reference phone: as built
      {{920, 1400}, {1080, 2400}, {24, 90}, 1.0f},        // taller: not blown up
      {{920, 1400}, {1080, 1440}, {24, 90}, 0.9f},        // 3:4: the height decides
      {{920, 1400}, {800, 1920}, {20, 0}, 760.0f / 920},  // narrow: the width decides
      {{0, 0}, {1080, 1920}, {0, 0}, 1.0f},               // nothing to fit
      {{920, 1400}, {40, 40}, {30, 30}, 1.0f},            // no room left: left alone
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(UiFitInside::ScaleFor(c.content, c.room, c.margin), c.scale)
        << c.room.x << "x" << c.room.y;

  World world;
  auto* parent = world.CreateGameObject("Screen")->AddComponent<RectTransform>();
  parent->sizeDelta = {1080, 1440};
  GameObject* panel = world.CreateGameObject("Panel", parent->transform());
  panel->AddComponent<RectTransform>()->sizeDelta = {920, 1400};
  panel->AddComponent<UiFitInside>()->margin = {24, 90};
  world.Step(0.02f);
  EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 0.9f);
  parent->sizeDelta = {1080, 1920};  // the screen turns taller
  world.Step(0.02f);
  EXPECT_FLOAT_EQ(panel->transform()->localScale().y, 1.0f);
}

}  // namespace
}  // namespace tov
