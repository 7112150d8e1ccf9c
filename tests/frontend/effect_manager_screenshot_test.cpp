// The fireworks of the win moment drawn over a running level by the front
// end's renderer: the bursts in front of the run camera and the one on the
// crowd.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/store/player_prefs.h"
#include "frontend/level_stage.h"
#include "frontend/run_looks.h"
#include "game/economy/effect_manager.h"
#include "game/run/player_controller.h"
#include "tests/frontend/economy_ui_shots.h"

namespace tov {
namespace {

using testing::SceneRenderFixture;

// Pixels of a firework's colour: strongly saturated pink or cyan, which the
// track, sky and crowd do not show.
int FireworkPixels(const render::Image& image) {
  int n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const glm::vec3 c = testing::PixelColor(image, x, y);
      const bool pink = c.r > 0.85f && c.g < 0.6f && c.b > 0.45f && c.b < 0.85f;
      const bool cyan = c.b > 0.85f && c.g > 0.75f && c.r < 0.55f;
      n += pink || cyan ? 1 : 0;
    }
  return n;
}

TEST(FireworksShot, TheWinMomentsBurstsLightUpTheRun) {
  TOV_REQUIRE_SCENE_GL();
  SceneRenderFixture& renderer = SceneRenderFixture::Get();
  AddRunLooks(renderer.Context().Scene());
  constexpr int kWidth = 1080, kHeight = 1920;
  PlayerPrefs::UseFreshMemoryStore();
  World world;
  world.GetSystem<ScreenState>()->SetResolution(kWidth, kHeight);
  frontend::LevelStage stage;
  std::string error;
  ASSERT_TRUE(stage.Open(world, GameMode::Mode0, 1, "", error)) << error;
  stage.Settle();
  ASSERT_TRUE(stage.Start());
  while (stage.runTime() < 1.0) {
    stage.DriveBot();
    world.Step(0.02f);
  }
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  EffectManager* effects = EffectManager::Build(camera->transform(), nullptr);
  world.Step(0.02f);
  const render::Image before = renderer.Capture(world, kWidth, kHeight);
  ASSERT_FALSE(before.Empty()) << renderer.Error();

  effects->PlayFireWork();
  effects->PlayFireWork2();
  effects->PlayFireWorkNew(stage.crowd()->transform()->position() + glm::vec3(0.0f, 2.0f, 0.0f));
  world.StepFrames(30, 0.02f);  // 0.6 s: the first bursts are wide open
  const render::Image image = renderer.Capture(world, kWidth, kHeight);
  ASSERT_FALSE(image.Empty()) << renderer.Error();
  testing::WriteShot(image, "fireworks-1080x1920.png");
  EXPECT_GT(FireworkPixels(image), FireworkPixels(before) + 2000);
}

}  // namespace
}  // namespace tov
