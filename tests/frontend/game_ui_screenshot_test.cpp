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
#include "tests/frontend/economy_ui_shots.h"
#include "tests/frontend/panel_sprites.h"
#include "tests/platform/gl/gl_test_context.h"
#include "tests/platform/sdl/render_context_fixture.h"

namespace tov {
namespace {

using testing::SceneRenderFixture;
using testing::ShareOfChroma;

// The shared scene renderer with the run's looks.
SceneRenderFixture& HudFixture() {
  // A function-local static runs its initialiser once per process, so the looks are added to the
  // shared scene a single time however many devices are tested. Without a working renderer the
  // scene is left alone.
  static SceneRenderFixture& fixture = []() -> SceneRenderFixture& {
    SceneRenderFixture& f = SceneRenderFixture::Get();
    if (f.Ok()) AddRunLooks(f.Context().Scene());
    return f;
  }();
  return fixture;
}

struct Device {
  const char* name;
  int width, height;
  float notch;  // pixels of the top edge outside the safe area
};

// A path that is not found gives an empty rectangle, which the width check in the test turns into
// a failure. An object that is found must have a RectTransform.
Rect ScreenRectOf(const GameUI* hud, const std::string& path) {
  Transform* t = hud->transform()->Find(path);
  return t ? t->gameObject()->GetComponent<RectTransform>()->screenRect() : Rect{};
}
// The comparisons are strict, so parts that merely touch do not overlap: spans 0 to 10 and 10 to
// 20 fail at 10 < 10.
bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

class GameUIScreenshot : public ::testing::TestWithParam<Device> {};

TEST_P(GameUIScreenshot, TheHudSitsAroundTheRunningLevel) {
  TOV_REQUIRE_SCENE_GL();
  SceneRenderFixture& renderer = HudFixture();
  const Device& d = GetParam();
  ASSERT_GT(testing::LoadUiArtFor(d.width, d.height), 20);
  PlayerPrefs::UseFreshMemoryStore();
  PrefInfo::SetTotalUnlockedLevel(12, GameMode::Mode0);

  World world;
  world.GetSystem<ScreenState>()->SetResolution(d.width, d.height);
  // Screen y runs upwards from the bottom, so the notch is taken off the height: 1920 - 96 leaves
  // a safe area from 0 to 1824.
  const Rect safe(0.0f, 0.0f, static_cast<float>(d.width), d.height - d.notch);
  world.GetSystem<ScreenState>()->SetSafeArea(safe);
  GameObject* panels = testing::BuildPanelsCanvas(world);
  GameObject* canvas = panels->transform()->parent()->gameObject();
  GameUI* hud = BuildGameUI(world, panels->transform());
  panels->AddComponent<PanelManager>();
  // Called on the canvas, the root of what was built, after the HUD and the panel manager are in
  // place. The level is opened afterwards because its set-up is what shows the HUD.
  world.FinishBuilding(canvas);

  frontend::LevelStage stage;
  std::string error;
  ASSERT_TRUE(stage.Open(world, GameMode::Mode0, 1, "", error)) << error;
  stage.Settle();
  ASSERT_TRUE(stage.Start());
  // The loop ends through the stage's run time alone, so the run must really have started; that is
  // why Start is asserted just before.
  while (stage.runTime() < 2.0) {
    stage.DriveBot();
    world.Step(0.02f);
  }
  ASSERT_TRUE(hud->gameObject()->activeInHierarchy()) << "the level set-up shows the HUD";
  const render::Image image = renderer.Capture(world, d.width, d.height);
  ASSERT_FALSE(image.Empty()) << renderer.Error();
  testing::WriteShot(image, std::string("game-ui-screenshot-") + d.name + ".png");
  EXPECT_EQ(testing::MagentaShare(image), 0.0f) << "every picture of the HUD is in the art";

  // The expected colours are read from a default look, so they follow a change to its defaults.
  const GameUILook look;
  // The order matters: rects is filled in the same order, and the checks below pick the caption as
  // 0 and the button faces as 2 to 7.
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
    // With y upwards, a lowest edge above half the height means the part lies wholly in the upper
    // half: above 1200 on a screen 2400 high.
    EXPECT_GT(r.yMin(), d.height / 2.0f) << "the lower half is left to the steering drag";
    // Comparing with the earlier parts is enough to meet each pair once, 28 pairs for the eight
    // parts.
    for (size_t i = 0; i < rects.size(); ++i)
      EXPECT_FALSE(Overlap(r, rects[i])) << "overlaps the " << parts[i].first;
    rects.push_back(r);
  }

