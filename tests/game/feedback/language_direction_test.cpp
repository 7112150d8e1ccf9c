// The game scene turns its UI round when the player picks Arabic on the
// language panel, and back when another language is picked: the switch
// lays the screens out anew at once.
#include "game/feedback/language_direction.h"

#include <gtest/gtest.h>

#include "engine/input/screen.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/feedback/localization.h"
#include "game/screens/language_panel.h"
#include "tests/game/scenes/app_scenes_fixture.h"

namespace tov {
namespace {

using test::AppScenes;

// Searches depth and breadth of each loaded scene and answers the first object of that name, or
// null. The true argument takes in inactive objects, so closed panels are searched as well.
RectTransform* Find(World& world, const char* name) {
  for (const auto& scene : world.scenes())
    for (GameObject* root : world.RootObjects(scene.get()))
      for (RectTransform* rt : root->GetComponentsInChildren<RectTransform>(true))
        if (rt->gameObject()->name == name) return rt;
  return nullptr;
}

TEST(LanguageDirection, PickingArabicMirrorsTheScreensAndEnglishTurnsThemBack) {
  // The comma expression clears the stored language and the loaded vocabulary before the scene is
  // built, and then yields the scene name as the only argument.
  AppScenes game{(PlayerPrefs::UseFreshMemoryStore(), Localization::Reset(), "Game")};
  EventSystem* events = game.world.GetSystem<EventSystem>();
  ASSERT_NE(events, nullptr);
  ASSERT_TRUE(LanguagePanel::Instance);
  RectTransform* settings = Find(game.world, "SettingsButton");
  ASSERT_NE(settings, nullptr);
  // Copied by value, so it still holds the left-to-right place after the layout has turned.
  const Rect ltr = settings->screenRect();
  const float screenWidth = static_cast<float>(game.world.GetSystem<ScreenState>()->width());
  EXPECT_EQ(events->layoutDirection(), LayoutDirection::LeftToRight);

  LanguagePanel::Instance->Select("ar");
  game.Step();
  EXPECT_EQ(events->layoutDirection(), LayoutDirection::RightToLeft);
  const Rect rtl = settings->screenRect();
  // Mirroring puts the new left edge as far from the left as the old right edge was from the
  // right: on a 1000 wide screen, 900 to 980 becomes 20 to 100.
  EXPECT_NEAR(rtl.x, screenWidth - ltr.xMax(), 0.5f) << "the corner button went to the other side";
  EXPECT_NEAR(rtl.y, ltr.y, 0.5f);
  EXPECT_TRUE(settings->mirrored());

  LanguagePanel::Instance->Select("fr");
  game.Step();
  EXPECT_EQ(events->layoutDirection(), LayoutDirection::LeftToRight);
  EXPECT_NEAR(settings->screenRect().x, ltr.x, 0.5f);
}

}  // namespace
}  // namespace tov
