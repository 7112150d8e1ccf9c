// A real level drawn in its setting (ground, scenery, textures): the
// picture costs a few dozen draw calls whatever the crowd's size.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/render/material_library.h"
#include "engine/scene/resources.h"
#include "engine/store/player_prefs.h"
#include "frontend/level_stage.h"
#include "frontend/run_looks.h"
#include "frontend/run_looks_scenery.h"
#include "game/run/player_controller.h"
#include "platform/svg/svg_texture.h"
#include "tests/platform/gl/gl_test_context.h"
#include "tests/platform/sdl/render_context_fixture.h"

namespace tov {
namespace {

using testing::SceneRenderFixture;

constexpr int kWidth = 540, kHeight = 960;

// The shared renderer with the run's looks and settings for one test.
struct SettingsOn {
  SceneRenderer& scene = SceneRenderFixture::Get().Context().Scene();
  SettingsOn() {
    static const bool looks = [this] {
      AddRunLooks(scene);
      return true;
    }();
    (void)looks;
    AddRunSettings(scene, ShippedRunThemes());
    MaterialLibrary::SetDefaultDecoder(
        [](std::string_view name, render::Image& image, std::string& why) {
          return svg::LoadSvgTexture(Resources::ContentRoot() / "textures", name, image, why);
        });
  }
  ~SettingsOn() {
    scene.SetFrameStyle(nullptr);
    MaterialLibrary::SetDefaultDecoder(nullptr);
  }
};

TEST(RunSettingsDraw, DrawCallsStayFewAsTheCrowdGrows) {
  TOV_REQUIRE_SCENE_GL();
  SettingsOn on;
  PlayerPrefs::UseFreshMemoryStore();
  World world;
  world.GetSystem<ScreenState>()->SetResolution(kWidth, kHeight);
  frontend::LevelStage stage;
  std::string error;
  ASSERT_TRUE(stage.Open(world, GameMode::Mode0, 30, "", error)) << error;
  stage.Settle();
  PlayerController* crowd = stage.crowd();
  ASSERT_NE(crowd, nullptr);

  std::vector<int> calls;
  for (int members : {5, 100, 600}) {
    SCOPED_TRACE(members);
    crowd->OnActionGate(members, false);
    world.Step(0.02f);
    ASSERT_EQ(static_cast<int>(crowd->listCharacters.size()), members);
    ASSERT_FALSE(SceneRenderFixture::Get().Capture(world, kWidth, kHeight, 0).Empty());
    const gl::RenderStats& stats = SceneRenderFixture::Get().Context().LastStats();
    EXPECT_LT(stats.drawCalls, 60);
    EXPECT_GT(stats.meshInstances, members) << "every member is drawn";
    calls.push_back(stats.drawCalls);
  }
  // The setting is in the picture: textured track and ground from the
  // game scene's texture array, every picture of it read.
  const auto& frame = SceneRenderFixture::Get().Context().LastFrames().front();
  ASSERT_NE(frame.textures, nullptr);
  EXPECT_EQ(frame.textures->depth(), 8);
  EXPECT_EQ(frame.textures->width(), 128);
  int textured = 0;
  for (const render::MeshInstance& m : frame.meshes) textured += m.textureLayer >= 0;
  EXPECT_GT(textured, 10);
  EXPECT_EQ(calls.front(), calls.back()) << "members share their draw calls";
}

}  // namespace
}  // namespace tov
