// Texts on the UI show the currencies' pictures for <sprite=n>, as the
// shop's prices and rewards write them ("300<sprite=0>").
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/platform/gl/gl_test_context.h"
#include "tests/platform/sdl/render_context_fixture.h"

namespace tov {
namespace {

using testing::SceneRenderFixture;

float CoinShare(const std::string& text) {
  World world;
  GameObject* canvas = world.CreateGameObject("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<CanvasScaler>();
  canvas->AddComponent<Canvas>();
  GameObject* label = world.CreateGameObject("Label", canvas->transform());
  auto* rect = label->AddComponent<RectTransform>();
  rect->sizeDelta = {1000.0f, 600.0f};
  Text* t = label->AddComponent<Text>();
  t->fontSize = 400.0f;
  t->color = {0.2f, 0.2f, 0.8f, 1.0f};
  t->SetText(text);
  world.StepFrames(1, 0.02f);
  const render::Image image = SceneRenderFixture::Get().Capture(world, 270, 480, 0);
  // The coin's gold face.
  return testing::ShareOfChroma(image, 0, 0, image.width, image.height, {1.0f, 0.8f, 0.25f}, 0.08f);
}

TEST(InlineSpriteText, TheSpriteTagDrawsTheCoinPicture) {
  TOV_REQUIRE_SCENE_GL();
  EXPECT_GT(CoinShare("<sprite=0>"), 0.01f);
  EXPECT_LT(CoinShare("0"), 0.001f) << "plain text draws no gold";
}

}  // namespace
}  // namespace tov
