// The run's effects in real frames: what they cost in draw calls while a
// boss fight and a finish are on screen.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/store/player_prefs.h"
#include "frontend/level_stage.h"
#include "frontend/run_effects.h"
#include "frontend/run_looks.h"
#include "platform/sdl/png_writer.h"
#include "tests/platform/gl/gl_test_context.h"
#include "tests/platform/sdl/render_context_fixture.h"

namespace tov {
namespace {

using testing::SceneRenderFixture;

constexpr int kWidth = 540, kHeight = 960;

SceneRenderFixture& EffectsFixture() {
  static SceneRenderFixture& fixture = []() -> SceneRenderFixture& {
    SceneRenderFixture& f = SceneRenderFixture::Get();
    if (f.Ok()) AddRunLooks(f.Context().Scene());
    return f;
  }();
  return fixture;
}

TEST(RunEffectsScreenshot, AFightAndAFinishFullOfEffectsStayUnderTheDrawBudget) {
  TOV_REQUIRE_SCENE_GL();
  PlayerPrefs::UseFreshMemoryStore();
  World world;
  world.GetSystem<ScreenState>()->SetResolution(kWidth, kHeight);
  frontend::LevelStage stage;
  std::string error;
  ASSERT_TRUE(stage.Open(world, GameMode::Mode0, 20, "", error)) << error;
  stage.Settle();
  ASSERT_TRUE(stage.Start());
  const RunEffects* fx = world.GetSystem<RunEffects>();
  ASSERT_NE(fx, nullptr);
  struct Moment {
    const char* name;
    double at;  // game seconds into the run (level 20: boss at 11.4 s, won at 13.5 s)
    size_t specks = 0;
    int drawCalls = 0;
  };
  Moment moments[] = {{"boss-fight", 12.1}, {"boss-death", 13.7}, {"climb", 16.0}};
  for (Moment& m : moments) {
    while (stage.runTime() < m.at) {
      stage.DriveBot();
      world.Step(1.0f / 60.0f);
    }
    const render::Image image = EffectsFixture().Capture(world, kWidth, kHeight, 0);
    ASSERT_FALSE(image.Empty()) << EffectsFixture().Error();
    m.specks = fx->liveSpecks();
    m.drawCalls = EffectsFixture().Context().LastStats().drawCalls;
    const std::string path =
        (testing::OutputDir() / ("run-effects-" + std::string(m.name) + ".png")).string();
    ASSERT_TRUE(sdl::WritePng(path, image, error)) << error;
    std::cout << "run effects " << m.name << ": " << m.specks << " specks, " << m.drawCalls
              << " draw calls, " << path << "\n";
    EXPECT_LT(m.drawCalls, 60) << m.name;
  }
  EXPECT_GT(moments[1].specks, 20u);  // the boss's puff and the first confetti
}

}  // namespace
}  // namespace tov
