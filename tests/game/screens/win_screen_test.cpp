// The win screen: the coins paid once, the doubling paid once whatever the
// player does while the advertisement runs, and where next, replay, home
// and the back key lead.
#include <gtest/gtest.h>

#include "engine/store/player_prefs.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "tests/game/screens/result_screens_fixture.h"

namespace tov::test {
namespace {

constexpr int kCoins = 40;

// A win with 40 coins on level 3 of the main family, the screen opened.
void OpenWin(ResultScreens& s, int coins = kCoins, int score = 30) {
  // SetUp is given no mode, so the family has to be in the game before the call. With Mode0 the
  // way back to the main family stays hidden; with another mode it shows.
  s.game->currentLevel = 3;
  s.game->currentMode = GameMode::Mode0;
  s.win->SetUp(3, coins, score);
  s.Step();
}

TEST(ResultHandOver, TheHudOpensTheWinAndTheFailScreenHalfASecondAfterTheLevelEnds) {
  ResultScreens s;
  s.game->currentLevel = 3;
  const int before = PrefInfo::GetCoin();
  s.hud->Show();
  s.hud->ShowResult(3, kCoins, 30);
  // One step is 0.0625 s, so seven steps give 0.4375 s, just short of the half second, and the
  // eighth reaches exactly 0.5 s.
  s.Step(7);  // 0.4375 s
  EXPECT_FALSE(Screens::Open(s.win));
  // The coins are paid when the win screen opens, not when the HUD is told the result.
  EXPECT_EQ(PrefInfo::GetCoin(), before);
  s.Step();  // 0.5 s
  EXPECT_TRUE(Screens::Open(s.win));
  EXPECT_FALSE(Screens::Open(s.hud));
  EXPECT_EQ(PrefInfo::GetCoin(), before + kCoins);
  s.StepSeconds(3.0f);
  EXPECT_EQ(PrefInfo::GetCoin(), before + kCoins) << "paid once";
  s.win->ToHome();
  s.FinishClosing();

  PrefInfo::SetHeart(2);
  // The HUD was closed when the win opened, so it is shown again before the loss is played through
  // it.
  s.hud->Show();
  s.hud->ShowResultFail(3, 0);
  s.Step(7);
  EXPECT_FALSE(Screens::Open(s.fail));
  s.Step();
  EXPECT_TRUE(Screens::Open(s.fail));
  EXPECT_FALSE(Screens::Open(s.hud));
  EXPECT_EQ(PrefInfo::GetCoin(), before + kCoins) << "a loss pays nothing";
}

TEST(WinScreen, PaysTheCoinsAtOnceAndShowsThemWithTheDoubledOffer) {
  ResultScreens s;
  const int before = PrefInfo::GetCoin();
  // Set to true first, so that the false expected below can only come from opening the win.
  s.game->canTap = true;
  OpenWin(s);
  EXPECT_TRUE(Screens::Open(s.win));
  EXPECT_EQ(PrefInfo::GetCoin(), before + kCoins);
  // The wallet and the stored value are checked side by side, because a payment that reached only
  // one of them would let the two drift apart.
  EXPECT_EQ(s.wallet->GetCoin(), before + kCoins);
  EXPECT_EQ(s.TextAt(s.win, "Frame/Coins/Amount"), "40");
  // The offer shows the total after doubling, 2 * 40 = 80, while only the plain 40 have been paid.
  EXPECT_EQ(s.TextAt(s.win, "Frame/DoubleButton/Doubled/Amount"), "80");
  EXPECT_FALSE(s.game->canTap);
  EXPECT_FALSE(s.win->replayBtn->activeSelf());
  EXPECT_TRUE(s.win->nextSmallBtn->activeSelf());
  EXPECT_FALSE(s.win->normalModeBtn->activeSelf()) << "a main-family win needs no way back to it";
}

// What the player does around the doubling advertisement, and what the
// wallet holds afterwards.
TEST(WinScreen, TheDoublingPaysOnceWhateverHappensDuringTheAdvertisement) {
  // One row of the table. play runs after the win has opened and paid its 40, so paid counts those
  // too: 40 means no doubling and 80 means one.
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; whatever they need
    // they reach through the fixture.
    void (*play)(ResultScreens&);
    int paid;  // coins of the whole win
    const char* coinText;
    bool offerLeft;  // the offer can still be taken
    int doubleEvents;
  };
  const Case cases[] = {
      {"granted",
       [](ResultScreens& s) {
         s.Tap(s.win, "Frame/DoubleButton");
         s.hub->AnswerLocalAd(true);
       },
       2 * kCoins, "+80", false, 1},
      {"refused",
       [](ResultScreens& s) {
         // A refusal must leave the offer as it was: the plain amount in the text, the button
         // still usable and no event sent.
         s.Tap(s.win, "Frame/DoubleButton");
         s.hub->AnswerLocalAd(false);
       },
       kCoins, "40", true, 0},
      {"refused, then granted on a second try",
       [](ResultScreens& s) {
         s.Tap(s.win, "Frame/DoubleButton");
         s.hub->AnswerLocalAd(false);
         s.Tap(s.win, "Frame/DoubleButton");
         s.hub->AnswerLocalAd(true);
       },
       2 * kCoins, "+80", false, 1},
      {"tapped twice while the advertisement runs",
       [](ResultScreens& s) {
         // Two taps are followed by two granted answers, yet only one extra 40 may arrive: 80 in
         // all, not 120.
         s.Tap(s.win, "Frame/DoubleButton");
         s.Tap(s.win, "Frame/DoubleButton");
         s.hub->AnswerLocalAd(true);
         s.hub->AnswerLocalAd(true);
       },
       2 * kCoins, "+80", false, 1},
      {"asked again after the reward, straight through the operation",
       [](ResultScreens& s) {
         s.Tap(s.win, "Frame/DoubleButton");
         s.hub->AnswerLocalAd(true);
         // A direct call goes past the disabled button, so the screen itself has to remember that
         // this win is already doubled.
         s.win->MultiplyCoin();
         s.hub->AnswerLocalAd(true);
       },
       2 * kCoins, "+80", false, 1},
      {"back pressed during the advertisement",
       [](ResultScreens& s) {
         s.Tap(s.win, "Frame/DoubleButton");
         // The back key is locked for a moment after a panel opens; without this second the
         // presses would be swallowed and the case would test nothing.
         s.StepSeconds(1.0f);
         s.PressBack();
         s.PressBack();
         // The player has left the win when the reward arrives. The coins are still paid, 40 + 40,
         // but the text and the button of the closed screen stay untouched, hence "40" and an
         // offer left in the table.
         s.hub->AnswerLocalAd(true);
         s.win->MultiplyCoin();
         s.hub->AnswerLocalAd(true);
       },
       2 * kCoins, "40", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case, so that events, offer state and wallet of one case cannot leak
    // into the next.
    ResultScreens s;
    const int before = PrefInfo::GetCoin();
    OpenWin(s);
    c.play(s);
    EXPECT_EQ(PrefInfo::GetCoin() - before, c.paid);
    EXPECT_EQ(s.wallet->GetCoin() - before, c.paid);
    EXPECT_EQ(s.win->coinText->text, c.coinText);
    // getMoreHintBtn is the doubling button here, whatever its name says: once it is not
    // interactable, a tap on Frame/DoubleButton is refused.
    EXPECT_EQ(s.win->getMoreHintBtn->interactable, c.offerLeft);
    EXPECT_EQ(s.Events("REWARDAD_DOUBLECOIN"), c.doubleEvents);
  }
}

// The stand-in a player meets: a countdown on real time, then the reward.
// Tapping again during it starts the countdown over; the win pays once more
// all the same, and the screen opened again for the next win offers afresh.
TEST(WinScreen, TheCountedDownAdvertisementDoublesOnceHoweverOftenTheOfferIsTapped) {
  ResultScreens s;
  s.hub->localAdAnswer = MasterControl::LocalAdAnswer::Countdown;
  s.hub->localAdSeconds = 3.0f;
  const int before = PrefInfo::GetCoin();
  OpenWin(s);
  ASSERT_TRUE(s.Tap(s.win, "Frame/DoubleButton"));
  s.StepSeconds(1.0f);
  EXPECT_TRUE(s.hub->IsLocalAdRunning());
  EXPECT_EQ(PrefInfo::GetCoin() - before, kCoins) << "nothing before the countdown ends";
  // The tap comes 1 s into the 3 s countdown and starts it over, so the reward is due 3 s from
  // here; the 3.5 s below cover that.
  s.Tap(s.win, "Frame/DoubleButton");
  Time::SetTimeScale(0.0f);  // the countdown runs on real time
  s.StepSeconds(3.5f);
  // The time scale is global, so it is put back before the remaining steps, which rely on game
  // time running.
  Time::SetTimeScale(1.0f);
  EXPECT_FALSE(s.hub->IsLocalAdRunning());
  EXPECT_EQ(PrefInfo::GetCoin() - before, 2 * kCoins);
  EXPECT_EQ(s.wallet->GetCoin() - before, 2 * kCoins);
  EXPECT_EQ(s.win->coinText->text, "+80");
  EXPECT_FALSE(s.win->getMoreHintBtn->interactable);
  EXPECT_FALSE(s.Tap(s.win, "Frame/DoubleButton")) << "the used offer takes no tap";
  // Longer than a whole 3 s countdown, so a second reward left over from the first tap would have
  // arrived by now.
  s.StepSeconds(4.0f);
  EXPECT_EQ(PrefInfo::GetCoin() - before, 2 * kCoins);
  EXPECT_EQ(s.Events("REWARDAD_DOUBLECOIN"), 1);

  s.Tap(s.win, "Frame/NextButton");
  s.FinishClosing();
  OpenWin(s, 25);
  EXPECT_TRUE(s.win->getMoreHintBtn->interactable) << "a new win, a new offer";
  EXPECT_EQ(s.win->coinText->text, "25");
  // The doubled first win and the plain second one: 80 + 25 = 105.
  EXPECT_EQ(PrefInfo::GetCoin() - before, 2 * kCoins + 25);
}

TEST(WinScreen, ALateDoublingPaysItsOwnWinAndLeavesTheNextWinsOfferAlone) {
  ResultScreens s;
  const int before = PrefInfo::GetCoin();
  OpenWin(s, 40);
  s.Tap(s.win, "Frame/DoubleButton");
  // The first win is left with its advertisement still unanswered, so its request outlives the
  // screen's showing.
  s.Tap(s.win, "Frame/HomeButton");
  s.FinishClosing();
  OpenWin(s, 25);  // the next win, before the first advertisement answers
  s.hub->AnswerLocalAd(true);
  // The late reward doubles the win it was asked for: 40 for the first win, 40 for its doubling
  // and 25 for the second win make 105. Using the amount of the win now on screen would give 90.
  EXPECT_EQ(PrefInfo::GetCoin() - before, 40 + 40 + 25);
  EXPECT_EQ(s.win->coinText->text, "25");
  EXPECT_TRUE(s.win->getMoreHintBtn->interactable);
  s.Tap(s.win, "Frame/DoubleButton");
  s.hub->AnswerLocalAd(true);
  // The second win's own doubling adds 25 to reach 130, and its text shows twice its coins, 50.
  EXPECT_EQ(PrefInfo::GetCoin() - before, 40 + 40 + 25 + 25);
  EXPECT_EQ(s.win->coinText->text, "+50");
}

TEST(WinScreen, TheHintOfferPaysAHintPerGrantedAdvertisementOrAtOnceWhenAllIsUnlocked) {
  ResultScreens s;
  OpenWin(s);
  // Read after the win has opened, so that only the hint offer accounts for later differences.
  const int hints = s.wallet->GetHint();
  s.Tap(s.win, "Frame/HintButton");
  s.hub->AnswerLocalAd(false);
  EXPECT_EQ(s.wallet->GetHint(), hints);
  EXPECT_FALSE(Screens::Open(s.message));
  // The refused offer stays open, so the same button can be tapped again.
  s.Tap(s.win, "Frame/HintButton");
  s.hub->AnswerLocalAd(true);
  EXPECT_EQ(s.wallet->GetHint(), hints + 1);
  EXPECT_EQ(PrefInfo::TotalHint(), hints + 1);
  EXPECT_TRUE(Screens::Open(s.message));
  EXPECT_EQ(s.Events("REWARDAD_ENDGAME"), 1);
  s.Tap(s.message, "Frame/OkButton");
  s.FinishClosing();

  s.hub->adsState = AdsState::UnlockAll;
  // The request count is taken after the switch to UnlockAll, to show that the next hint is paid
  // without asking for an advertisement.
  const int requests = s.ads->rewardedRequests;
  s.Tap(s.win, "Frame/HintButton");
  EXPECT_EQ(s.wallet->GetHint(), hints + 2) << "the offer can be taken again";
  EXPECT_EQ(s.ads->rewardedRequests, requests) << "no advertisement under UnlockAll";
  // Still one: a hint given without an advertisement is not counted as a rewarded one.
  EXPECT_EQ(s.Events("REWARDAD_ENDGAME"), 1);
  EXPECT_TRUE(Screens::Open(s.win));
}

TEST(WinScreen, NextHomeAndBackGoHomeOnceWithAnInterstitialReplayPlaysTheLevelAgain) {
  struct Way {
    const char* name;
    void (*leave)(ResultScreens&);
  };
  for (const Way way : {Way{"next",
                            [](ResultScreens& s) {
                              // The second tap lands while the screen is already leaving; it must
                              // not ask for a second interstitial.
                              s.Tap(s.win, "Frame/NextButton");
                              s.Tap(s.win, "Frame/NextButton");
                            }},
                        Way{"home", [](ResultScreens& s) { s.Tap(s.win, "Frame/HomeButton"); }},
                        Way{"back key twice", [](ResultScreens& s) {
                              s.StepSeconds(1.0f);
                              s.PressBack();
                              s.PressBack();
                            }}}) {
    SCOPED_TRACE(way.name);
    ResultScreens s;
    OpenWin(s);
    // Counted after the win has opened, so the difference below belongs to leaving the screen
    // alone.
    const int interstitials = s.Interstitials();
    way.leave(s);
    s.FinishClosing();
    EXPECT_FALSE(Screens::Open(s.win));
    EXPECT_FALSE(Screens::Open(s.rate));
    EXPECT_EQ(s.Interstitials(), interstitials + 1);
    EXPECT_FALSE(s.game->isRetry);
    EXPECT_EQ(s.game->currentLevel, 3);
  }

  ResultScreens s;
  OpenWin(s);
  const int interstitials = s.Interstitials();
  s.win->replayBtn->SetActive(true);  // the layout may show it
  s.Tap(s.win, "Frame/ReplayButton");
  // A second retry straight after the tap has to be ignored; otherwise the event and the
  // interstitial request below would be counted twice.
  s.win->Retry();
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.win));
  EXPECT_TRUE(s.game->isRetry);
  EXPECT_EQ(s.game->currentLevel, 3);
  EXPECT_EQ(s.Interstitials(), interstitials + 1) << "the retry's own interstitial request";
  // The event name carries the level padded to three digits, so level 3 becomes 003.
  EXPECT_EQ(s.Events("LEVEL_REPLAY_WINGAME_003"), 1);
}

