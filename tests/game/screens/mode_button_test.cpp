// The home screen's buttons of the extra families: when they open, what
// their notice says and what a press starts, on the real game scene.
#include "game/screens/mode_button.h"

#include <gtest/gtest.h>

#include "engine/store/player_prefs.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/levelflow/controller.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/home.h"
#include "game/screens/message_panel.h"
#include "game/services/master_control.h"
#include "tests/game/scenes/app_scenes_fixture.h"

namespace tov {
namespace {

using test::AppScenes;

bool Open(const Component* c) {
  return c && c->gameObject()->activeInHierarchy();
}

ModeButton* ButtonOf(GameMode mode) {
  for (ModeButton* b : Home::Instance->gameObject()->GetComponentsInChildren<ModeButton>(true))
    if (b->mode == mode) return b;
  return nullptr;
}

// The game scene with the home screen up and its level built behind it.
struct HomeWithModes {
  HomeWithModes(int mainLevel, GameMode mode, int familyLevel, bool unlockAll = false)
      : game((PlayerPrefs::UseFreshMemoryStore(), Localization::Reset(),
              PrefInfo::SetTotalUnlockedLevel(mainLevel, GameMode::Mode0),
              PrefInfo::SetTotalUnlockedLevel(familyLevel, mode), "Game")) {
    if (unlockAll) {
      // The service hub comes with the loader scene; the game scene alone
      // gets one here.
      if (!MasterControl::Instance)
        game.world.CreateGameObject("MasterControl")->AddComponent<MasterControl>();
      MasterControl::Instance->adsState = AdsState::UnlockAll;
    }
    EXPECT_TRUE(game.StepUntil([] { return GameController::Instance->isPlaying; }, 3.0f));
    game.StepSeconds(0.6f);  // the overlay has gone
    button = ButtonOf(mode);
  }
  AppScenes game;
  ModeButton* button = nullptr;
};

std::string MessageText() {
  return MessagePanel::Instance->messageText->text;
}

TEST(ModeButton, LockedBelowLevel15WithTheLevelItOpensAt) {
  HomeWithModes home(14, GameMode::Mode1, 1);
  ASSERT_NE(home.button, nullptr);
  EXPECT_EQ(home.button->currentSprite->sprite, "lock");
  EXPECT_FALSE(home.button->notiObj->activeSelf());
  home.button->OnSelected();
  ASSERT_TRUE(Open(MessagePanel::Instance.get()));
  EXPECT_EQ(MessageText(), Localization::Get("/Common/UnlockEmojiMode") + " 15");
  EXPECT_EQ(MessagePanel::Instance->titleText->text, Localization::Get("/Common/MessageText"));
  home.game.StepSeconds(1.0f);
  EXPECT_EQ(GameController::Instance->currentMode, GameMode::Mode0) << "nothing was started";
}

// Ten levels of a family open each time the main family passes an entry of
// the family's row of the unlock table; the family's stored level is the
// one a press starts, up to the last open one.
TEST(ModeButton, EachFamilyOpensTenLevelsPerThresholdPassed) {
  struct Case {
    int mainLevel;
    GameMode mode;
    int familyLevel;
    bool starts;  // else "keep playing"
    bool notice;
  };
  const Case cases[] = {
      {15, GameMode::Mode1, 1, false, false},  // open family, no level yet: 15 is not below 15
      {16, GameMode::Mode1, 1, true, true},    // 15 passed: levels 1-10
      {16, GameMode::Mode1, 10, true, true},   // the last open level can be played
      {16, GameMode::Mode1, 11, false, false},
      {52, GameMode::Mode1, 40, true, true},   // 15, 20, 45, 50 passed: 40 levels
      {25, GameMode::Mode2, 1, false, false},  // Mode2's first entry is 25
      {26, GameMode::Mode2, 1, true, true},
      {36, GameMode::Mode3, 1, true, true},      // Mode3's first entry is 35
      {300, GameMode::Mode3, 61, false, false},  // all 60 levels played
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(GameModeName(c.mode)) + " level " + std::to_string(c.familyLevel) +
                 " with Mode0 at " + std::to_string(c.mainLevel));
    HomeWithModes home(c.mainLevel, c.mode, c.familyLevel);
    ASSERT_NE(home.button, nullptr);
    EXPECT_NE(home.button->currentSprite->sprite, "lock");
    EXPECT_EQ(home.button->notiObj->activeSelf(), c.notice);
    home.button->OnSelected();
    home.game.StepSeconds(1.2f);
    if (c.starts) {
      EXPECT_FALSE(Open(MessagePanel::Instance.get()));
      EXPECT_EQ(GameController::Instance->currentMode, c.mode);
      EXPECT_EQ(GameController::Instance->currentLevel, c.familyLevel);
      EXPECT_TRUE(Home::Instance->isStarted);
    } else {
      ASSERT_TRUE(Open(MessagePanel::Instance.get()));
      EXPECT_EQ(MessageText(), Localization::Get("/FinishMode/KeepPlayingText"));
      EXPECT_EQ(GameController::Instance->currentMode, GameMode::Mode0);
    }
  }
}

TEST(ModeButton, UnlockAllStartsTheFamilyAtOnce) {
  HomeWithModes home(1, GameMode::Mode2, 7, true);
  ASSERT_NE(home.button, nullptr);
  home.button->OnSelected();
  home.game.StepSeconds(1.2f);
  EXPECT_FALSE(Open(MessagePanel::Instance.get()));
  EXPECT_EQ(GameController::Instance->currentMode, GameMode::Mode2);
  EXPECT_EQ(GameController::Instance->currentLevel, 7);
}

TEST(ModeButton, TheManagerFindsItsButtonsAndStartsAFamilysStoredLevel) {
  HomeWithModes home(1, GameMode::Mode3, 4);
  auto* manager = Home::Instance->gameObject()->GetComponentInChildren<ModeButtonManager>(true);
  ASSERT_NE(manager, nullptr);
  manager->SetUp();
  EXPECT_EQ(manager->buttons.size(), 3u);
  manager->OnSelected(GameMode::Mode3);  // no lock check: the family's stored level
  home.game.StepSeconds(1.2f);
  EXPECT_EQ(GameController::Instance->currentMode, GameMode::Mode3);
  EXPECT_EQ(GameController::Instance->currentLevel, 4);
}

}  // namespace
}  // namespace tov
