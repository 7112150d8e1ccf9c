// The in-run HUD over a running level, drawn by the front end's renderer on
// a tall phone (with a notch) and on a 3:4 tablet.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_table.h"
#include "frontend/level_stage.h"
#include "frontend/run_looks.h"
#include "game/economy/pref_info.h"
#include "game/screens/game_ui_view.h"
#include "game/screens/panel_manager.h"
#include "platform/sdl/png_writer.h"
#include "tests/frontend/panel_sprites.h"
#include "tests/platform/gl/gl_test_context.h"
#include "tests/platform/sdl/render_context_fixture.h"

namespace tov {
namespace {

using testing::SceneRenderFixture;
using testing::ShareOfChroma;

// The shared scene renderer with the run's looks and the HUD's sprites.
SceneRenderFixture& HudFixture() {
  static SceneRenderFixture& fixture = []() -> SceneRenderFixture& {
    SceneRenderFixture& f = SceneRenderFixture::Get();
    if (!f.Ok()) return f;
    AddRunLooks(f.Context().Scene());
    const GameUILook look;
    testing::UseRoundedSprite(look.buttonSprite, GameUILayout::kSideButtonSize, 40.0f);
    testing::UseRoundedSprite(look.barSprite, GameUILayout::kBarSize, 22.0f);
    // The finish flag: a grey disc before the finish, a gold one once reached.
    const glm::vec2 flag(GameUILayout::kFlagSize);
    for (const auto& [name, tint] : {std::pair{look.unreachSprite, glm::vec3(0.7f, 0.7f, 0.72f)},
                                     std::pair{look.reachSprite, glm::vec3(1.0f, 0.82f, 0.2f)}}) {
      render::Image disc = testing::RoundedBox(flag, flag.x / 2.0f);
      for (int y = 0; y < disc.height; ++y)
        for (int x = 0; x < disc.width; ++x)
          for (int c = 0; c < 3; ++c) disc.At(x, y)[c] = static_cast<uint8_t>(255.0f * tint[c]);
      f.Context().Renderer().SetSprite(SpriteTable::Get().Register(name, flag), disc);
    }
    return f;
  }();
  return fixture;
}

struct Device {
  const char* name;
  int width, height;
  float notch;  // pixels of the top edge outside the safe area
};

// Image rows run top-down; screen rectangles bottom-up.
struct Box {
  int x0, y0, x1, y1;
};
Box OnImage(const Rect& r, int height) {
  return {static_cast<int>(r.xMin()), height - static_cast<int>(r.yMax()),
          static_cast<int>(r.xMax()), height - static_cast<int>(r.yMin())};
}
Rect ScreenRectOf(const GameUI* hud, const std::string& path) {
  Transform* t = hud->transform()->Find(path);
  return t ? t->gameObject()->GetComponent<RectTransform>()->screenRect() : Rect{};
}
bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

class GameUIScreenshot : public ::testing::TestWithParam<Device> {};

TEST_P(GameUIScreenshot, TheHudSitsAroundTheRunningLevel) {
  TOV_REQUIRE_SCENE_GL();
  SceneRenderFixture& renderer = HudFixture();
  const Device& d = GetParam();
  PlayerPrefs::UseFreshMemoryStore();
  PrefInfo::SetTotalUnlockedLevel(12, GameMode::Mode0);

  World world;
  world.GetSystem<ScreenState>()->SetResolution(d.width, d.height);
  const Rect safe(0.0f, 0.0f, static_cast<float>(d.width), d.height - d.notch);
  world.GetSystem<ScreenState>()->SetSafeArea(safe);
  GameObject* panels = testing::BuildPanelsCanvas(world);
  GameObject* canvas = panels->transform()->parent()->gameObject();
  GameUI* hud = BuildGameUI(world, panels->transform());
  panels->AddComponent<PanelManager>();
  world.FinishBuilding(canvas);

  frontend::LevelStage stage;
  std::string error;
  ASSERT_TRUE(stage.Open(world, GameMode::Mode0, 1, "", error)) << error;
  stage.Settle();
  ASSERT_TRUE(stage.Start());
  while (stage.runTime() < 2.0) {
    stage.DriveBot();
    world.Step(0.02f);
  }
  ASSERT_TRUE(hud->gameObject()->activeInHierarchy()) << "the level set-up shows the HUD";
  const render::Image image = renderer.Capture(world, d.width, d.height);
  ASSERT_FALSE(image.Empty()) << renderer.Error();
  const std::string path =
      (testing::OutputDir() / (std::string("game-ui-screenshot-") + d.name + ".png")).string();
  ASSERT_TRUE(sdl::WritePng(path, image, error)) << error;
  std::cout << "HUD screenshot: " << path << "\n";

  const GameUILook look;
  const std::vector<std::pair<std::string, std::string>> parts = {
      {"caption", "SafeArea/CaptionBack"},       {"progress bar", "SafeArea/ProgressBar"},
      {"pause", "SafeArea/Buttons/PauseButton"}, {"retry", "SafeArea/Buttons/RetryButton"},
      {"home", "SafeArea/Buttons/HomeButton"},   {"remove ads", "SafeArea/Buttons/RemoveAdsButton"},
      {"skip", "SafeArea/Buttons/SkipButton"},   {"hint", "SafeArea/Buttons/HintButton"}};
  std::vector<Rect> rects;
  for (const auto& [name, at] : parts) {
    SCOPED_TRACE(name);
    const Rect r = ScreenRectOf(hud, at);
    ASSERT_GT(r.width, 0.0f);
    EXPECT_GE(r.xMin(), 0.0f);
    EXPECT_LE(r.xMax(), static_cast<float>(d.width));
    EXPECT_LE(r.yMax(), safe.yMax()) << "inside the safe area";
    EXPECT_GT(r.yMin(), d.height / 2.0f) << "the lower half is left to the steering drag";
    for (size_t i = 0; i < rects.size(); ++i)
      EXPECT_FALSE(Overlap(r, rects[i])) << "overlaps the " << parts[i].first;
    rects.push_back(r);
  }

  // The caption's white letters on its dark plate.
  const Box caption = OnImage(rects[0], d.height);
  EXPECT_GT(
      ShareOfChroma(image, caption.x0, caption.y0, caption.x1, caption.y1, glm::vec3(1.0f), 0.02f),
      0.05f);
  // Two seconds in, the bar has filled from its left end.
  const float fill = hud->progressComponent->progressImg->fillAmount();
  EXPECT_GT(fill, 0.02f);
  EXPECT_LT(fill, 0.9f);
  const Box bar = OnImage(ScreenRectOf(hud, "SafeArea/ProgressBar/Fill"), d.height);
  const int filledTo = bar.x0 + static_cast<int>((bar.x1 - bar.x0) * fill);
  const int midRow = (bar.y0 + bar.y1) / 2;
  EXPECT_GT(ShareOfChroma(image, bar.x0 + 4, midRow - 2, filledTo - 2, midRow + 2,
                          glm::vec3(look.barFillColour), 0.05f),
            0.8f);
  EXPECT_LT(ShareOfChroma(image, filledTo + 4, midRow - 2, bar.x1 - 4, midRow + 2,
                          glm::vec3(look.barFillColour), 0.05f),
            0.2f);
  // The coloured buttons in their colours (the label takes the middle).
  for (const auto& [index, colour] :
       {std::pair{5, look.removeAdsColour}, std::pair{6, look.skipColour},
        std::pair{7, look.hintColour}}) {
    SCOPED_TRACE(parts[index].first);
    const Box b = OnImage(rects[index], d.height);
    EXPECT_GT(
        ShareOfChroma(image, b.x0 + 12, b.y0 + 12, b.x1 - 12, b.y0 + 30, glm::vec3(colour), 0.06f),
        0.8f);
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, GameUIScreenshot,
                         ::testing::Values(Device{"1080x1920", 1080, 1920, 96.0f},
                                           Device{"1536x2048", 1536, 2048, 0.0f}),
                         [](const auto& info) { return std::string("at") + info.param.name; });

}  // namespace
}  // namespace tov