TEST(WinScreen, NextOnTheRateLevelOpensTheRatePromptAndHomeFollowsIt) {
  ResultScreens s;
  // This matches the level OpenWin plays, which makes the prompt due on this win.
  PlayerPrefs::SetInt("level_show_rate", 3);
  OpenWin(s);
  const int interstitials = s.Interstitials();
  // The HUD serves as a marker for going home: it is still open while the prompt is up and closed
  // once home has been reached.
  s.hud->Show();
  s.Tap(s.win, "Frame/NextButton");
  s.FinishClosing();
  EXPECT_TRUE(Screens::Open(s.rate));
  EXPECT_FALSE(Screens::Open(s.win));
  EXPECT_EQ(s.Interstitials(), interstitials) << "the prompt comes instead of the advertisement";
  EXPECT_TRUE(Screens::Open(s.hud)) << "home waits for the prompt";
  s.rate->Later();
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.rate));
  EXPECT_FALSE(Screens::Open(s.hud)) << "back to the home screen";

  // Answered once, the prompt is not due again.
  PlayerPrefs::SetInt("Rate", 1);
  OpenWin(s);
  s.Tap(s.win, "Frame/NextButton");
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.rate));
  // The first pass asked for no interstitial because the prompt took its place, so this single one
  // comes from the second pass.
  EXPECT_EQ(s.Interstitials(), interstitials + 1);
}

