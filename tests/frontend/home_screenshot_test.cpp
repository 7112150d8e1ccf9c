// The home screen over the prepared level, drawn by the front end's renderer
// with the UI art: a 9:16 phone, a 9:20 phone with a notch and a 3:4 tablet.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/app_clock.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "frontend/level_stage.h"
#include "frontend/run_looks.h"
#include "game/economy/pref_info.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/home_view.h"
#include "platform/sdl/png_writer.h"
#include "tests/frontend/panel_sprites.h"
#include "tests/platform/gl/gl_test_context.h"
#include "tests/platform/sdl/render_context_fixture.h"

namespace tov {
namespace {

using testing::SceneRenderFixture;
using testing::ShareOfChroma;

struct Device {
  const char* name;
  int width, height;
  float notch;  // pixels of the top edge outside the safe area
};

// The path is looked up below the home screen's own object. A missing one yields a rectangle of
// zero width, which the test's width assertion reports under the part's name.
Rect ScreenRectOf(const Home* home, const std::string& path) {
  Transform* t = home->transform()->Find(path);
  return t ? t->gameObject()->GetComponent<RectTransform>()->screenRect() : Rect{};
}
bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// The wall clock and the art's scale go back to what other tests expect,
// whatever becomes of this one.
struct Restore {
  // Done in a destructor so that it also happens when an ASSERT leaves the test early.
  ~Restore() {
    AppClock::Set(nullptr);
    SceneRenderFixture::Get().Context().LoadUiArt(1080, 1920);
  }
};

class HomeScreenshot : public ::testing::TestWithParam<Device> {};

TEST_P(HomeScreenshot, TheHomeScreenStandsOverThePreparedLevel) {
  TOV_REQUIRE_SCENE_GL();
  SceneRenderFixture& renderer = SceneRenderFixture::Get();
  // The renderer is shared by the three devices, so the static makes the looks go into its scene
  // on the first of them only.
  static const bool looks = [&] {
    AddRunLooks(renderer.Context().Scene());
    return true;
  }();
  (void)looks;
  const Device& d = GetParam();
  // Declared before the world and the stage, so it is destroyed after them: the manual clock stays
  // in place until both are gone.
  Restore restore;
  ASSERT_GT(renderer.Context().LoadUiArt(d.width, d.height), 20) << "the UI art loads";
  PlayerPrefs::UseFreshMemoryStore();
  PrefInfo::SetTotalUnlockedLevel(12, GameMode::Mode0);
  PlayerPrefs::SetInt("level_update_coming_soon", 1);
  // From 17:25:40 to midnight there are 6 h 34 min 20 s, the 06:34:20 expected on the countdown
  // below. The manual clock stands still, so the frames stepped in between do not change it.
  AppClock::Set(std::make_unique<ManualClock>(*DateTime::FromFields(2026, 3, 14, 17, 25, 40)));

  World world;
  world.GetSystem<ScreenState>()->SetResolution(d.width, d.height);
  // The notch shortens the safe area from the top: 2400 - 110 gives an upper edge at 2290, while a
  // notch of 0 leaves the full height.
  const Rect safe(0.0f, 0.0f, static_cast<float>(d.width), d.height - d.notch);
  world.GetSystem<ScreenState>()->SetSafeArea(safe);
  GameObject* canvas = world.CreateForBuilding("Canvas", nullptr);
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<CanvasScaler>();
  canvas->AddComponent<Canvas>();
  Home* home = BuildHome(world, canvas->transform());
  world.FinishBuilding(canvas);

  frontend::LevelStage stage;
  std::string error;
  // Level 12 is also the highest level unlocked in the store above, so the screen and the level
  // behind it agree.
  ASSERT_TRUE(stage.Open(world, GameMode::Mode0, 12, "", error)) << error;
  // The level is opened first, then the home screen is initialised, set up and shown over it, and
  // only then is the stage told that the level is prepared. The frames stepped afterwards let the
  // screen update before its text and rectangles are read.
  home->PostInit();
  home->SetUp();
  home->Show(true);
  stage.Prepared();
  stage.Settle();
  world.StepFrames(3, 0.02f);
  ASSERT_TRUE(home->gameObject()->activeInHierarchy());
  EXPECT_EQ(home->homeCountdownText->text, "06:34:20");

  const render::Image image = renderer.Capture(world, d.width, d.height);
  ASSERT_FALSE(image.Empty()) << renderer.Error();
  const std::string path =
      (testing::OutputDir() / (std::string("home-screenshot-") + d.name + ".png")).string();
  ASSERT_TRUE(sdl::WritePng(path, image, error)) << error;
  std::cout << "home screenshot: " << path << "\n";

  // Every button inside the screen and the safe area, none on another.
  const std::vector<std::pair<std::string, std::string>> parts = {
      {"caption", "View/Top/CaptionRibbon"},  {"settings", "View/Top/SettingsButton"},
      {"remove ads", "View/Top/NoAdsButton"}, {"daily gift", "View/Top/DailyGiftButton"},
      {"countdown", "View/Top/Countdown"},    {"level select", "View/Top/LevelSelectButton"},
      {"wheel", "View/Top/SpinButton"},       {"update note", "View/Top/UpdateNote"},
      {"play", "View/Top/PlayButton"},        {"offer", "View/Bottom/AddPlayerButton"},
      {"hint", "View/Bottom/TapHint"}};
  // Runs parallel to parts, so later checks can use fixed places: 0 is the caption, 8 the play
  // button and 9 the offer. Reordering the list means changing those numbers.
  std::vector<Rect> rects;
  for (const auto& [name, at] : parts) {
    SCOPED_TRACE(name);
    const Rect r = ScreenRectOf(home, at);
    ASSERT_GT(r.width, 0.0f);
    EXPECT_GE(r.xMin(), 0.0f);
    EXPECT_LE(r.xMax(), static_cast<float>(d.width));
    EXPECT_GE(r.yMin(), 0.0f);
    EXPECT_LE(r.yMax(), safe.yMax()) << "inside the safe area";
    // Looks back at the parts already accepted, which covers the 55 pairs of the eleven parts
    // without comparing any twice.
    for (size_t i = 0; i < rects.size(); ++i)
      EXPECT_FALSE(Overlap(r, rects[i])) << "overlaps the " << parts[i].first;
    rects.push_back(r);
  }
  // The top group and the bottom group leave the middle to the level.
  const float topLowest = ScreenRectOf(home, "View/Top/LevelSelectLabel").yMin();
  // The offer's upper edge. With y upwards the free band is the top group's lowest edge minus this
  // one, and it must exceed a tenth of the height, 192 pixels on a screen 1920 high.
  const float bottomHighest = rects[9].yMax();
  EXPECT_GT(topLowest - bottomHighest, 0.1f * static_cast<float>(d.height));

  // The caption's white letters on the blue ribbon, the green play button.
  const auto onImage = [&](const Rect& r) {
    // Turns a screen rectangle into left, top, right, bottom of the picture, whose rows count from
    // the top. At a height of 1920 a rectangle from y 1700 to 1800 becomes rows 120 to 220, so
    // yMax gives the first row.
    return std::array<int, 4>{static_cast<int>(r.xMin()), d.height - static_cast<int>(r.yMax()),
                              static_cast<int>(r.xMax()), d.height - static_cast<int>(r.yMin())};
  };
  const auto caption = onImage(rects[0]);
  EXPECT_GT(
      ShareOfChroma(image, caption[0], caption[1], caption[2], caption[3], glm::vec3(1.0f), 0.03f),
      0.05f);
  const auto play = onImage(rects[8]);
  // Counts pixels whose green exceeds both red and blue by more than 40 of 255: 60, 180, 70
  // counts, since 180 is above 100 and above 110. The sums are done in int, so adding 40 to a byte
  // cannot wrap.
  int green = 0, total = 0;
  for (int y = play[1]; y < play[3]; ++y)
    for (int x = play[0]; x < play[2]; ++x, ++total) {
      const uint8_t* p = image.At(x, y);
      green += p[1] > p[0] + 40 && p[1] > p[2] + 40;
    }
  // A third is enough because the button's rectangle also holds pixels that are not its green
  // face. An empty rectangle fails too, as 0 is not greater than 0.
  EXPECT_GT(green, total / 3) << "the play button is green";
}

// Each name ends up in the test's name and in the screenshot's file name, so two devices must not
// share one.
INSTANTIATE_TEST_SUITE_P(Devices, HomeScreenshot,
                         ::testing::Values(Device{"1080x1920", 1080, 1920, 0.0f},
                                           Device{"1080x2400", 1080, 2400, 110.0f},
                                           Device{"1440x1920", 1440, 1920, 0.0f}),
                         [](const auto& info) { return std::string("at") + info.param.name; });

}  // namespace
}  // namespace tov
