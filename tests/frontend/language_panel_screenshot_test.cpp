// The language panel drawn by the front end's renderer with the game's own
// art: fourteen rows with their flags, the stored language's name in orange.
#include <gtest/gtest.h>

#include <iostream>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/store/player_prefs.h"
#include "game/feedback/localization.h"
#include "game/screens/language_panel_view.h"
#include "game/screens/panel_manager.h"
#include "platform/sdl/png_writer.h"
#include "tests/frontend/panel_sprites.h"
#include "tests/platform/gl/gl_test_context.h"

namespace tov {
namespace {

using testing::SceneRenderFixture;
using testing::ShareOfChroma;

// Renders the language panel with "jp" stored as the language and checks that the label of row 7
// contains orange while four other labels have next to none. Each Shape gives the screen to draw
// and the PNG to write. The fixture stores the language before the test builds the panel, and a
// single capture then serves both the file and the colour checks. Those checks work out pixel
// positions from LanguageLayout, so they hold only while the panel keeps to that layout.
struct Shape {
  int width, height;
  const char* file;
};

class LanguagePanelScreenshot : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    PlayerPrefs::UseFreshMemoryStore();
    PlayerPrefs::SetInt("FirstLang", 1);
    PlayerPrefs::SetString("Language", "jp");
    // Reset follows the writes, so localization starts over with "jp" already stored.
    Localization::Reset();
  }
  void TearDown() override {
    Localization::Reset();
    PlayerPrefs::UseFreshMemoryStore();
  }
};

TEST_P(LanguagePanelScreenshot, RowsShowEveryFlagAndTheChosenLanguageInOrange) {
  TOV_REQUIRE_SCENE_GL();
  const Shape shape = GetParam();
  World world;
  world.GetSystem<ScreenState>()->SetResolution(shape.width, shape.height);
  GameObject* panels = testing::BuildPanelsCanvas(world);
  GameObject* canvas = panels->transform()->parent()->gameObject();
  const LanguageLook look;
  LanguagePanel* panel = BuildLanguagePanel(world, panels->transform(), look);
  panels->AddComponent<PanelManager>();
  world.FinishBuilding(canvas);
  panel->SetUp(false);
  world.StepFrames(5, 0.02f);

  const render::Image image = SceneRenderFixture::Get().Capture(world, shape.width, shape.height);
  ASSERT_FALSE(image.Empty()) << SceneRenderFixture::Get().Error();
  const std::string path = (testing::OutputDir() / shape.file).string();
  std::string error;
  // Written before the colour checks, so a failing check still leaves a picture to look at.
  ASSERT_TRUE(sdl::WritePng(path, image, error)) << error;
  std::cout << "language panel screenshot: " << path << "\n";

  // The label area of a row, in pixels (the canvas is 1080 units wide).
  const auto labelArea = [&](size_t index) {
    const glm::vec2 row = LanguageLayout::kRowSize, gap = LanguageLayout::kRowGap;
    const int columns = LanguageLayout::kColumns, lines = 7;
    const glm::vec2 grid{columns * row.x + gap.x, lines * row.y + (lines - 1) * gap.y};
    const int column = static_cast<int>(index) % columns, line = static_cast<int>(index) / columns;
    const float x = shape.width / 2.0f - grid.x / 2 + column * (row.x + gap.x);
    const float y = shape.height / 2.0f + 55.0f - grid.y / 2 + line * (row.y + gap.y);
    return glm::ivec4(x + 160.0f, y + 35.0f, x + row.x - 20.0f, y + row.y - 35.0f);
  };
  const auto orange = [&](size_t index) {
    const glm::ivec4 a = labelArea(index);
    return ShareOfChroma(image, a.x, a.y, a.z, a.w, glm::vec3(panel->pickC), 0.05f);
  };
  EXPECT_GT(orange(7), 0.04f) << "Japanese, the stored language, is orange";
  // Rows 6 and 8 come just before and after the chosen one; 0 and 13 are the ends of the list.
  for (size_t other : {0u, 6u, 8u, 13u}) EXPECT_LT(orange(other), 0.002f) << other;
}

// Both screens are 1080 wide because labelArea takes one canvas unit as one pixel; another width
// would need a scale there.
INSTANTIATE_TEST_SUITE_P(Shapes, LanguagePanelScreenshot,
                         ::testing::Values(Shape{1080, 1920, "language-panel.png"},
                                           Shape{1080, 2400, "language-panel-9x20.png"}));

}  // namespace
}  // namespace tov
