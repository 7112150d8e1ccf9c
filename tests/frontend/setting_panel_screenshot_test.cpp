// The settings and pause panels drawn by the front end's renderer on a
// phone's screen shapes: each switch reads as on (green) or off (grey) at a
// glance, and every row and button stays inside the frame.
#include <gtest/gtest.h>

#include <iostream>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/panel_manager.h"
#include "game/screens/setting_panel_views.h"
#include "tests/frontend/economy_ui_shots.h"
#include "tests/frontend/panel_sprites.h"
#include "tests/platform/sdl/render_context_fixture.h"

namespace tov {
namespace {

using testing::SceneRenderFixture;

// Opens the settings and the pause panel in turn on each screen shape, draws each one and measures
// the picture. The stored switches are written before the world is built, so the sound row shows
// the off look and the music row the on look. Colours are judged by the mean over a toggle's
// rectangle, and the layout by comparing rectangles on the screen. Each panel is closed again
// before the next one opens, since both hang on the same canvas.
struct Shape {
  const char* name;
  int width, height;
};

class SwitchPanelShot : public ::testing::TestWithParam<Shape> {};

// A path that is not found gives a default Rect; an object that is found must have a
// RectTransform.
Rect RectOf(const Component* panel, const std::string& path) {
  Transform* t = panel->transform()->Find(path);
  return t ? t->gameObject()->GetComponent<RectTransform>()->screenRect() : Rect{};
}

// Touching edges count as inside, with no tolerance for rounding.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() &&
         inner.yMax() <= outer.yMax();
}

TEST_P(SwitchPanelShot, EachSwitchReadsOnOrOffAndEverythingStaysInTheFrame) {
  TOV_REQUIRE_SCENE_GL();
  const Shape& d = GetParam();
  ASSERT_GT(testing::LoadUiArtFor(d.width, d.height), 20);
  // The fresh store has no value for music, so its switch shows its default, on, beside the two
  // stored as off.
  PlayerPrefs::UseFreshMemoryStore();
  PlayerPrefs::SetInt("SoundOn", 0);
  PlayerPrefs::SetInt("Vibration", 0);

  World world;
  world.GetSystem<ScreenState>()->SetResolution(d.width, d.height);
  GameObject* panels = testing::BuildPanelsCanvas(world);
  SettingPanel* settings = BuildSettingPanel(world, panels->transform());
  PausePanel* pause = BuildPausePanel(world, panels->transform());
  panels->AddComponent<PanelManager>();
  world.FinishBuilding(panels->transform()->parent()->gameObject());
  world.StepFrames(2, 0.02f);

  // The list's type is spelled out because the two pointers have different types and none could be
  // deduced.
  for (SwitchPanel* panel : std::initializer_list<SwitchPanel*>{settings, pause}) {
    const std::string name = panel->TypeName();
    SCOPED_TRACE(name);
    if (panel == settings)
      settings->SetUp();
    else
      pause->SetUp();
    // 15 frames of 0.02 give the panel 0.3 seconds to open before the picture is taken.
    world.StepFrames(15, 0.02f);
    const render::Image image = SceneRenderFixture::Get().Capture(world, d.width, d.height);
    ASSERT_FALSE(image.Empty()) << SceneRenderFixture::Get().Error();
    testing::WriteShot(image, name + "-" + d.name + ".png");

    const auto mean = [&](const std::string& path) {
      return testing::MeanColour(image, testing::OnPicture(RectOf(panel, path), d.height));
    };
    const glm::vec3 off = mean("Frame/SoundRow/Toggle");
    const glm::vec3 on = mean("Frame/MusicRow/Toggle");
    // Green must lead both other channels: (0.3, 0.7, 0.3) passes, while a yellowish (0.6, 0.7,
    // 0.3) fails.
    EXPECT_TRUE(on.g > on.r + 0.2f && on.g > on.b + 0.2f) << "music on is green";
    EXPECT_LT(std::abs(off.r - off.b), 0.12f) << "sound off is grey";
    EXPECT_LT(std::abs(off.g - off.b), 0.12f) << "sound off is grey";

    const Rect frame = RectOf(panel, "Frame");
    Transform* box = panel->transform()->Find("Frame");
    // Only direct children of the frame are measured, so a row counts by its own rectangle, not by
    // what it holds.
    for (Transform* child : box->children()) {
      const Rect r = child->gameObject()->GetComponent<RectTransform>()->screenRect();
      EXPECT_TRUE(Inside(r, frame)) << child->gameObject()->name << " leaves the frame";
    }
    panel->Close();
    world.StepFrames(20, 0.02f);
  }
  // Keeps the switches stored as off from reaching later tests in this process.
  PlayerPrefs::UseFreshMemoryStore();
}

INSTANTIATE_TEST_SUITE_P(Devices, SwitchPanelShot,
                         ::testing::Values(Shape{"1080x1920", 1080, 1920},
                                           Shape{"1080x2400", 1080, 2400}),
                         [](const auto& info) { return std::string("at") + info.param.name; });

}  // namespace
}  // namespace tov
