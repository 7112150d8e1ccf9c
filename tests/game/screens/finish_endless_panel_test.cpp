// The end-of-content notice in the game scene: a family's last level leads
// to it, and closing it leaves the home screen up with its caption current.
#include "game/screens/finish_endless_panel.h"

#include <gtest/gtest.h>

#include "engine/store/player_prefs.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/home.h"
#include "tests/game/scenes/app_scenes_fixture.h"

namespace tov {
namespace {

using test::AppScenes;

bool Open(const Component* c) {
  return c && c->gameObject()->activeInHierarchy();
}

TEST(FinishEndlessPanel, TheNextLevelAfterAFamilysLastOpensItAndClosingShowsTheHome) {
  PlayerPrefs::UseFreshMemoryStore();
  Localization::Reset();  // English, whatever an earlier test left
  PrefInfo::SetTotalUnlockedLevel(5, GameMode::Mode0);
  AppScenes game("Game");
  ASSERT_TRUE(game.StepUntil([] { return GameController::Instance->isPlaying; }, 3.0f));
  game.StepSeconds(0.6f);
  GameController* play = GameController::Instance.get();
  play->SetUp(70, GameMode::Mode1, false, false);  // Mode1 has 70 levels
  play->NextLevel();
  FinishEndlessPanel* panel = FinishEndlessPanel::Instance.get();
  ASSERT_TRUE(Open(panel));
  EXPECT_EQ(panel->messageText->text, Localization::Get("/Common/AvailableNextUpdateText"));
  EXPECT_NE(play->currentLevel, 71) << "nothing past the last level is set up";

  PrefInfo::SetTotalUnlockedLevel(6, GameMode::Mode0);  // progress made meanwhile
  panel->Close();
  game.StepSeconds(0.5f);
  EXPECT_FALSE(Open(panel));
  ASSERT_TRUE(Open(Home::Instance.get()));
  EXPECT_EQ(Home::Instance->levelText->text, Home::LevelCaption(6, 275));
}

}  // namespace
}  // namespace tov
