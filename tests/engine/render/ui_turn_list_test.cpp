// A UI element under a turned parent (a spinning wheel) reaches the draw
// list as its own rectangle with the turn, not as the box around it.
#include <gtest/gtest.h>

#include <numbers>

#include "engine/render/scene_renderer.h"
#include "tests/engine/ui/ui_test_support.h"

namespace tov {
namespace {
using namespace uitest;

TEST(UiTurnList, ATurnedImageKeepsItsOwnRectangleAndCarriesTheTurn) {
  World world;
  Canvas* canvas = MakeCanvas(world);
  Image* wheel = MakeBox(canvas->transform(), "wheel", {400, 400});
  MakeBox(wheel->transform(), "spoke", {300, 40});
  for (float degrees : {0.0f, 30.0f, 90.0f, -135.0f}) {
    SCOPED_TRACE(degrees);
    wheel->transform()->SetLocalRotation(
        glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
    world.StepFrames(1, 0.02f);
    SceneRenderer renderer;
    std::vector<render::RenderFrame> frames;
    renderer.Build(world, 1080, 1920, frames);
    ASSERT_FALSE(frames.empty());
    const render::UiList& ui = frames.back().ui;
    ASSERT_EQ(ui.items.size(), 2u);
    const render::UiItem& item = ui.items[1];
    EXPECT_NEAR(item.rect.width, 300.0f, 0.01f);
    EXPECT_NEAR(item.rect.height, 40.0f, 0.01f);
    EXPECT_NEAR(item.rect.x + item.rect.width / 2, ui.items[0].rect.x + 200.0f, 0.01f);
    EXPECT_NEAR(
        std::remainder(item.rotation - glm::radians(degrees), 2 * std::numbers::pi_v<float>), 0.0f,
        1e-4f);
  }
}

}  // namespace
}  // namespace tov
