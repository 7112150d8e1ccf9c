// The level grid of an extra family on the real game scene: which page it
// opens on, which levels are open, and what a press starts.
#include "game/screens/level_challenge_panel.h"

#include <gtest/gtest.h>

#include "engine/store/player_prefs.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/message_panel.h"
#include "game/services/master_control.h"
#include "tests/game/scenes/app_scenes_fixture.h"

namespace tov {
namespace {

using test::AppScenes;

// A null component counts as closed, and so does an active panel below an inactive parent.
bool Open(const Component* c) {
  return c && c->gameObject()->activeInHierarchy();
}

struct ChallengeGrid : ::testing::Test {
  // A stored level is the next one to play, so mainLevel 52 means that 51 are passed. The scene
  // must be playing and have settled before the panel is opened, since SetUp reads the stored
  // levels and picks the page.
  void Start(int mainLevel, GameMode mode, int familyLevel) {
    PrefInfo::SetTotalUnlockedLevel(mainLevel, GameMode::Mode0);
    PrefInfo::SetTotalUnlockedLevel(familyLevel, mode);
    ASSERT_TRUE(game.StepUntil([] { return GameController::Instance->isPlaying; }, 3.0f));
    game.StepSeconds(0.6f);
    panel = LevelChallengePanel::Instance.get();
    ASSERT_NE(panel, nullptr);
    panel->SetUp(mode);
    ASSERT_TRUE(Open(panel));
  }

  // "L" locked, "C" played, "N" the next to play, "-" not on the page.
  std::string Looks() const {
    // The order of the checks matters: a hidden button gives "-" whatever its other flags say, and
    // a locked one gives "L" even if it is also selected.
    std::string out;
    for (const auto& b : panel->buttons)
      out += !b->gameObject()->activeSelf() ? '-' : b->isLocked ? 'L' : b->isSelected ? 'N' : 'C';
    return out;
  }
  int FirstLevel() const { return panel->buttons.front()->level; }

  // The comma expression clears the store and the language before the scene is constructed, and
  // its value is the scene name "Game".
  AppScenes game{(PlayerPrefs::UseFreshMemoryStore(), Localization::Reset(), "Game")};
  LevelChallengePanel* panel = nullptr;
};

TEST_F(ChallengeGrid, OpensOnThePageOfTheNextLevelWithLevelsOpenUpToIt) {
  // Level 14 lies on page 1-16: 13 played, then the next one. Levels 15 and 16 stay locked
  // although 40 are open, because the family's own progress has not reached them.
  Start(52, GameMode::Mode1, 14);  // 40 levels opened by the main family
  EXPECT_EQ(FirstLevel(), 1);
  EXPECT_EQ(Looks(), "CCCCCCCCCCCCCNLL");
  EXPECT_FALSE(panel->prevBtn->activeSelf());
  EXPECT_TRUE(panel->nextBtn->activeSelf());
  EXPECT_EQ(panel->nextText->text, "17-32 >");
  EXPECT_TRUE(panel->unlockObj->activeSelf());
  EXPECT_FALSE(panel->lockObj->activeSelf());
  EXPECT_EQ(panel->modeNameText->text, Localization::Get("/Common/Mode1"));

  panel->Next();
  EXPECT_EQ(FirstLevel(), 17);
  EXPECT_EQ(Looks(), "LLLLLLLLLLLLLLLL");
  EXPECT_EQ(panel->previousText->text, "< 1-16");
  // Three presses already lead from 17 over 33 and 49 to 65; the other three must change nothing.
  for (int i = 0; i < 6; ++i) panel->Next();  // stops at the family's last page
  EXPECT_EQ(FirstLevel(), 65);
  EXPECT_EQ(Looks(), "LLLLLL----------") << "Mode1 ends at 70";
  EXPECT_FALSE(panel->nextBtn->activeSelf());
  for (int i = 0; i < 9; ++i) panel->Previous();
  EXPECT_EQ(FirstLevel(), 1);
}

TEST_F(ChallengeGrid, TheMainFamilysProgressCapsTheOpenLevels) {
  // The page follows the stored level, (30 - 1) / 16 = 1, so it starts at 17. The marks follow the
  // cap instead: 17 to 19 played, 20 next, 21 to 32 locked.
  Start(26, GameMode::Mode1, 30);  // 15 and 20 passed: 20 levels open
  EXPECT_EQ(FirstLevel(), 17) << "the page of level 30";
  EXPECT_EQ(Looks(), "CCCNLLLLLLLLLLLL") << "open up to level 20";
}

TEST_F(ChallengeGrid, AClosedFamilyShowsTheLockInsteadOfTheGrid) {
  Start(10, GameMode::Mode3, 1);
  EXPECT_TRUE(panel->lockObj->activeSelf());
  EXPECT_FALSE(panel->unlockObj->activeSelf());
  EXPECT_EQ(panel->modePreviewImg->sprite, "lock");
  EXPECT_EQ(panel->lockText->text, Localization::Get("/FinishMode/KeepPlayingText"));
}

TEST_F(ChallengeGrid, ALockedLevelSaysSoAndAnOpenOneIsStarted) {
  Start(52, GameMode::Mode2, 6);
  // Buttons count from 0 on a page starting at 1, so index 9 is level 10, beyond the next level 6.
  panel->buttons[9]->Select();  // level 10
  EXPECT_TRUE(Open(MessagePanel::Instance.get()));
  EXPECT_EQ(MessagePanel::Instance->messageText->text,
            Localization::Get("/FinishMode/KeepPlayingText"));
  EXPECT_TRUE(Open(panel));
  MessagePanel::Instance->Close();

  panel->buttons[3]->Select();  // level 4, played before
  game.StepSeconds(1.2f);
  EXPECT_FALSE(Open(panel));
  EXPECT_EQ(GameController::Instance->currentMode, GameMode::Mode2);
  EXPECT_EQ(GameController::Instance->currentLevel, 4);
}

// The family's level 3 plays no part here: the main family resumes at its own stored level.
TEST_F(ChallengeGrid, PlayNormalLevelGoesBackToTheMainFamily) {
  Start(52, GameMode::Mode1, 3);
  panel->PlayNormalLevel();
  game.StepSeconds(1.2f);
  EXPECT_FALSE(Open(panel));
  EXPECT_EQ(GameController::Instance->currentMode, GameMode::Mode0);
  EXPECT_EQ(GameController::Instance->currentLevel, 52);
}

TEST_F(ChallengeGrid, UnlockAllOpensEveryLevel) {
  // The state must be set before Start, because Start opens the panel. With the main family at
  // level 1, Mode3 would otherwise show its lock.
  if (!MasterControl::Instance)
    game.world.CreateGameObject("MasterControl")->AddComponent<MasterControl>();
  MasterControl::Instance->adsState = AdsState::UnlockAll;
  Start(1, GameMode::Mode3, 1);
  EXPECT_FALSE(panel->lockObj->activeSelf());
  // Every level reads as played and none as next, although the stored level is 1.
  EXPECT_EQ(Looks(), "CCCCCCCCCCCCCCCC");
  panel->buttons[11]->Select();
  game.StepSeconds(1.2f);
  EXPECT_EQ(GameController::Instance->currentMode, GameMode::Mode3);
  EXPECT_EQ(GameController::Instance->currentLevel, 12);
}

}  // namespace
}  // namespace tov
