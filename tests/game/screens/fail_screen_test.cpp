// The fail screen: the retry button's delay, retry with and without lives,
// the extra life and the free skip for an advertisement, and the rank board
// it shares with the win screen.
#include <gtest/gtest.h>

#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/screens/heart_panel_view.h"
#include "tests/game/screens/result_screens_fixture.h"

namespace tov::test {
namespace {

// Drives the fail screen through its ways out: retry by button or back key, the extra life, the
// free skip and home. Each test sets the number of lives, opens the screen for level 7 and taps
// buttons, while the hub lets it grant or refuse each advertisement by hand. Delays are measured
// in frames of 0.0625 s. The lives must be stored before the screen opens, and opening here
// already spends one frame. The last tests compare the rank board with the win screen's and check
// the translated texts.
void OpenFail(ResultScreens& s, int hearts) {
  PrefInfo::SetHeart(hearts);
  s.game->currentLevel = 7;
  s.game->currentMode = GameMode::Mode0;
  s.fail->SetUp(7);
  s.Step();
}

std::string Score(const LeaderBoard* board, int row) {
  const LeaderBoardElement* e = board->listElements[size_t(row)].get();
  return e->armyScoreTmp->text;
}

TEST(FailScreen, TheRetryButtonShowsTwoSecondsOfGameTimeAfterOpening) {
  ResultScreens s;
  // Sets the screen up directly, because OpenFail would use up one frame of the two seconds. A
  // frame is a sixteenth of a second, which a float holds exactly, so 32 frames make exactly 2 s.
  PrefInfo::SetHeart(3);
  s.fail->SetUp(7);  // opened at the start of a frame: the 2 s count from here
  EXPECT_FALSE(s.fail->retryBtnObj->activeSelf());
  s.Step(31);  // 1.9375 s
  EXPECT_FALSE(s.fail->retryBtnObj->activeSelf());
  s.Step();  // 2 s
  EXPECT_TRUE(s.fail->retryBtnObj->activeSelf());

  // Frozen game time holds the button back.
  s.fail->Close();
  s.FinishClosing();
  s.fail->SetUp(7);
  Time::SetTimeScale(0.0f);
  // Five seconds of frames pass without any game time, so the button still needs its full two
  // seconds once the scale is back at 1.
  s.StepSeconds(5.0f);
  EXPECT_FALSE(s.fail->retryBtnObj->activeSelf());
  Time::SetTimeScale(1.0f);
  s.StepSeconds(2.0f);
  EXPECT_TRUE(s.fail->retryBtnObj->activeSelf());
}

TEST(FailScreen, RetryWithALifeRestartsTheLevelOnceWithoutSpendingIt) {
  for (const bool byBackKey : {false, true}) {
    SCOPED_TRACE(byBackKey ? "back key" : "retry button");
    ResultScreens s;
    OpenFail(s, 2);
    // Long enough for the retry button to appear and for the back key's lock after an opening to
    // run out.
    s.StepSeconds(2.0f);
    // Counted before the retry, so the later check sees exactly one more even though the button or
    // key is used twice.
    const int interstitials = s.Interstitials();
    if (byBackKey) {
      s.PressBack();
      s.PressBack();
    } else {
      s.Tap(s.fail, "Frame/RetryButton");
      s.Tap(s.fail, "Frame/RetryButton");
    }
    s.FinishClosing();
    EXPECT_FALSE(Screens::Open(s.fail));
    EXPECT_TRUE(s.game->isRetry);
    EXPECT_EQ(s.game->currentLevel, 7);
    EXPECT_EQ(s.Interstitials(), interstitials + 1) << "one retry";
    EXPECT_EQ(PrefInfo::GetHeart(), 2);
    EXPECT_FALSE(Screens::Open(s.hearts));
  }
}

TEST(FailScreen, WithoutLivesRetryOpensTheOutOfLivesPanelAndTheBackKeyDoesNothing) {
  ResultScreens s;
  OpenFail(s, 0);
  s.StepSeconds(2.0f);
  ASSERT_TRUE(s.Tap(s.fail, "Frame/RetryButton"));
  EXPECT_TRUE(Screens::Open(s.hearts)) << "no life: the lives are offered instead";
  EXPECT_TRUE(s.hearts->normalObj->activeSelf());
  // The screen must go on taking taps, because the player can close the lives panel without a life
  // and try again.
  EXPECT_TRUE(s.fail->canClick);
  EXPECT_TRUE(Screens::Open(s.fail)) << "the fail screen stays under it";
  EXPECT_FALSE(s.game->isRetry);

  // Closed without a life, the back key on the fail screen does nothing.
  ASSERT_TRUE(s.Tap(s.hearts, "Frame/CloseButton"));
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.hearts));
  // Waits out the back key's lock, so that the press is really delivered and its lack of effect
  // comes from the missing life.
  s.StepSeconds(1.0f);
  s.PressBack();
  s.FinishClosing();
  EXPECT_TRUE(Screens::Open(s.fail));
  EXPECT_FALSE(Screens::Open(s.hearts));
  EXPECT_FALSE(s.game->isRetry);

