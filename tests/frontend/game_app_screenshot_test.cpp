// The assembled game drawn by the front end's renderer at two phone shapes:
// the loader, the home screen over the first level, the HUD in the run, the
// win screen and the fail screen.
#include <gtest/gtest.h>
#include <source_dir.h>

#include <iostream>

#include "engine/core/world.h"
#include "frontend/crowd_pilot.h"
#include "frontend/game_app.h"
#include "frontend/run_looks.h"
#include "game/economy/pref_info.h"
#include "game/levelflow/controller.h"
#include "game/levelflow/game_controller.h"
#include "game/levelflow/game_loader.h"
#include "game/scenes/loader_scene.h"
#include "game/scenes/loading_bar.h"
#include "game/screens/ad_card_panel.h"
#include "game/screens/ad_panel.h"
#include "game/screens/result_panel.h"
#include "game/screens/result_panel_fail.h"
#include "game/services/master_control.h"
#include "platform/sdl/png_writer.h"
#include "tests/platform/gl/gl_test_context.h"
#include "tests/platform/sdl/render_context_fixture.h"

namespace tov {
namespace {

using frontend::CrowdPilot;
using frontend::GameApp;
using testing::SceneRenderFixture;

constexpr const char* kLoseLevel =
    TOVARIN_SOURCE_DIR "/tests/frontend/data/steer_or_lose_level.json";

SceneRenderFixture& GameFixture() {
  static SceneRenderFixture& fixture = []() -> SceneRenderFixture& {
    SceneRenderFixture& f = SceneRenderFixture::Get();
    if (f.Ok()) AddRunLooks(f.Context().Scene());
    return f;
  }();
  return fixture;
}

struct Shot {
  GameApp app;
  int width, height;

  Shot(int w, int h, const std::string& levelFile = {}) : width(w), height(h) {
    frontend::GameAppOptions options;
    options.storePath = ":memory:";
    options.width = w;
    options.height = h;
    options.levelFile = levelFile;
    std::string error;
    EXPECT_TRUE(app.Open(std::move(options), error)) << error;
    GameFixture().Context().LoadUiArt(w, h);
  }
  render::Image Capture(const std::string& what) {
    render::Image image = GameFixture().Capture(app.world(), width, height);
    EXPECT_FALSE(image.Empty()) << GameFixture().Error();
    const std::string path = (testing::OutputDir() / ("game-" + what + "-" + std::to_string(width) +
                                                      "x" + std::to_string(height) + ".png"))
                                 .string();
    std::string error;
    EXPECT_TRUE(sdl::WritePng(path, image, error)) << error;
    std::cout << "screenshot: " << path << "\n";
    return image;
  }
  bool PlayUntil(CrowdPilot& pilot, const std::function<bool()>& pred, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / GameApp::kStep) && !pred(); ++i) {
      pilot.Frame();
      app.Step();
    }
    return pred();
  }
};

bool Open(const Component* c) {
  return c && c->gameObject()->activeInHierarchy();
}

class GameAppScreenshot : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(GameAppScreenshot, LoaderHomeRunAndWin) {
  TOV_REQUIRE_SCENE_GL();
  Shot s(GetParam().x, GetParam().y);
  ASSERT_TRUE(s.app.StepUntil([&] { return s.app.loader() != nullptr; }, 1.0f));
  s.app.StepSeconds(1.2f);  // the bar part-way
  const render::Image loader = s.Capture("loader");
  // The bar sits 520 units below the middle; its left part is filled green
  // by now, its right part not yet.
  const int barY = s.height / 2 + static_cast<int>(-LoaderLayout::kBarY);
  EXPECT_GT(testing::ShareOfChroma(loader, s.width / 2 - 330, barY - 10, s.width / 2 - 230,
                                   barY + 10, glm::vec3(LoadingLook::kFill)),
            0.9f);
  EXPECT_LT(testing::ShareOfChroma(loader, s.width / 2 + 250, barY - 10, s.width / 2 + 330,
                                   barY + 10, glm::vec3(LoadingLook::kFill)),
            0.1f);
  ASSERT_TRUE(s.app.WaitUntilHome()) << s.app.error();
  s.app.StepSeconds(0.5f);
  s.Capture("home");
  s.app.Tap({s.width / 2.0f, s.height / 2.0f});
  ASSERT_TRUE(s.app.game()->isStart);
  CrowdPilot greedy(s.app.world(), "greedy");
  s.PlayUntil(
      greedy, [] { return false; }, 2.0f);
  s.Capture("run");
  ASSERT_TRUE(s.PlayUntil(
      greedy, [] { return Open(ResultPanel::Instance.get()); }, 90.0f));
  s.app.StepSeconds(1.5f);
  s.Capture("win");

  // Doubling the coins plays the test network's rewarded card over everything;
  // the reward comes when its countdown ends, and the player closes it.
  const int paid = PrefInfo::GetCoin();
  ASSERT_TRUE(s.app.TapButton("DoubleButton"));
  s.app.StepSeconds(1.0f);
  ASSERT_TRUE(Open(AdCardPanel::Instance.get())) << "the rewarded card";
  ASSERT_TRUE(AdPanel::Instance);
  EXPECT_FALSE(Open(AdPanel::Instance.get())) << "the card covers the banner";
  s.Capture("advert");
  EXPECT_EQ(PrefInfo::GetCoin(), paid) << "no reward before the countdown ends";
  ASSERT_TRUE(s.app.StepUntil([&] { return PrefInfo::GetCoin() != paid; }, 6.0f));
  EXPECT_EQ(PrefInfo::GetCoin(), paid + s.app.game()->currentEarnedCoin) << "paid once more";
  ASSERT_TRUE(s.app.TapButton("Canvas/Panels/AdCardPanel/CloseButton"));
  s.app.StepSeconds(0.5f);
  EXPECT_FALSE(Open(AdCardPanel::Instance.get()));
  EXPECT_TRUE(Open(AdPanel::Instance.get())) << "the banner is back";

  // Next: the loading overlay covers the next level while it is built.
  ASSERT_TRUE(s.app.TapButton("NextButton"));
  s.app.StepSeconds(0.3f);
  ASSERT_TRUE(Open(Controller::Instance->loadingLevel.get()));
  s.Capture("loading-level");
}

TEST_P(GameAppScreenshot, Fail) {
  TOV_REQUIRE_SCENE_GL();
  Shot s(GetParam().x, GetParam().y, kLoseLevel);
  ASSERT_TRUE(s.app.WaitUntilHome()) << s.app.error();
  s.app.Tap({s.width / 2.0f, s.height / 2.0f});
  CrowdPilot idle(s.app.world(), "idle");
  ASSERT_TRUE(s.PlayUntil(
      idle, [] { return Open(ResultPanelFail::Instance.get()); }, 60.0f));
  s.app.StepSeconds(2.5f);
  s.Capture("fail");
}

// A tablet and a desktop window turned on its side: the whole layout stays
// on the screen at a readable size.
TEST(GameAppScreenshot, TheHomeScreenFitsATabletAndALandscapeWindow) {
  TOV_REQUIRE_SCENE_GL();
  for (const glm::ivec2 size : {glm::ivec2(1440, 1920), glm::ivec2(1920, 1080)}) {
    Shot s(size.x, size.y);
    ASSERT_TRUE(s.app.WaitUntilHome()) << s.app.error();
    s.app.StepSeconds(0.5f);
    s.Capture("home");
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameAppScreenshot,
                         ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(1080, 2400)),
                         [](const auto& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace tov
