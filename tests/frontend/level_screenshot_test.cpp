// A real level of the content, drawn the way `tovarin screenshot` draws it.
#include <gtest/gtest.h>

#include <iostream>

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/text.h"
#include "frontend/level_stage.h"
#include "frontend/run_looks.h"
#include "game/run/gate_option.h"
#include "game/run/player_character.h"
#include "game/run/player_controller.h"
#include "platform/sdl/png_writer.h"
#include "tests/platform/gl/gl_test_context.h"
#include "tests/platform/sdl/render_context_fixture.h"

namespace tov {
namespace {

using testing::SceneRenderFixture;
using testing::ShareOfChroma;

constexpr int kWidth = 540, kHeight = 960;

// The shared scene renderer, with the run's looks added once.
SceneRenderFixture& RunFixture() {
  static SceneRenderFixture& fixture = []() -> SceneRenderFixture& {
    SceneRenderFixture& f = SceneRenderFixture::Get();
    if (f.Ok()) AddRunLooks(f.Context().Scene());
    return f;
  }();
  return fixture;
}

glm::ivec2 OnScreen(const glm::vec3& p) {
  const glm::vec3 s = render::WorldToScreen(Camera::main()->View(), p, kWidth, kHeight);
  return {static_cast<int>(s.x), static_cast<int>(s.y)};
}

const MeshRenderer* FirstRenderer(World& world, render::MeshKind kind) {
  for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>())
    if (r->mesh == kind) return r;
  return nullptr;
}

TEST(LevelScreenshot, TheFirstLevelShowsItsTrackCrowdAndGateLabel) {
  TOV_REQUIRE_SCENE_GL();
  PlayerPrefs::UseFreshMemoryStore();
  World world;
  world.GetSystem<ScreenState>()->SetResolution(kWidth, kHeight);
  frontend::LevelStage stage;
  std::string error;
  ASSERT_TRUE(stage.Open(world, GameMode::Mode0, 1, "", error)) << error;
  stage.Settle();
  ASSERT_TRUE(stage.Start());
  // Half a second into the run: the crowd runs towards the first gate pair.
  while (stage.runTime() < 0.5) world.Step(0.02f);
  const render::Image image = RunFixture().Capture(world, kWidth, kHeight);
  ASSERT_FALSE(image.Empty()) << RunFixture().Error();
  const std::string path = (testing::OutputDir() / "level-screenshot-test.png").string();
  ASSERT_TRUE(sdl::WritePng(path, image, error)) << error;
  std::cout << "level screenshot: " << path << "\n";

  // The track fills the bottom middle of the picture.
  const MeshRenderer* track = FirstRenderer(world, render::MeshKind::TrackSegment);
  ASSERT_NE(track, nullptr);
  EXPECT_GT(ShareOfChroma(image, kWidth * 3 / 10, kHeight * 90 / 100, kWidth * 7 / 10,
                          kHeight * 98 / 100, glm::vec3(track->color)),
            0.5f);

  // The crowd stands where its members are, in their colour.
  PlayerController* crowd = stage.crowd();
  ASSERT_NE(crowd, nullptr);
  ASSERT_FALSE(crowd->listCharacters.empty());
  glm::vec3 centre(0.0f);
  for (const auto& m : crowd->listCharacters) centre += m->transform()->position();
  centre /= static_cast<float>(crowd->listCharacters.size());
  const MeshRenderer* look = crowd->listCharacters.front()->GetComponentInChildren<MeshRenderer>();
  const glm::vec3 hero = look ? glm::vec3(look->color) : glm::vec3(RunPalette::kHero);
  const glm::ivec2 c = OnScreen(centre + glm::vec3(0, 0.4f, 0));
  EXPECT_GT(ShareOfChroma(image, c.x - 12, c.y - 12, c.x + 12, c.y + 12, hero, 0.1f), 0.25f);

  // The first gate's labels, blue for a gain and red for a loss.
  int labelsSeen = 0;
  for (GateOption* option : world.FindObjectsOfType<GateOption>()) {
    Text* label = option->text.get();
    if (label == nullptr || !label->isActiveAndEnabled()) continue;
    const glm::vec3 at = label->transform()->position();
    if (at.z > centre.z + 25.0f) continue;  // only the near pair is big enough to measure
    const bool good = option->op == GateOperation::add || option->op == GateOperation::multi;
    const glm::vec4 colour = good ? RunPalette::kGoodLabel : RunPalette::kBadLabel;
    const glm::ivec2 p = OnScreen(at);
    SCOPED_TRACE(option->Label());
    EXPECT_GT(
        ShareOfChroma(image, p.x - 14, p.y - 10, p.x + 14, p.y + 10, glm::vec3(colour), 0.08f),
        0.1f);
    ++labelsSeen;
  }
  EXPECT_GE(labelsSeen, 2);
}

}  // namespace
}  // namespace tov