  // Every tap offers the lives again.
  ASSERT_TRUE(s.Tap(s.fail, "Frame/RetryButton"));
  EXPECT_TRUE(Screens::Open(s.hearts));
}

TEST(FailScreen, ALifeFromTheOutOfLivesPanelClosesItAndRetriesHalfASecondLater) {
  ResultScreens s;
  OpenFail(s, 0);
  s.StepSeconds(2.0f);
  ASSERT_TRUE(s.Tap(s.fail, "Frame/RetryButton"));
  ASSERT_TRUE(Screens::Open(s.hearts));

  // A refused advertisement changes nothing.
  ASSERT_TRUE(s.Tap(s.hearts, HeartPanelPaths::kOfferButton));
  s.hub->AnswerLocalAd(false);
  s.StepSeconds(1.0f);
  EXPECT_TRUE(Screens::Open(s.hearts));
  EXPECT_EQ(PrefInfo::GetHeart(), 0);

  ASSERT_TRUE(s.Tap(s.hearts, HeartPanelPaths::kOfferButton));
  s.hub->AnswerLocalAd(true);
  // The life is stored as soon as the advertisement is granted; only closing the panel and
  // restarting the level wait.
  EXPECT_EQ(PrefInfo::GetHeart(), 1);
  EXPECT_EQ(s.Events("HEARTPANEL_REWARD_GETHEART"), 1);
  // The look follows the count at once: one life is still below the cap.
  EXPECT_TRUE(s.hearts->normalObj->activeSelf());
  // Half a second is eight frames. Checking after seven and after nine leaves the eighth frame
  // itself open.
  s.Step(7);  // 0.4375 s
  EXPECT_TRUE(Screens::Open(s.hearts));
  EXPECT_FALSE(s.game->isRetry);
  s.Step(2);  // 0.5625 s: real time, the panel closes and the level restarts
  EXPECT_TRUE(s.game->isRetry);
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.hearts));
  EXPECT_FALSE(Screens::Open(s.fail));
  EXPECT_EQ(PrefInfo::GetHeart(), 1) << "the retry spends no life";
}

TEST(FailScreen, TheLivesPanelsCallbackRetriesOnlyOnceALifeIsThere) {
  ResultScreens s;
  OpenFail(s, 0);
  // Calls the callback directly with no life stored: it must offer the lives again instead of
  // restarting the level.
  s.fail->UpdateButton();
  EXPECT_TRUE(Screens::Open(s.hearts)) << "still no life";
  EXPECT_FALSE(s.game->isRetry);
  s.hearts->Close();
  s.FinishClosing();
  // With one life stored, the same call takes the other path: it closes the fail screen and
  // retries.
  PrefInfo::SetHeart(1);
  s.fail->UpdateButton();
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.fail));
  EXPECT_FALSE(Screens::Open(s.hearts));
  EXPECT_TRUE(s.game->isRetry);
}

TEST(FailScreen, TheExtraLifeAddsOneLifeOnceAndRestartsSixTenthsOfASecondLater) {
  ResultScreens s;
  OpenFail(s, 0);
  s.Tap(s.fail, "Frame/ExtraLifeButton");
  s.hub->AnswerLocalAd(false);
  s.StepSeconds(1.0f);
  EXPECT_EQ(PrefInfo::GetHeart(), 0);
  EXPECT_TRUE(Screens::Open(s.fail)) << "a refused advertisement changes nothing";

  s.Tap(s.fail, "Frame/ExtraLifeButton");
  // The second tap, the direct WatchAd call and the second granted answer must all add nothing:
  // one life and one event are expected in the end.
  s.Tap(s.fail, "Frame/ExtraLifeButton");
  s.hub->AnswerLocalAd(true);
  s.fail->WatchAd();
  s.hub->AnswerLocalAd(true);
  EXPECT_EQ(PrefInfo::GetHeart(), 1);
  EXPECT_EQ(s.Events("REWARDAD_ENDGAMEMORELIVE"), 1);
  // Nine frames stay below 0.6 s and the tenth passes it, so the restart falls in the tenth.
  s.Step(9);  // 0.5625 s
  EXPECT_FALSE(s.game->isRetry);
  s.Step();  // 0.625 s
  EXPECT_TRUE(s.game->isRetry);
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.fail));
  EXPECT_EQ(PrefInfo::GetHeart(), 1) << "the retry spends no life";
}

