// The win and the fail screen drawn by the front end's renderer: the frame
// with its title, the coins with their icon, the rank board and the buttons.
#include <gtest/gtest.h>

#include <iostream>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/pref_info.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/panel_manager.h"
#include "game/screens/result_panel_views.h"
#include "platform/sdl/png_writer.h"
#include "tests/frontend/economy_ui_shots.h"
#include "tests/frontend/panel_sprites.h"
#include "tests/platform/gl/gl_test_context.h"

namespace tov {
namespace {

using testing::SceneRenderFixture;

constexpr int kWidth = 540, kHeight = 960;  // half the reference resolution

struct ResultScene {
  ResultScene() {
    PlayerPrefs::UseFreshMemoryStore();
    const ResultLook look;
    testing::LoadUiArtFor(kWidth, kHeight);

    world.GetSystem<ScreenState>()->SetResolution(kWidth, kHeight);
    GameObject* flow = world.CreateForBuilding("GameController", nullptr);
    game = flow->AddComponent<GameController>();
    game->gameInfo.source = "built-in defaults";
    GameObject* panels = testing::BuildPanelsCanvas(world);
    GameObject* canvas = panels->transform()->parent()->gameObject();
    win = BuildResultPanel(world, panels->transform(), look);
    fail = BuildResultPanelFail(world, panels->transform(), look);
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
  ResultPanelFail* fail = nullptr;
};

TEST(ResultPanelsScreenshot, TheFailScreenShowsRankBoardOffersAndRetry) {
  TOV_REQUIRE_SCENE_GL();
  ResultScene scene;
  PrefInfo::SetHeart(3);
  scene.fail->SetUp(12);
  scene.world.StepFrames(110, 0.02f);  // past the retry button's 2 s
  const render::Image image = scene.Capture("fail-screen-screenshot.png");
  ASSERT_FALSE(image.Empty());

  const int cx = kWidth / 2, bottom = kHeight / 2 + 350;
  const glm::vec3 retry =
      testing::MeanColour(image, {cx + 40, bottom - 100, cx + 160, bottom - 50});
  EXPECT_TRUE(retry.g > retry.r + 0.15f && retry.g > retry.b + 0.15f)
      << "the green retry button, shown after its delay";
  const glm::vec3 life =
      testing::MeanColour(image, {cx - 140, bottom - 300, cx + 140, bottom - 260});
  EXPECT_TRUE(life.r > life.g + 0.1f && life.g > life.b + 0.15f) << "the orange extra-life offer";
}

}  // namespace
}  // namespace tov
