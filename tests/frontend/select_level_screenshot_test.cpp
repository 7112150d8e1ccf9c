// The level select drawn by the front end's renderer with the UI art, at the
// 9:16 reference, a tall 9:20 phone and a 3:4 tablet: passed levels green
// with gold stars under them, the unlocked one orange, the rest grey with a
// lock.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/pref_info.h"
#include "game/levelflow/level_progress.h"
#include "game/screens/panel_manager.h"
#include "game/screens/select_level_view.h"
#include "tests/frontend/economy_ui_shots.h"
#include "tests/frontend/panel_sprites.h"
#include "tests/platform/gl/gl_test_context.h"

namespace tov {
namespace {

using testing::SceneRenderFixture;
using testing::ShareOfChroma;

struct Shape {
  int width, height;
  const char* suffix;
};
constexpr Shape kShapes[] = {{1080, 1920, ""}, {1080, 2400, "-9x20"}, {1440, 1920, "-3x4"}};

const glm::vec3 kGreen(0.3f, 0.78f, 0.25f);
const glm::vec3 kOrange(1.0f, 0.6f, 0.1f);
const glm::vec3 kGold(1.0f, 0.78f, 0.1f);

// The share of a look's colour in a part of an object's rectangle on the
// picture: `from` and `to` are fractions of the rectangle, y down.
float ShareIn(const render::Image& image, const GameObject* go, glm::vec2 from, glm::vec2 to,
              glm::vec3 colour, float height) {
  const Rect r = go->GetComponent<RectTransform>()->screenRect();
  const float top = height - r.yMax();  // the picture's rows run down the screen
  return ShareOfChroma(image, static_cast<int>(r.xMin() + from.x * r.width),
                       static_cast<int>(top + from.y * r.height),
                       static_cast<int>(r.xMin() + to.x * r.width),
                       static_cast<int>(top + to.y * r.height), colour, 0.08f);
}

TEST(SelectLevelScreenshot, PassedCurrentAndLockedLevelsReadApart) {
  TOV_REQUIRE_SCENE_GL();
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.suffix);
    PlayerPrefs::UseFreshMemoryStore();
    for (int level = 1; level < 30; ++level) LevelProgress::RecordWin(level, GameMode::Mode0, 3);
    testing::LoadUiArtFor(shape.width, shape.height);
    World world;
    world.GetSystem<ScreenState>()->SetResolution(shape.width, shape.height);
    GameObject* panels = testing::BuildPanelsCanvas(world);
    GameObject* canvas = panels->transform()->parent()->gameObject();
    SelectLevelPanel* panel = BuildSelectLevelPanel(world, panels->transform());
    panels->AddComponent<PanelManager>();
    world.FinishBuilding(canvas);
    panel->SetUp(0);
    world.StepFrames(30, 0.02f);  // the buttons have grown in

    const render::Image image = SceneRenderFixture::Get().Capture(world, shape.width, shape.height);
    ASSERT_FALSE(image.Empty()) << SceneRenderFixture::Get().Error();
    testing::WriteShot(image, std::string("select-level-screenshot") + shape.suffix + ".png");

    const float h = static_cast<float>(shape.height);
    const auto& buttons = panel->listPages[1]->listBtns;
    const LevelBtn* passed = buttons[0].get();   // level 25
    const LevelBtn* current = buttons[5].get();  // level 30
    const LevelBtn* locked = buttons[6].get();   // level 31
    ASSERT_EQ(current->level, 30);
    EXPECT_GT(ShareIn(image, passed->gameObject(), {0.2f, 0.4f}, {0.8f, 0.9f}, kGreen, h), 0.3f);
    EXPECT_GT(ShareIn(image, passed->doneObj.get(), {0.1f, 1.03f}, {0.9f, 1.25f}, kGold, h), 0.1f)
        << "gold stars under the passed level";
    EXPECT_GT(ShareIn(image, current->gameObject(), {0.1f, 0.4f}, {0.9f, 0.9f}, kOrange, h), 0.3f);
    EXPECT_LT(ShareIn(image, locked->gameObject(), {0.1f, 0.1f}, {0.9f, 0.9f}, kGreen, h), 0.02f);
    EXPECT_GT(ShareIn(image, locked->gameObject(), {0.3f, 0.3f}, {0.7f, 0.7f}, kGold, h), 0.1f)
        << "the gold lock on the grey button";
    EXPECT_LT(ShareIn(image, locked->gameObject(), {0.1f, 1.03f}, {0.9f, 1.25f}, kGold, h), 0.02f)
        << "no stars under a locked level";
  }
  testing::LoadUiArtFor(1080, 1920);
}

}  // namespace
}  // namespace tov
