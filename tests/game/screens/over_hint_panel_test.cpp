// The out-of-hints panel: the hint button with no hint left opens it, and
// its video grants the level's hint for good without touching the wallet.
#include "game/screens/over_hint_panel.h"

#include "game/economy/pref_info.h"
#include "tests/game/screens/game_ui_fixture.h"

namespace tov::test {
namespace {

class OverHintPanelTest : public GameUIFixture {
 protected:
  void SetUp() override {
    GameUIFixture::SetUp();
    PrefInfo::SetHint(0);
    game->SetUp(20, GameMode::Mode0, false, false);  // a level with a picture hint
    ASSERT_TRUE(hud->hintButton->activeSelf());
  }

  void OpenOffer() {
    Press("HintButton");
    ASSERT_TRUE(Active(overHintPanel));
  }
};

TEST_F(OverHintPanelTest, OpensFrozenWhenNoHintIsLeftAndTakesNothing) {
  OpenOffer();
  EXPECT_FALSE(Active(hintPanel));
  EXPECT_EQ(world.timeScale(), 0.0f);
  EXPECT_FALSE(game->canTap);
  EXPECT_FALSE(PlayerPrefs::HasKey("HintMode020"));
  EXPECT_EQ(PrefInfo::TotalHint(), 0);

  overHintPanel->Close();
  Step();
  EXPECT_FALSE(Active(overHintPanel));
  EXPECT_EQ(world.timeScale(), 1.0f);
  EXPECT_FALSE(game->canTap) << "taps come back 0.2 s after the close";
  StepSeconds(0.2f);
  EXPECT_TRUE(game->canTap);
}

TEST_F(OverHintPanelTest, AWatchedVideoShowsTheHintOverAFrozenRunAndKeepsItFree) {
  hub->localAdAnswer = MasterControl::LocalAdAnswer::Grant;
  OpenOffer();
  overHintPanel->WatchAds();
  EXPECT_FALSE(Active(overHintPanel));
  EXPECT_TRUE(Active(hintPanel));
  EXPECT_EQ(world.timeScale(), 0.0f) << "the run stays frozen under the hint";
  EXPECT_EQ(PlayerPrefs::GetInt("HintMode020"), 1);
  EXPECT_EQ(PrefInfo::TotalHint(), 0) << "the video pays, not the wallet";
  EXPECT_TRUE(Logged("REWARDAD_SKIP_020"));
  StepSeconds(1.0f);
  EXPECT_FALSE(game->canTap) << "no tap counts while the hint is open";

  hintPanel->Close();
  Step(20);
  EXPECT_EQ(world.timeScale(), 1.0f);
  StepSeconds(0.22f);
  EXPECT_TRUE(game->canTap);

  game->Retry();
  Press("HintButton");
  EXPECT_TRUE(Active(hintPanel)) << "the next attempt shows it for free";
  EXPECT_FALSE(Active(overHintPanel));
}

TEST_F(OverHintPanelTest, ARefusedOrLateVideoChangesNothing) {
  hub->localAdAnswer = MasterControl::LocalAdAnswer::Refuse;
  OpenOffer();
  overHintPanel->WatchAds();
  EXPECT_TRUE(Active(overHintPanel)) << "no video ready: the offer stays";
  EXPECT_FALSE(PlayerPrefs::HasKey("HintMode020"));

  // An answer that comes after the player closed the offer grants nothing.
  hub->localAdAnswer = MasterControl::LocalAdAnswer::Hold;
  overHintPanel->WatchAds();
  overHintPanel->Close();
  Step(20);
  hub->AnswerLocalAd(true);
  Step();
  EXPECT_FALSE(PlayerPrefs::HasKey("HintMode020"));
  EXPECT_FALSE(Active(hintPanel));
  EXPECT_FALSE(Logged("REWARDAD_SKIP_020"));
}

TEST_F(OverHintPanelTest, UnlockAllGrantsAtOnceWithoutAVideo) {
  hub->adsState = AdsState::UnlockAll;
  hub->localAdAnswer = MasterControl::LocalAdAnswer::Refuse;
  overHintPanel->SetUp(false);
  overHintPanel->WatchAds();
  EXPECT_TRUE(Active(hintPanel));
  EXPECT_EQ(PlayerPrefs::GetInt("HintMode020"), 1);
  EXPECT_FALSE(Logged("REWARDAD_SKIP_020"));
}

// The challenge levels' maps ask for their own hint and draw none: the hint
// the player pays for is the challenge tip.
TEST_F(OverHintPanelTest, AMapWithoutAHintOfItsOwnShowsTheChallengeTip) {
  PrefInfo::SetHint(1);
  game->SetUp(21, GameMode::Mode0, false, false);  // a map of that kind
  ASSERT_TRUE(hud->hintButton->activeSelf());
  Press("HintButton");
  EXPECT_EQ(PrefInfo::TotalHint(), 0);
  ASSERT_TRUE(Active(hintPanel));
  EXPECT_FALSE(hintPanel->messageText->text.empty());
  EXPECT_EQ(world.timeScale(), 0.0f);
}

}  // namespace
}  // namespace tov::test
