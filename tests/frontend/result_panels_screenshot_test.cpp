// The win screen drawn by the front end's renderer: the frame
// with its title, the coins with their icon, the rank board and the buttons.
#include <gtest/gtest.h>

#include <iostream>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/panel_manager.h"
#include "game/screens/result_panel_views.h"
#include "platform/sdl/png_writer.h"
#include "tests/frontend/panel_sprites.h"
#include "tests/platform/gl/gl_test_context.h"

namespace tov {
namespace {

using testing::SceneRenderFixture;
using testing::ShareOfChroma;

constexpr int kWidth = 540, kHeight = 960;  // half the reference resolution

// Paints a coin as a disc with a darker rim. Here r is the distance from the centre in radii, so 0
// is the middle and 1 the edge. For a size of 128, (1 − r) × 64 is the distance to the edge in
// pixels; clamped to 0..1, it fades only the outermost pixel and leaves the corners clear. The rim
// starts at 0.78 × 64, about 50 pixels out.
render::Image Coin(float size) {
  return testing::PaintImage({size, size}, [size](glm::vec2 p) {
    const float r = glm::length(p - glm::vec2(size / 2)) / (size / 2);
    const float alpha = glm::clamp((1.0f - r) * size / 2, 0.0f, 1.0f);
    const glm::vec3 rim(0.8f, 0.5f, 0.05f), face(1.0f, 0.8f, 0.15f);
    return glm::vec4(r > 0.78f ? rim : face, alpha);
  });
}

// Sets up the win screen with painted shapes in place of the UI art, so the colours to look for
// are known. The sprites are registered under the look's names before the panel is built with that
// same look.
struct ResultScene {
  ResultScene() {
    PlayerPrefs::UseFreshMemoryStore();
    const ResultLook look;
    testing::UseSprite(look.frameSprite, testing::RoundedBox(ResultLayout::kFrameSize, 56.0f));
    testing::UseSprite(look.buttonSprite, testing::RoundedBox(ResultLayout::kWideButton, 44.0f));
    testing::UseSprite(look.coinSprite, Coin(128.0f));

    world.GetSystem<ScreenState>()->SetResolution(kWidth, kHeight);
    GameObject* flow = world.CreateForBuilding("GameController", nullptr);
    game = flow->AddComponent<GameController>();
    game->gameInfo.source = "built-in defaults";
    GameObject* panels = testing::BuildPanelsCanvas(world);
    GameObject* canvas = panels->transform()->parent()->gameObject();
    win = BuildResultPanel(world, panels->transform(), look);
    panels->AddComponent<PanelManager>();
    world.FinishBuilding(flow);
    world.FinishBuilding(canvas);
    game->currentLevel = 12;
  }

  render::Image Capture(const char* file) {
    render::Image image = SceneRenderFixture::Get().Capture(world, kWidth, kHeight);
    EXPECT_FALSE(image.Empty()) << SceneRenderFixture::Get().Error();
    const std::string path = (testing::OutputDir() / file).string();
    std::string error;
    EXPECT_TRUE(sdl::WritePng(path, image, error)) << error;
    std::cout << "screenshot: " << path << "\n";
    return image;
  }

  World world;
  GameController* game = nullptr;
  ResultPanel* win = nullptr;
};

TEST(ResultPanelsScreenshot, TheWinScreenShowsCoinsRankBoardAndItsOffers) {
  TOV_REQUIRE_SCENE_GL();
  ResultScene scene;
  const ResultLook look;
  scene.win->SetUp(12, 40, 30);
  scene.world.StepFrames(60, 0.02f);  // the rank board's climb is over
  const render::Image image = scene.Capture("win-screen-screenshot.png");
  ASSERT_FALSE(image.Empty());

  // Half-size screen: the 920 × 1400 frame is 460 × 700 pixels in the middle.
  const int cx = kWidth / 2, top = kHeight / 2 - 350, bottom = kHeight / 2 + 350;
  // The frame's top is at y = 480 − 350 = 130, so this box spans x 120 to 420 and y 150 to 210.
  // Letters cover little of it, hence the low share of 0.05.
  EXPECT_GT(ShareOfChroma(image, cx - 150, top + 20, cx + 150, top + 80,
                          glm::vec3(look.titleColour), 0.08f),
            0.05f)
      << "the orange title at the top";
  // The colour is the face that Coin paints; its rim is a different one and does not need to
  // match.
  EXPECT_GT(ShareOfChroma(image, cx - 90, top + 95, cx - 50, top + 155,
                          glm::vec3(1.0f, 0.8f, 0.15f), 0.06f),
            0.3f)
      << "the coin icon beside the amount";
  // Measured up from the frame's bottom at y = 830, this is y 560 to 630. The label takes part of
  // the button, so 0.3 is enough.
  EXPECT_GT(ShareOfChroma(image, cx - 140, bottom - 270, cx + 140, bottom - 200,
                          glm::vec3(look.adOfferColour), 0.06f),
            0.3f)
      << "the orange doubling offer";
  // x 360 to 460 and y 740 to 790, inside the frame's right edge at 270 + 230 = 500.
  EXPECT_GT(ShareOfChroma(image, cx + 90, bottom - 90, cx + 190, bottom - 40,
                          glm::vec3(look.confirmColour), 0.06f),
            0.5f)
      << "the green next button, bottom right";
}

}  // namespace
}  // namespace tov
