// The services wired into the real game, played by drive scripts: the win
// screen's doubled coins through the test advertisement network, a forced
// missing advertisement ending in the no-internet notice, and the purchase
// of the ad removal taking every remove-ads button and the banner away.
#include "frontend/drive_ads.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "frontend/drive_runner.h"
#include "frontend/drive_session.h"
#include "frontend/drive_status.h"
#include "frontend/game_app.h"
#include "game/economy/pref_info.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/ad_card_panel.h"
#include "game/screens/ad_panel.h"
#include "game/screens/game_ui.h"
#include "game/screens/home.h"
#include "game/services/master_ads_controller.h"
#include "game/services/max_sdk_controller.h"

namespace tov::frontend {
namespace {

// From the start of the game to a settled win screen. The tap on the home screen starts the run,
// the bot plays it, and the number after each until line is the longest wait in seconds.
constexpr const char* kToTheWinScreen =
    "bot greedy\n"
    "until Home 20\n"
    "tap-at 540 1100\n"
    "until ResultPanel 120\n"
    "wait 1.5\n";

// One whole game session with a fixed clock, so a run does not depend on the day it is played.
// Tests hand it script lines through Play and then read the game's own objects.
struct Game {
  DriveSession session;

  Game() {
    DriveSessionOptions options;
    options.clock = *DateTime::FromFields(2026, 12, 24, 18, 30, 0);
    std::string error;
    // A constructor cannot use the ASSERT macros, so a failed open is recorded here and the test
    // carries on.
    EXPECT_TRUE(session.Open(std::move(options), error)) << error;
  }
  // Plays the lines; the error of the first that fails, empty when all ran.
  std::string Play(const std::string& lines) {
    // The whole text is parsed before the first line is played, so a misspelt line leaves the game
    // untouched. The runner's own messages are dropped.
    const DriveScript script = DriveScriptParser::Parse(lines);
    if (!script.ok()) return script.error;
    return session.runner().Run(script, [](const std::string&) {}) ? std::string()
                                                                   : session.runner().failure();
  }
  std::string Top() { return TopPanelName(session.app().world()); }
};

bool Shown(const Component* c) {
  // A missing panel counts as hidden, and so does one whose parent is switched off.
  return c && c->gameObject()->activeInHierarchy();
}

TEST(DriveAds, TheDoubledCoinsPlayTheRewardedCardToItsRewardAndPayOnceMore) {
  Game g;
  ASSERT_EQ(g.Play(kToTheWinScreen), "");
  // Read on the win screen, when the win's own coins are already in, so a paid reward shows up as
  // exactly one more `earned`.
  const int paid = PrefInfo::GetCoin();
  const int earned = GameController::Instance->currentEarnedCoin;
  // With nothing earned, a paid and an unpaid reward would look the same.
  ASSERT_GT(earned, 0);

  ASSERT_EQ(g.Play("tap DoubleButton\nuntil AdCardPanel 3\n"), "");
  AdCardPanel* card = AdCardPanel::Instance.get();
  ASSERT_TRUE(card && card->countdownText);
  EXPECT_EQ(card->countdownText->text, "5");
  EXPECT_FALSE(Shown(AdPanel::Instance.get())) << "the card covers the banner";
  ASSERT_EQ(g.Play("wait 2.5"), "");
  // 2.5 of the 5 seconds have gone; the 2.5 left are shown rounded up.
  EXPECT_EQ(card->countdownText->text, "3") << "the countdown runs";
  EXPECT_EQ(PrefInfo::GetCoin(), paid) << "no reward before the countdown ends";

  // 5.5 seconds in all, just past the end of the countdown. The coins come then, while the card is
  // still open, and closing it below must not pay them again.
  ASSERT_EQ(g.Play("wait 3"), "");
  EXPECT_EQ(PrefInfo::GetCoin(), paid + earned) << "the win's coins are paid once more";
  ASSERT_EQ(g.Play("tap Canvas/Panels/AdCardPanel/CloseButton\nwait 0.5\nexpect ResultPanel"), "");
  EXPECT_TRUE(Shown(AdPanel::Instance.get())) << "the banner is back";
  EXPECT_EQ(PrefInfo::GetCoin(), paid + earned) << "paid once";
}

TEST(DriveAds, AMissingAdvertisementEndsInTheNoInternetNoticeAndTheNextOneLoads) {
  Game g;
  ASSERT_EQ(g.Play(kToTheWinScreen), "");
  const int paid = PrefInfo::GetCoin();
  // The answer is forced before the tap because it applies to the next request. The notice has to
  // appear within five seconds.
  ASSERT_EQ(g.Play("ad unavailable\ntap DoubleButton\nuntil UINoInternetPanel 5"), "");
  EXPECT_EQ(PrefInfo::GetCoin(), paid) << "no reward";
  EXPECT_FALSE(Shown(AdCardPanel::Instance.get()));

  // Only that request was answered so: the loaded advertisement is there
  // for the next one.
  ASSERT_TRUE(MaxSdkController::Instance);
  const MasterAdsController* pacing = MaxSdkController::Instance->masterAdsController.get();
  ASSERT_TRUE(pacing);
  // The forced answer did not use up the loaded advertisement, and the network's own setting is
  // back.
  EXPECT_TRUE(pacing->currentLoadedRewardCtr);
  EXPECT_TRUE(MaxSdkController::Instance->Network().answers.rewardedLoads);
}

TEST(DriveAds, TheForcedAnswersCloseAndFailLeaveTheCoinsUnpaid) {
  for (const char* answer : {"close", "fail"}) {
    SCOPED_TRACE(answer);
    // A new game for each answer, so that coins and forced settings from the first cannot reach
    // the second.
    Game g;
    ASSERT_EQ(g.Play(kToTheWinScreen), "");
    const int paid = PrefInfo::GetCoin();
    // Seven seconds is longer than the five second countdown, so a reward that was still coming
    // would have been paid by now.
    ASSERT_EQ(g.Play(std::string("ad ") + answer + "\ntap DoubleButton\nwait 7"), "");
    EXPECT_EQ(PrefInfo::GetCoin(), paid);
    EXPECT_FALSE(Shown(AdCardPanel::Instance.get()));
    EXPECT_FALSE(MaxSdkController::Instance->Network().answers.closeEarly) << "answers restored";
    EXPECT_TRUE(MaxSdkController::Instance->Network().answers.displays) << "answers restored";
  }
}

TEST(DriveAds, BuyingTheAdRemovalHidesEveryRemoveAdsButtonAndTheBannerAtOnce) {
  Game g;
  // The extra seconds give the banner time to load and show.
  ASSERT_EQ(g.Play("until Home 20\nwait 5"), "");
  ASSERT_TRUE(Home::Instance && Home::Instance->noAdsBtn);
  EXPECT_TRUE(Home::Instance->noAdsBtn->activeInHierarchy());
  EXPECT_TRUE(Shown(AdPanel::Instance.get())) << "the banner shows while ads are on";

  // The run's own button leads to the same purchase.
  ASSERT_EQ(g.Play("tap-at 540 1100\nuntil GameUI 2\ntap RemoveAdsButton\nuntil PurchasePanel 3"),
            "");
  ASSERT_TRUE(GameUI::Instance && GameUI::Instance->adsBtnObj);
  // Checked before the purchase, so that the same check afterwards proves a change.
  EXPECT_TRUE(GameUI::Instance->adsBtnObj->activeSelf());
  EXPECT_EQ(g.session.app().world().timeScale(), 0.0f) << "the run waits under the sheet";
  // No wait line follows the tap, so the checks below see the game as the purchase leaves it.
  ASSERT_EQ(g.Play("tap BuyButton"), "");
  EXPECT_FALSE(PrefInfo::IsUsingAd());
  EXPECT_FALSE(GameUI::Instance->adsBtnObj->activeSelf()) << "the HUD's button";
  // The home screen is not in front during a run, so the button's own switch is read;
  // activeInHierarchy could be false for the wrong reason.
  EXPECT_FALSE(Home::Instance->noAdsBtn->activeSelf()) << "the home screen's button";
  EXPECT_FALSE(Shown(AdPanel::Instance.get())) << "the banner";
  // The purchase is confirmed in a message box, and time runs again once that is closed.
  ASSERT_EQ(g.Play("wait 1\nexpect MessagePanel\ntap OkButton\nwait 0.5\nexpect GameUI"), "");
  EXPECT_EQ(g.session.app().world().timeScale(), 1.0f) << "the run goes on";
}

TEST(DriveAds, ASessionKeptInMemoryStartsWithoutAnEarlierSessionsPurchase) {
  {
    // The inner block ends the first session before the second opens, as closing the game would.
    Game first;
    ASSERT_EQ(first.Play("until Home 20\ntap NoAdsButton\nuntil PurchasePanel 3\ntap BuyButton"),
              "");
    ASSERT_FALSE(PrefInfo::IsUsingAd());
  }
  Game second;
  // Had the purchase been carried over, the sheet would not open and the until line would run out.
  ASSERT_EQ(second.Play("until Home 20\ntap NoAdsButton\nuntil PurchasePanel 3"), "")
      << "a new device: the purchase sheet, not an owned product";
}

TEST(DriveAds, ForcingNeedsTheNetworkAndTheScriptNamesTheAnswer) {
  // A forcing object that belongs to no running game answers with an error text instead of doing
  // nothing silently.
  EXPECT_EQ(DriveAdForcing().Force(DriveAdForcing::Answer::Reward),
            "the game has no advertisement network (yet)");
  std::string error;
  // A wrong word and a missing one are both refused while parsing, before any game is needed.
  EXPECT_FALSE(DriveScriptParser::ParseLine("ad maybe", error));
  EXPECT_EQ(error, "ad expects reward, fail, close or unavailable, got 'maybe'");
  EXPECT_FALSE(DriveScriptParser::ParseLine("ad", error));
  EXPECT_TRUE(DriveScriptParser::ParseLine("ad unavailable", error));
}

}  // namespace
}  // namespace tov::frontend