TEST(FailScreen, TheFreeSkipPaysTwoCoinsAndPassesTheLevelOnlyWhenGranted) {
  ResultScreens s;
  OpenFail(s, 3);
  const int coins = PrefInfo::GetCoin();
  s.Tap(s.fail, "Frame/SkipButton");
  s.hub->AnswerLocalAd(false);
  EXPECT_TRUE(Screens::Open(s.fail));
  EXPECT_EQ(PrefInfo::GetCoin(), coins);

  s.Tap(s.fail, "Frame/SkipButton");
  s.hub->AnswerLocalAd(true);
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.fail));
  // The difference from the count taken at the start shows that the refused try paid nothing and
  // the granted one paid 2.
  EXPECT_EQ(PrefInfo::GetCoin(), coins + 2);
  // The event name carries the level padded to three digits, so level 7 becomes 007.
  EXPECT_EQ(s.Events("REWARDAD_SKIP_007"), 1);
  EXPECT_EQ(s.Events("REWARDAD_SKIP_ENDGAME_007"), 1);

  // A skip answered after the player went home skips nothing.
  OpenFail(s, 3);
  s.Tap(s.fail, "Frame/SkipButton");
  s.Tap(s.fail, "Frame/HomeButton");
  s.FinishClosing();
  // The answer arrives when the screen is already closed, so the reward must check that before it
  // pays. The total stays at 2 coins above the start.
  s.hub->AnswerLocalAd(true);
  EXPECT_EQ(PrefInfo::GetCoin(), coins + 2);
}

TEST(FailScreen, ShowsTheRankBoardOfTheLastWinOrAFreshOneBeforeAnyWin) {
  ResultScreens s;
  OpenFail(s, 3);
  EXPECT_EQ(s.fail->leaderBoard->listElements[0]->Name(), "You");
  EXPECT_EQ(Score(s.fail->leaderBoard.get(), 0), "0");
  s.fail->Home();
  s.FinishClosing();

  s.game->currentLevel = 7;
  // Of the two numbers after the level, 30 is the one that appears as the player's score, on the
  // board and in the stored score.
  s.win->SetUp(7, 20, 30);
  s.StepSeconds(1.0f);
  EXPECT_EQ(Score(s.win->leaderBoard.get(), 0), "30");
  s.win->ToHome();
  s.FinishClosing();
  OpenFail(s, 3);
  // The two screens hold separate boards, so equal names, scores and places in all four compared
  // rows mean that both show the same ranking.
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    const LeaderBoardElement* mine = s.fail->leaderBoard->listElements[size_t(row)].get();
    const LeaderBoardElement* won = s.win->leaderBoard->listElements[size_t(row)].get();
    EXPECT_EQ(mine->Name(), won->Name());
    EXPECT_EQ(mine->armyScoreTmp->text, won->armyScoreTmp->text);
    EXPECT_EQ(mine->Place(), won->Place());
  }
  EXPECT_EQ(PrefInfo::GetScore(), 30) << "a loss adds no score";
}

TEST(FailScreen, TheTitleNamesTheLostLevelAndTheButtonsReadTheirTextsByKey) {
  // These entries are set before the screens are built; the next test sets them afterwards.
  Localization::SetEntries({{"Common/LevelText", "NIVEAU"},
                            {"Result/RetryText", "NOCHMAL"},
                            {"Common/SkipLevelText", "ÜBERSPRINGEN"},
                            {"Common/GetLifeText", "+1 LEBEN"}});
  ResultScreens s;
  OpenFail(s, 3);
  EXPECT_EQ(s.TextAt(s.fail, "Frame/Title"), "NIVEAU 7");
  EXPECT_EQ(s.TextAt(s.fail, "Frame/RetryButton/Label"), "NOCHMAL");
  EXPECT_EQ(s.TextAt(s.fail, "Frame/SkipButton/Label"), "ÜBERSPRINGEN");
  EXPECT_EQ(s.TextAt(s.fail, "Frame/ExtraLifeButton/Label"), "+1 LEBEN");
}

// The screen is built with the run's scene; a language picked after that
// (from the pause panel) shows when it opens.
TEST(FailScreen, ItsFixedTextsFollowALanguageChosenAfterItWasBuilt) {
  // Clears entries left by an earlier test, so the screens are not built with the texts this test
  // expects to see later.
  Localization::Reset();
  ResultScreens s;
  Localization::SetEntries({{"Result/LevelFailedText", "PERDU"},
                            {"Result/RetryText", "ENCORE"},
                            {"Common/SkipLevelText", "PASSER"},
                            {"Common/GetLifeText", "+1 VIE"}});
  // Opening is the step that must bring in the new texts, since the labels were built before the
  // entries changed.
  OpenFail(s, 3);
  EXPECT_EQ(s.TextAt(s.fail, "Frame/Failed"), "PERDU");
  EXPECT_EQ(s.TextAt(s.fail, "Frame/RetryButton/Label"), "ENCORE");
  EXPECT_EQ(s.TextAt(s.fail, "Frame/SkipButton/Label"), "PASSER");
  EXPECT_EQ(s.TextAt(s.fail, "Frame/ExtraLifeButton/Label"), "+1 VIE");
  // The entries are shared by the whole process, so they are cleared for the tests that follow.
  Localization::Reset();
}

}  // namespace
}  // namespace tov::test
