/*
 * Tests the app controller from the first start to the unlock rules: the starting rating, the
 * filled wallet, the way to the home screen, the launch of a chosen level and the level counts of
 * the extra families. Most tests run real scenes through AppScenes and move time on by stepping,
 * because screens and levels appear after delays. Preferences outlive a scene, so a test empties
 * the store and writes its progress before it starts the scene that reads them.
 */
#include "game/levelflow/controller.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/store/player_prefs.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/levelflow/game_controller.h"
#include "game/levelflow/menu_controller.h"
#include "game/screens/finish_endless_panel.h"
#include "game/screens/home.h"
#include "game/services/master_control.h"
#include "tests/game/scenes/app_scenes_fixture.h"

namespace tov {
namespace {

using test::AppScenes;

// A null component counts as closed, and so does one whose own object is active under an inactive
// parent.
bool Open(const Component* c) {
  return c && c->gameObject()->activeInHierarchy();
}

// Gives 0 when no rating was written, which lies below every range checked here.
float Rating() {
  return PlayerPrefs::GetFloat("IQ", 0.0f);
}

TEST(Controller, TheFirstStartWritesTheRatingOnceAndLaterStartsLeaveIt) {
  PlayerPrefs::UseFreshMemoryStore();
  float first = 0.0f;
  {
    AppScenes game("Game");
    ASSERT_TRUE(Controller::Instance);
    EXPECT_EQ(game.world.targetFrameRate(), Controller::kTargetFrameRate);
    EXPECT_EQ(PlayerPrefs::GetInt("IQTest", 0), 1);
    first = Rating();
    // The range fits one level of the first band: 80 + 0.35 to 80 + 0.45.
    EXPECT_GE(first, 80.35f);
    EXPECT_LE(first, 80.45f);
  }
  // A rating computed anew for 150 levels would be at least 80 + 34.65 + 7.65 = 122.3, so an equal
  // value proves that the second start did not write.
  PrefInfo::SetTotalUnlockedLevel(150, GameMode::Mode0);
  AppScenes again("Game");
  EXPECT_EQ(Rating(), first);
}

TEST(Controller, TheRatingAddsLessPerLevelTheFurtherThePlayerGot) {
  struct Case {
    int unlocked;
    float low, high;
  };
  // The first 99 levels add 0.35 to 0.45 each, the next 100 add 0.15 to 0.25 and the rest 0.05 to
  // 0.1. For 275 that is 99 + 100 + 76 levels, so the rating lies between 133.45 and 157.15.
  const Case cases[] = {
      {0, 80.0f, 80.0f},
      {99, 80.0f + 99 * 0.35f, 80.0f + 99 * 0.45f},
      {150, 80.0f + 99 * 0.35f + 51 * 0.15f, 80.0f + 99 * 0.45f + 51 * 0.25f},
      {275, 80.0f + 99 * 0.35f + 100 * 0.15f + 76 * 0.05f,
       80.0f + 99 * 0.45f + 100 * 0.25f + 76 * 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unlocked);
    const float rating = Controller::FirstRunRating(c.unlocked);
    EXPECT_GE(rating, c.low - 1e-3f);
    EXPECT_LE(rating, c.high + 1e-3f);
  }
}

TEST(Controller, UnderUnlockAllEveryStartFillsTheWallet) {
  PlayerPrefs::UseFreshMemoryStore();
  AppScenes scenes("Loader");  // the service hub comes with the loader and stays
  ASSERT_TRUE(MasterControl::Instance);
  // Has to be set while the loader is still running, before the controller starts and fills the
  // wallet.
  MasterControl::Instance->adsState = AdsState::UnlockAll;
  // The final amount equals the constant and not the constant plus 3, so the coins are replaced,
  // not added to.
  PrefInfo::SetCoin(3);
  ASSERT_TRUE(scenes.StepUntil([] { return static_cast<bool>(Controller::Instance); }, 5.0f));
  EXPECT_EQ(PrefInfo::GetCoin(), Controller::kUnlockAllCoins);
  EXPECT_EQ(PrefInfo::GetGem(), Controller::kUnlockAllGems);
  EXPECT_EQ(PrefInfo::TotalHint(), Controller::kUnlockAllHints);
}

TEST(Controller, ASecondAppControllerKeepsTheFirstAndWritesNothing) {
  PlayerPrefs::UseFreshMemoryStore();
  AppScenes game("Game");
  Controller* first = Controller::Instance.get();
  ASSERT_NE(first, nullptr);
  PlayerPrefs::SetInt("IQTest", 0);  // would make a first start write again
  // The last check wants kTargetFrameRate back, so the frame rate is set even when the added
  // controller is not the one that is kept.
  game.world.SetTargetFrameRate(30);
  game.world.CreateGameObject("Controller 2")->AddComponent<Controller>();
  EXPECT_EQ(Controller::Instance.get(), first);
  EXPECT_EQ(PlayerPrefs::GetInt("IQTest", 0), 0);
  EXPECT_EQ(game.world.targetFrameRate(), Controller::kTargetFrameRate);
}

TEST(Controller, TheHomeScreenComesAfterTheDelayWithItsLevelBuiltBehindTheOverlay) {
  PlayerPrefs::UseFreshMemoryStore();
  PrefInfo::SetTotalUnlockedLevel(3, GameMode::Mode0);
  AppScenes game("Game");
  Controller* app = Controller::Instance.get();
  ASSERT_NE(app, nullptr);
  LoadingLevel* overlay = app->loadingLevel.get();
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(Open(Home::Instance.get()));
  // From here the steps add up: after 0.4 s the fill of 0.38 s is complete, after 0.6 s the level
  // due at 0.5 s is built, and after 1.1 s the overlay due to go at 1.0 s is closed.
  ASSERT_TRUE(game.StepUntil([] { return Open(Home::Instance.get()); }, 1.0f));
  EXPECT_TRUE(Open(overlay)) << "the overlay covers the level being built";
  EXPECT_FALSE(GameController::Instance->isPlaying);
  // The fill takes 0.38 s; the level is built 0.5 s after the home screen
  // came, and the overlay goes 0.5 s after that.
  game.StepSeconds(0.4f);
  EXPECT_FLOAT_EQ(overlay->loadImg->fillAmount(), 1.0f);
  game.StepSeconds(0.2f);
  EXPECT_TRUE(GameController::Instance->isPlaying);
  // The level built behind the home screen follows the stored progress of 3, not the first level.
  EXPECT_EQ(GameController::Instance->currentLevel, 3);
  EXPECT_TRUE(Open(overlay));
  game.StepSeconds(0.5f);
  EXPECT_FALSE(Open(overlay));
  EXPECT_TRUE(Open(Home::Instance.get()));
}

struct Menu : ::testing::Test {
  // The comma expression empties the store before the scene is built. The constructor body would
  // be too late, since members are initialised before it runs.
  Menu() : game((PlayerPrefs::UseFreshMemoryStore(), "Game")) {
    EXPECT_TRUE(game.StepUntil([] { return GameController::Instance->isPlaying; }, 3.0f));
    game.StepSeconds(0.6f);  // the overlay has gone
  }
  AppScenes game;
};

TEST_F(Menu, PlayChallengeRefusesALevelTheFamilyDoesNotHave) {
  // Covers both ends: 276 and 61 lie one past the last level of their families, while 0 and -4 lie
  // below the first.
  for (const auto& [level, mode] :
       {std::pair{276, GameMode::Mode0}, std::pair{0, GameMode::Mode0},
        std::pair{-4, GameMode::Mode2}, std::pair{61, GameMode::Mode3}}) {
    SCOPED_TRACE(std::to_string(level) + " of " + GameModeName(mode));
    Controller::Instance->PlayChallenge(level, mode, true);
    EXPECT_TRUE(Open(FinishEndlessPanel::Instance.get()));
    EXPECT_EQ(
        FinishEndlessPanel::Instance->messageText->text,
        Localization::Get("/Common/AvailableNextUpdateText", "/Common/AvailableNextUpdateText"));
    EXPECT_FALSE(Open(Home::Instance.get()));
    EXPECT_TRUE(Home::Instance->isStarted) << "the home screen stays blocked";
    // A level that is accepted gets built within 0.6 s, so after 1.5 s an unchanged level shows
    // that no build was waiting.
    game.StepSeconds(1.5f);
    EXPECT_EQ(GameController::Instance->currentLevel, 1) << "nothing was prepared";
    // Closing also takes back isStarted, so the next case begins from the same open home screen.
    FinishEndlessPanel::Instance->Close();
    game.StepSeconds(0.5f);
    EXPECT_FALSE(Open(FinishEndlessPanel::Instance.get()));
    EXPECT_TRUE(Open(Home::Instance.get())) << "closing the notice leaves the home screen up";
    EXPECT_FALSE(Home::Instance->isStarted);
  }
}

TEST_F(Menu, PlayChallengePreparesTheLastLevelBehindTheOverlayAndHidesTheHome) {
  // 275 is the last level that is accepted, the counterpart of the refused 276.
  Controller::Instance->PlayChallenge(275, GameMode::Mode0, true);
  EXPECT_TRUE(Home::Instance->isStarted);
  EXPECT_TRUE(Open(Controller::Instance->loadingLevel.get()));
  game.StepSeconds(0.6f);
  EXPECT_EQ(GameController::Instance->currentLevel, 275);
  EXPECT_FALSE(Open(FinishEndlessPanel::Instance.get()));
  EXPECT_TRUE(Open(Home::Instance.get())) << "hidden by its animation, still taking the tap";
}

TEST(Controller, UnlockThresholdsOfTheExtraFamilies) {
  PlayerPrefs::UseFreshMemoryStore();
  World world;
  // A bare world is enough, as these two lookups need only the component and the stored progress.
  auto* app = world.CreateGameObject("Controller")->AddComponent<Controller>();
  struct Case {
    int level;
    int row;
    bool isFirst;
  };
  // The row is -1 when the level is no threshold. Level 15 is the first of row 0 and 20 a later
  // one, 16 lies between two thresholds, and 1000 is beyond them all.
  for (const Case& c :
       {Case{15, 0, true}, Case{20, 0, false}, Case{16, -1, false}, Case{25, 1, true},
        Case{270, 1, false}, Case{275, 2, true}, Case{280, 2, false}, Case{1000, -1, false}}) {
    SCOPED_TRACE(c.level);
    // Starts as the opposite of the expected value, so a call that leaves the output untouched
    // fails, also when it returns -1.
    bool isFirst = !c.isFirst;
    EXPECT_EQ(app->IsAtUnlockLevel(c.level, isFirst), c.row);
    EXPECT_EQ(isFirst, c.isFirst);
  }
  // Inside this test the name now means the struct and hides the function Open above.
  struct Open {
    int unlocked;
    GameMode mode;
    int levels;
  };
  // A threshold has to be passed, not just reached: 15 opens nothing in Mode1 and 16 opens 10
  // levels. At 300 the counts are 70 for Mode1 and 60 for Mode3, which is why 61 is refused above.
  for (const Open& o : {Open{52, GameMode::Mode1, 40}, Open{15, GameMode::Mode1, 0},
                        Open{16, GameMode::Mode1, 10}, Open{300, GameMode::Mode3, 60},
                        Open{300, GameMode::Mode1, 70}, Open{36, GameMode::Mode3, 10}}) {
    SCOPED_TRACE(std::to_string(o.unlocked) + " " + GameModeName(o.mode));
    // The extra families open by progress in Mode0, whichever mode is asked about.
    PrefInfo::SetTotalUnlockedLevel(o.unlocked, GameMode::Mode0);
    EXPECT_EQ(app->GetMaxLevel(o.mode), o.levels);
  }
}

}  // namespace
}  // namespace tov