  // The caption's ink on its cream plate.
  const testing::PixelBox caption = testing::OnPicture(rects[0], d.height);
  EXPECT_GT(ShareOfChroma(image, caption.x0, caption.y0, caption.x1, caption.y1,
                          glm::vec3(look.captionColour), 0.05f),
            0.04f);
  // Two seconds in, the bar has filled from its left end.
  const float fill = hud->progressComponent->progressImg->fillAmount();
  // Both limits are needed: the colour checks below measure a filled stretch and an unfilled one,
  // so neither may vanish.
  EXPECT_GT(fill, 0.02f);
  EXPECT_LT(fill, 0.9f);
  const testing::PixelBox bar =
      testing::OnPicture(ScreenRectOf(hud, "SafeArea/ProgressBar/Fill"), d.height);
  // The column where the filling ends. A bar from 100 to 900 filled to 0.25 gives 100 + 200 = 300.
  // The samples stay a few pixels away from this column and from the bar's ends, where colours
  // blend.
  const int filledTo = bar.x0 + static_cast<int>((bar.x1 - bar.x0) * fill);
  const int midRow = (bar.y0 + bar.y1) / 2;
  EXPECT_GT(ShareOfChroma(image, bar.x0 + 2, midRow - 2, filledTo - 2, midRow + 2,
                          glm::vec3(look.barFillColour), 0.05f),
            0.8f);
  EXPECT_LT(ShareOfChroma(image, filledTo + 4, midRow - 2, bar.x1 - 4, midRow + 2,
                          glm::vec3(look.barFillColour), 0.05f),
            0.2f);
  // Each button in the colour of its face: blue pause, retry and home, red
  // remove-ads, green skip, orange hint.
  const auto blue = [](glm::vec3 c) { return c.b > c.r + 0.15f && c.b > c.g; };
  const auto red = [](glm::vec3 c) { return c.r > c.g + 0.25f && c.r > c.b + 0.2f; };
  const auto green = [](glm::vec3 c) { return c.g > c.r + 0.15f && c.g > c.b + 0.15f; };
  const auto orange = [](glm::vec3 c) { return c.r > c.g + 0.1f && c.g > c.b + 0.15f; };
  // The face tests are held as plain function pointers, so the lambdas above must not capture
  // anything.
  const std::vector<std::pair<size_t, bool (*)(glm::vec3)>> faces = {
      {2, blue}, {3, blue}, {4, blue}, {5, red}, {6, green}, {7, orange}};
  for (const auto& [index, isFace] : faces) {
    SCOPED_TRACE(parts[index].first);
    // The mean takes in the icon as well as the face, so the tests compare channels by a margin
    // and not with an exact colour. A mean of 0.3, 0.5, 0.8 passes as blue: 0.8 is above 0.45 and
    // above 0.5.
    const glm::vec3 mean = testing::MeanColour(image, testing::OnPicture(rects[index], d.height));
    EXPECT_TRUE(isFace(mean)) << mean.r << " " << mean.g << " " << mean.b;
  }
}

// The name becomes part of both the test's name and the picture's file name, so it must be unique
// and, for gtest, made of letters and digits. The device without a notch has the whole screen as
// its safe area.
INSTANTIATE_TEST_SUITE_P(Devices, GameUIScreenshot,
                         ::testing::Values(Device{"1080x1920", 1080, 1920, 96.0f},
                                           Device{"1080x2400", 1080, 2400, 110.0f},
                                           Device{"1536x2048", 1536, 2048, 0.0f}),
                         [](const auto& info) { return std::string("at") + info.param.name; });

}  // namespace
}  // namespace tov
