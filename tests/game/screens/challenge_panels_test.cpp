// The new-family and finished-family panels on the real game scene.
#include "game/screens/challenge_panels.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/store/player_prefs.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/home.h"
#include "game/services/fire_base_manager.h"
#include "tests/game/scenes/app_scenes_fixture.h"

namespace tov {
namespace {

using test::AppScenes;

// Runs the new-family and finished-family panels inside the loaded game scene and checks where
// each of their buttons leads. The fixture stores progress before the scene loads, waits for play
// to start, and then puts a won main level behind the panel. Each test opens its panel through
// SetUp with a family, presses one way out, and steps time before it reads the controller, the
// wallet or the home screen.
bool Open(const Component* c) {
  return c && c->gameObject()->activeInHierarchy();
}

struct ChallengePanels : ::testing::Test {
  ChallengePanels() {
    // An EXPECT is used because gtest's ASSERT macros return from the function, which a
    // constructor does not allow.
    EXPECT_TRUE(game.StepUntil([] { return GameController::Instance->isPlaying; }, 3.0f));
    game.StepSeconds(0.6f);
    // A main level won: the family announcement comes over the win screen.
    GameController::Instance->SetUp(16, GameMode::Mode0, false, false);
    // Carrying on must pay this amount, so that test expects the earlier coins plus 120.
    GameController::Instance->currentEarnedCoin = 120;
  }
  static bool Logged(const std::string& name) {
    FireBaseManager* analytics = FireBaseManager::Instance.get();
    // A missing manager counts as "not logged", so the test fails on its expectation instead of on
    // a null pointer.
    if (!analytics) return false;
    const auto& events = analytics->loggedEvents;
    return std::find(events.begin(), events.end(), name) != events.end();
  }

  // The comma operator runs these calls from left to right and passes only "Game" to the scene, so
  // the stored levels and hints are in place before anything in the scene can read them.
  AppScenes game{(PlayerPrefs::UseFreshMemoryStore(), Localization::Reset(),
                  PrefInfo::SetTotalUnlockedLevel(17, GameMode::Mode0),
                  PrefInfo::SetTotalUnlockedLevel(3, GameMode::Mode1), PrefInfo::SetHint(4),
                  "Game")};
};

TEST_F(ChallengePanels, TheAnnouncementShowsTheFamilyAndPlayNowStartsItsNextLevel) {
  NewChallengePanel* panel = NewChallengePanel::Instance.get();
  ASSERT_NE(panel, nullptr);
  panel->SetUp(GameMode::Mode1);
  ASSERT_TRUE(Open(panel));
  EXPECT_EQ(panel->modeText->text, Localization::Get("/Common/Mode1"));
  EXPECT_EQ(panel->totalHintText->text, "4");
  // The 3 is the level the fixture stored for Mode1, and PlayNow must start that same level.
  EXPECT_EQ(panel->lvText->text, Localization::Get("/Common/LevelText") + " 3");
  EXPECT_EQ(panel->previewImg->sprite, "medal_bronze");

  panel->OnBack();
  EXPECT_TRUE(Open(panel)) << "the back key does nothing here";

  panel->PlayNow();
  game.StepSeconds(0.5f);
  EXPECT_FALSE(Open(panel));
  EXPECT_EQ(GameController::Instance->currentMode, GameMode::Mode1);
  EXPECT_EQ(GameController::Instance->currentLevel, 3);
  EXPECT_TRUE(Logged("NEWCHALLENGEPANEL_Mode1_PLAYNOW"));
}

TEST_F(ChallengePanels, CarryingOnPaysTheWinAndGoesToTheNextMainLevel) {
  NewChallengePanel* panel = NewChallengePanel::Instance.get();
  panel->SetUp(GameMode::Mode2);
  // Read just before carrying on, so the check measures only what that call pays.
  const int coins = PrefInfo::GetCoin();
  panel->ContinueNormalMode();
  game.StepSeconds(0.5f);
  EXPECT_FALSE(Open(panel));
  EXPECT_EQ(PrefInfo::GetCoin(), coins + 120);
  EXPECT_EQ(GameController::Instance->currentMode, GameMode::Mode0);
  EXPECT_EQ(GameController::Instance->currentLevel, 17);
  EXPECT_TRUE(Logged("NEWCHALLENGEPANEL_Mode2_CONTINUENORMALMODE"));
}

TEST_F(ChallengePanels, TheFinishedFamilyLeadsBackToTheMainLevelsAlsoByTheBackKey) {
  FinishChallengePanel* panel = FinishChallengePanel::Instance.get();
  ASSERT_NE(panel, nullptr);
  GameController::Instance->SetUp(60, GameMode::Mode3, false, false);
  panel->SetUp(GameMode::Mode3);
  ASSERT_TRUE(Open(panel));
  EXPECT_EQ(panel->modeText->text, Localization::Get("/Common/Mode3"));
  EXPECT_EQ(panel->previewImg->sprite, "medal_gold");
  panel->OnBack();
  game.StepSeconds(0.5f);
  EXPECT_FALSE(Open(panel));
  EXPECT_EQ(GameController::Instance->currentMode, GameMode::Mode0);
  // The way back leads to 17, the stored main level, and not to a level counted on from 60.
  EXPECT_EQ(GameController::Instance->currentLevel, 17);
}

TEST_F(ChallengePanels, HomeClearsTheLevelAndShowsTheHomeScreen) {
  FinishChallengePanel* panel = FinishChallengePanel::Instance.get();
  panel->SetUp(GameMode::Mode1);
  panel->OpenHome();
  game.StepSeconds(1.5f);
  EXPECT_FALSE(Open(panel));
  EXPECT_TRUE(Open(Home::Instance.get()));
}

}  // namespace
}  // namespace tov