TEST(WinScreen, AWinOfAnotherFamilyOffersTheMainFamilysLevel) {
  Localization::SetEntries({{"Common/LevelText", "NIVEAU "}});
  ResultScreens s;
  PrefInfo::SetTotalUnlockedLevel(12, GameMode::Mode0);
  s.game->currentMode = GameMode::Mode1;
  // SetUp is called directly because OpenWin would switch the mode back to Mode0.
  s.win->SetUp(4, 10, 5);
  EXPECT_TRUE(s.win->normalModeBtn->activeSelf());
  EXPECT_EQ(s.TextAt(s.win, "Frame/NormalModeButton/Label"), "NIVEAU 12");
  s.Tap(s.win, "Frame/NormalModeButton");
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.win));
  EXPECT_EQ(s.game->currentMode, GameMode::Mode0);
  // The button leads to the highest unlocked level of the main family, 12, and not to level 4 that
  // was just won.
  EXPECT_EQ(s.game->currentLevel, 12);
}

TEST(WinScreen, TheBuiltTreeReadsItsTextsByLocalizationKey) {
  // The entries are installed before the fixture builds the screens, since the labels take their
  // texts during building.
  Localization::SetEntries({{"Result/YouWinText", "GEWONNEN"},
                            {"Result/X2CoinText", "X2"},
                            {"Result/HintPlus", "+1 TIPP"},
                            {"Common/NextText", "WEITER"},
                            {"Pause/Home", "START"}});
  ResultScreens s;
  EXPECT_EQ(s.TextAt(s.win, "Frame/Title"), "GEWONNEN");
  EXPECT_EQ(s.TextAt(s.win, "Frame/DoubleButton/Label"), "X2");
  EXPECT_EQ(s.TextAt(s.win, "Frame/HintButton/Label"), "+1 TIPP");
  EXPECT_EQ(s.TextAt(s.win, "Frame/NextButton/Label"), "WEITER");
  EXPECT_EQ(s.TextAt(s.win, "Frame/HomeButton/Label"), "START");
}

}  // namespace
}  // namespace tov::test
