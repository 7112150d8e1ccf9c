// The hint panel as the game scene builds it: a level's text hint freezes
// the run until the panel is closed, and taps count again 0.2 s later.
#include "game/screens/hint_panel.h"

#include <gtest/gtest.h>

#include "engine/store/player_prefs.h"
#include "engine/ui/button.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/game_ui.h"
#include "tests/game/scenes/app_scenes_fixture.h"

namespace tov {
namespace {

using test::AppScenes;

bool Open(const Component* c) {
  return c && c->gameObject()->activeInHierarchy();
}

// A fresh app scene for each test. Members are built in the order they are declared, so the whole
// scene in game exists before the constructor body runs and panel starts as null. The body then
// waits for the scene's own first level before it sets up level 1 itself.
struct HintOnScene : ::testing::Test {
  HintOnScene() {
    EXPECT_TRUE(game.StepUntil([] { return GameController::Instance->isPlaying; }, 3.0f));
    game.StepSeconds(0.6f);
    GameController::Instance->SetUp(1, GameMode::Mode0, true, false);  // with the HUD
    panel = HintPanel::Instance.get();
  }
  Button* OkButton() const {
    for (Button* b : panel->gameObject()->GetComponentsInChildren<Button>(true))
      if (b->gameObject()->name == "OkButton") return b;
    return nullptr;
  }

  // The comma expression runs from left to right and only its last operand, "Game", reaches
  // AppScenes. The empty store, the reset texts and the two hints are therefore in place before
  // the scene is built; set afterwards, the scene would start from whatever values an earlier test
  // had left.
  AppScenes game{
      (PlayerPrefs::UseFreshMemoryStore(), Localization::Reset(), PrefInfo::SetHint(2), "Game")};
  HintPanel* panel = nullptr;
};

TEST_F(HintOnScene, ATextHintFreezesTheRunUntilClosedAndTapsComeBackLater) {
  ASSERT_NE(panel, nullptr);
  GameUI::Instance->Hint();
  ASSERT_TRUE(Open(panel));
  EXPECT_EQ(PrefInfo::TotalHint(), 1) << "one hint paid";
  EXPECT_EQ(game.world.timeScale(), 0.0f);
  EXPECT_FALSE(GameController::Instance->canTap);
  EXPECT_TRUE(panel->messageText->gameObject()->activeSelf());
  EXPECT_FALSE(panel->hintImg->gameObject()->activeSelf());
  EXPECT_EQ(panel->messageText->text, Localization::Get("/Hint/Level1"));

  // Two seconds pass with the time scale at 0, which shows that no timer closes the panel.
  game.StepSeconds(2.0f);
  EXPECT_TRUE(Open(panel)) << "it waits for the player";
  Button* ok = OkButton();
  ASSERT_NE(ok, nullptr);
  ASSERT_TRUE(ok->Click());
  // The close clip runs on real time, frozen as the run is.
  ASSERT_TRUE(game.StepUntil([this] { return !Open(panel); }, 1.0f));
  EXPECT_EQ(game.world.timeScale(), 1.0f) << "the run goes on at once";
  EXPECT_FALSE(GameController::Instance->canTap);
  // 0.22 s is just past the 0.2 s pause on taps, which starts when the panel closes.
  game.StepSeconds(0.22f);
  EXPECT_TRUE(GameController::Instance->canTap);

  // The first call took the count from 2 to 1. This one opens the panel again and leaves it at 1.
  GameUI::Instance->Hint();
  EXPECT_TRUE(Open(panel));
  EXPECT_EQ(PrefInfo::TotalHint(), 1) << "the level's hint is paid once";
}

TEST_F(HintOnScene, APictureHintShowsThePictureInsteadOfTheText) {
  ASSERT_NE(panel, nullptr);
  panel->SetUp(HintPicture{"star"}, false);
  ASSERT_TRUE(Open(panel));
  EXPECT_FALSE(panel->messageText->gameObject()->activeSelf());
  EXPECT_TRUE(panel->hintImg->gameObject()->activeSelf());
  EXPECT_EQ(panel->hintImg->sprite, "star");
  EXPECT_EQ(game.world.timeScale(), 0.0f);
}

}  // namespace
}  // namespace tov
