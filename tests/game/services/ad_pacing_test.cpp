// The pacing component over the local test network: the interstitial and
// rewarded cycles, the stored time gate, remote rule changes, removal of
// advertisements and the adapter's retry back-off.
#include <gtest/gtest.h>

#include <utility>

#include "engine/store/player_prefs.h"
#include "game/economy/pref_info.h"
#include "game/screens/ad_views.h"
#include "tests/game/services/services_fixture.h"

namespace tov::test {
namespace {

// Hub, pacing and adapter started, first loads done.
struct Paced : ServicesWorld {
  // Tests can hand in their own settings, for example with loads that fail. The 1.5 s cover the
  // start and the first load answers, so a test begins with advertisements ready unless its
  // settings prevent that.
  explicit Paced(ServicesSettings s = TestSettings()) : ServicesWorld(std::move(s), Options()) {
    StepSeconds(1.5f);
  }
  // The panel's object is switched off before the component is added, so it starts closed and the
  // end of an advertisement cycle is what opens it.
  AfterAdPanel* AddAfterAdPanel() {
    GameObject* go = world.CreateGameObject("AfterAd", panelsRoot);
    go->SetActive(false);
    return go->AddComponent<AfterAdPanel>();
  }
};

TEST(AdPacing, AnAllowedInterstitialShowsThenOpensThePanelAndResetsTheGate) {
  Paced s;
  ASSERT_TRUE(s.ads->currentLoadedInterstitialCtr) << "the first load finished";
  ServicesWorld::SetUnlocked(20);
  // Two started levels open the gate without waiting for the time rule, so the 10 s below need not
  // reach the normal waiting time.
  s.ads->countGame = 2;
  AfterAdPanel* panel = s.AddAfterAdPanel();
  s.Advance(10);
  ASSERT_TRUE(s.hub->ShowInterstitialAd(panel));
  // An accepted request removes the stored moment, and it is written again only when the cycle
  // ends. A cycle that breaks off therefore leaves the time gate open.
  EXPECT_FALSE(PlayerPrefs::HasKey("TimeToShowAds")) << "the gate stands open until the cycle ends";
  s.Step();
  EXPECT_TRUE(s.sdk->Network().Current().active)
      << "the loaded interstitial shows on the next frame";
  EXPECT_EQ(panel->afterAds, 0);
  s.StepSeconds(5.0f);  // the card counts down and, with nobody to close it, closes
  EXPECT_FALSE(s.sdk->Network().Current().active);
  s.StepSeconds(1.5f);  // the reload after the dismissal answers: the cycle ends
  EXPECT_EQ(panel->afterAds, 1);
  // The end of the cycle resets the count both in memory and in the store, so a restart cannot
  // bring the old count back.
  EXPECT_EQ(s.ads->countGame, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("CountGameToShowAds", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetString("TimeToShowAds"), FormatGeneral(AppClock::Now()));
  s.StepSeconds(1.5f);
  EXPECT_GE(s.Sent("ADS_INTERSTITIAL"), 1);
  // A single started level does not get past the time rule, and the moment was stored only now, so
  // the refusal shows where the waiting time begins.
  s.ads->countGame = 1;
  EXPECT_FALSE(s.hub->ShowInterstitialAd(panel)) << "the gate counts from the end of the cycle";
}

TEST(AdPacing, RefusalsLeaveThePanelToTheCaller) {
  Paced s;
  AfterAdPanel* panel = s.AddAfterAdPanel();
  ServicesWorld::SetUnlocked(2);
  // Ten started levels and a whole hour would open the gate by count and by time, so only the low
  // number of unlocked levels can refuse here.
  s.ads->countGame = 10;
  s.Advance(3600);
  EXPECT_FALSE(s.hub->ShowInterstitialAd(panel)) << "first plays see no interstitial";

  ServicesWorld::SetUnlocked(20);
  s.hub->adsState = AdsState::UnlockAll;
  EXPECT_FALSE(s.hub->ShowInterstitialAd(panel));
  EXPECT_TRUE(PlayerPrefs::HasKey("TimeToShowAds")) << "UnlockAll changes no pacing state";
  s.hub->adsState = AdsState::AdsProduction;

  PlayerPrefs::DeleteKey("TimeToShowAds");  // an allowed request that never finished
  // With no started level the count cannot open the gate, which leaves the absent moment as the
  // only reason for the answer.
  s.ads->countGame = 0;
  EXPECT_TRUE(s.ads->isAllowShowInter(false)) << "a missing moment opens the time gate";
}

TEST(AdPacing, AfterARewardedAdTheGateWaitsTheRewardTimeMore) {
  Paced s;
  ServicesWorld::SetUnlocked(20);
  std::vector<bool> answers;
  s.hub->ShowRewardedAd([&](bool ok) { answers.push_back(ok); });
  // Enough for the 5 s card to count down and give its reward.
  s.StepSeconds(5.5f);
  ASSERT_EQ(answers, std::vector<bool>{true});
  // Shown at t: the gate opens at t + 15 + 55 + 15 (the stored moment lies
  // ahead by the reward time and the rule adds it again).
  s.ads->countGame = 1;
  // 15 + 55 + 15 = 85 s are needed: 84 s is one short, and the 1.5 s further down make 85.5 s and
  // open the gate.
  s.Advance(84.0);
  EXPECT_FALSE(s.ads->isAllowShowInter(false));
  s.Advance(1.5);
  EXPECT_TRUE(s.ads->isAllowShowInter(false));
  s.ads->countGame = 2;
  // Turning the clock back to 5.5 s closes the time gate again, so the count of two is what opens
  // it.
  s.Advance(-80);
  EXPECT_TRUE(s.ads->isAllowShowInter(false)) << "two levels started open it at once";
}

TEST(AdPacing, ARemoteRuleTakesEffectOnReloadAndABadListKeepsTheOldOne) {
  Paced s;
  ServicesWorld::SetUnlocked(5);
  s.ads->countGame = 0;
  s.Advance(30);
  EXPECT_FALSE(s.ads->isAllowShowInter(false));
  PlayerPrefs::SetString("AdSetting_level", "1,2,3,4,5");
  // Five level bounds make four tiers, numbered from 0. Five unlocked levels fall into tier 3,
  // whose entry in this list is 30, exactly the time already passed.
  PlayerPrefs::SetString("AdSetting_time_normal", "10,20,25,30,35");
  s.ads->LoadRule();
  EXPECT_TRUE(s.ads->isAllowShowInter(false)) << "tier 3 now needs 30 s";
  // One unreadable entry rejects the whole list. Keeping only the 10 would leave the higher tiers
  // without a waiting time.
  PlayerPrefs::SetString("AdSetting_time_normal", "10,oops");
  s.ads->LoadRule();
  EXPECT_EQ(s.ads->adSetting_time_list1, (std::vector<int>{10, 20, 25, 30, 35}));
  PlayerPrefs::SetString("AdSetting_level", "1,2");  // too short for four tiers
  s.ads->LoadRule();
  EXPECT_EQ(s.ads->adSetting_level_list, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(AdPacing, RemovedAdsStopInterstitialsAndTheBannerButNotRewards) {
  Paced s;
  s.StepSeconds(5.0f);  // the banner's 4 s wait
  EXPECT_TRUE(s.sdk->Network().BannerVisible());
  EXPECT_TRUE(s.banner->gameObject()->activeSelf());

  PrefInfo::SetAd(false);
  // The stored flag is followed by an explicit call to the hub, which takes down the banner that
  // is already showing.
  s.hub->HideBanner();
  EXPECT_FALSE(s.banner->gameObject()->activeSelf());
  EXPECT_FALSE(s.sdk->Network().BannerVisible());
  ServicesWorld::SetUnlocked(50);
  // Levels and count would both allow an interstitial, so the refusal below comes from the
  // removal.
  s.ads->countGame = 10;
  EXPECT_FALSE(s.hub->ShowInterstitialAd(nullptr));
  EXPECT_FALSE(s.ads->ShowBanner());
  // The interstitial loaded before the removal is dropped first; if the controller is still empty
  // after the 2 s, no new one has been loaded.
  s.ads->currentLoadedInterstitialCtr.Reset();
  s.sdk->LoadInterstitial();
  s.StepSeconds(2.0f);
  EXPECT_FALSE(s.ads->currentLoadedInterstitialCtr) << "no interstitial loads";
  std::vector<bool> answers;
  s.hub->ShowRewardedAd([&](bool ok) { answers.push_back(ok); });
  s.StepSeconds(5.5f);
  EXPECT_EQ(answers, std::vector<bool>{true}) << "rewarded advertisements stay";
}

TEST(AdPacing, ARewardedRequestWithoutNetworkFailsWithinHalfASecondThenTheNoticeOpens) {
  Paced s;
  s.net.reachable = false;
  s.ads->currentLoadedRewardCtr.Reset();  // the device lost its network after the load
  std::vector<bool> answers;
  s.hub->ShowRewardedAd([&](bool ok) { answers.push_back(ok); });
  s.StepSeconds(0.5f);
  EXPECT_TRUE(answers.empty());
  // At exactly 0.5 s the wait is not over yet, so the steps carry game time past it.
  s.Step(2);  // the wait passes 0.5 s of game time
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(Screens::Open(s.noInternet)) << "the check runs 2 s of real time first";
  s.StepSeconds(2.0f);
  EXPECT_TRUE(Screens::Open(s.noInternet));
  // Opening the notice must not answer the request a second time.
  EXPECT_EQ(answers.size(), 1u);
}

TEST(AdPacing, ShowingWithNothingReadyReportsAFailedInterstitialAtOnce) {
  ServicesSettings settings = ServicesWorld::TestSettings();
  // With failing loads the start-up leaves no interstitial ready, which is the state this test
  // needs.
  settings.adAnswers.interstitialLoads = false;
  Paced s(settings);
  // Lowered first so that the true below is set by this call; no step runs in between, so the
  // report has to be immediate.
  s.ads->chk2 = false;
  s.sdk->ShowInterstitial();
  EXPECT_TRUE(s.ads->chk2);
}

TEST(AdNetwork, FailedLoadsRetryAfterTwoToSixtyFourSecondsAndASuccessStartsOver) {
  ServicesSettings settings = ServicesWorld::TestSettings();
  settings.adAnswers.interstitialLoads = false;
  // Load answers without delay, so the gaps measured below consist of the retry wait alone.
  settings.adAnswers.loadSeconds = 0.0f;
  ServicesWorld s(settings);
  EXPECT_EQ(MaxSdkController::RetryDelay(1), 2.0f);
  // Measure the gaps between load answers in game time.
  int failures = 0;
  float lastFailure = 0.0f;
  std::vector<float> gaps;
  auto& events = s.sdk->Network().events;
  s.Step(2);  // initialised, first load asked for
  // The adapter's own handler is kept and called from the wrapper, because it is what reacts to
  // the failure; replacing it outright would end the chain of retries.
  auto failed = events.loadFailed;
  events.loadFailed = [&](AdKind kind) {
    if (kind == AdKind::Interstitial) {
      // The first failure has no predecessor to measure from, so eight failures give seven gaps.
      if (failures++ > 0) gaps.push_back(Time::time() - lastFailure);
      lastFailure = Time::time();
    }
    failed(kind);
  };
  s.sdk->Network().answers.interstitialLoads = false;
  s.sdk->interstitialRetryAttempt = 0;
  // The retry still pending from start-up is cancelled and the count set to zero. Otherwise two
  // chains would run side by side and the first gap would not be 2 s.
  s.sdk->CancelInvoke("LoadInterstitial");
  s.sdk->LoadInterstitial();
  while (failures < 8) s.Step();
  // The wait doubles with each failure and stops at 64 s, which is why the last two gaps are
  // equal.
  const std::vector<float> expected{2, 4, 8, 16, 32, 64, 64};
  ASSERT_EQ(gaps.size(), expected.size());
  for (size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], expected[i], 0.13f) << i;
  s.sdk->Network().answers.interstitialLoads = true;
  // One second more than the longest wait, so the pending retry is certain to run and succeed.
  s.StepSeconds(65.0f);
  EXPECT_EQ(s.sdk->interstitialRetryAttempt, 0) << "a success resets the count";
}

}  // namespace
}  // namespace tov::test

namespace tov::test {
namespace {

TEST(AdInterPanel, OffersTheOtherAppOnlyToSeasonedPlayersEveryThreeMinutes) {
  ServicesSettings settings = ServicesWorld::TestSettings();
  settings.promotedAppId = "com.example.other";
  settings.promotedAppStorePage = "https://example.invalid/other";
  ServicesWorld s(settings);
  AdInterPanel* offer = BuildAdInterPanel(s.world, s.panelsRoot);
  s.world.FinishBuilding(offer->gameObject());
  s.manager->Init();
  s.Step();
  float volume = 0.8f;
  // The hook sets the new volume and returns the old one, which lets the panel put 0.8 back when
  // it closes.
  AdInterPanel::changeMusicVolume = [&](float v) { return std::exchange(volume, v); };

  ServicesWorld::SetUnlocked(60);
  // 180 s ahead plus 180 s of waiting make 360 s: 359 is one short, and the 2 s that follow pass
  // it.
  s.Advance(359);
  EXPECT_FALSE(offer->SetUp()) << "the first offer waits 3 minutes past a start 3 minutes ahead";
  s.Advance(2);
  ServicesWorld::SetUnlocked(49);
  EXPECT_FALSE(offer->SetUp()) << "not before 50 levels";
  ServicesWorld::SetUnlocked(50);
  ASSERT_TRUE(offer->SetUp());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(volume, 0.1f);
  // Given a value other than zero so that the reset by OpenURL can be seen.
  s.ads->countGame = 4;
  offer->OpenURL();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(volume, 0.8f);
  EXPECT_EQ(s.ads->countGame, 0);
  s.StepSeconds(1.5f);
  EXPECT_EQ(s.Sent("OFFLINE_AD_SHOW"), 1);
  EXPECT_EQ(s.Sent("OFFLINE_AD_CLICK"), 1);
  s.Advance(60);
  EXPECT_FALSE(offer->SetUp()) << "3 minutes since the last showing";
  // 60 + 200 = 260 s is more than the 180 s between offers, so only the installed app can refuse
  // the next one.
  s.Advance(200);
  s.hub->ApplySettings([&] {
    ServicesSettings installed = settings;
    installed.installedApps = {"com.example.other"};
    return installed;
  }());
  EXPECT_FALSE(offer->SetUp()) << "the other app is installed";
  // The hook refers to a local variable of this test, so it has to be removed before that variable
  // goes away.
  AdInterPanel::changeMusicVolume = nullptr;
}

TEST(AdNetwork, ReorderingTheNetworksLinksThemWithoutAFault) {
  ServicesWorld s;
  s.Step(2);
  s.ads->SetOnTop("MaxSdk");  // links every network to the next one
  EXPECT_EQ(s.ads->Network(0), s.sdk);
  s.sdk->LoadNativeAd();  // not offered: a warning, no fault
}

}  // namespace
}  // namespace tov::test

namespace tov::test {
namespace {

TEST(AdCard, TheRewardComesAtTheEndOfTheCountdownAndClosingEarlyLosesIt) {
  ServicesWorld s(ServicesWorld::TestSettings(), {.withCard = true, .withNetwork = true});
  s.StepSeconds(1.5f);
  std::vector<bool> answers;
  s.hub->ShowRewardedAd([&](bool ok) { answers.push_back(ok); });
  s.Step();
  ASSERT_TRUE(Screens::Open(s.card));
  EXPECT_TRUE(s.card->closeButton->activeSelf()) << "a rewarded card can always be closed";
  Time::SetTimeScale(0.0f);  // the countdown runs on real time
  // Just over the 5 s countdown, in real time, since game time stands still.
  s.StepSeconds(5.1f);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_TRUE(Screens::Open(s.card)) << "the player closes it";
  Time::SetTimeScale(1.0f);
  s.StepSeconds(1.2f);  // the back key is locked for a moment after a panel opens
  s.PressBack();
  EXPECT_FALSE(Screens::Open(s.card));

  s.StepSeconds(1.5f);  // reloaded after the close
  s.hub->ShowRewardedAd([&](bool ok) { answers.push_back(ok); });
  // Two seconds into the second countdown, so the card is closed before its reward is due.
  s.StepSeconds(2.0f);
  ASSERT_TRUE(s.Tap(s.card, "CloseButton"));
  // Together with the 2 s before, this runs well past the full countdown, so a reward still coming
  // after the close would have been recorded.
  s.StepSeconds(6.0f);
  EXPECT_EQ(answers.size(), 1u) << "closed early: no answer at all";
}

TEST(AdCard, AnInterstitialCanOnlyBeClosedOnceItsCountdownIsOver) {
  ServicesWorld s(ServicesWorld::TestSettings(), {.withCard = true, .withNetwork = true});
  s.StepSeconds(1.5f);
  ServicesWorld::SetUnlocked(20);
  s.ads->countGame = 5;
  ASSERT_TRUE(s.hub->ShowInterstitialAd(nullptr));
  s.Step();
  ASSERT_TRUE(Screens::Open(s.card));
  EXPECT_FALSE(s.card->closeButton->activeSelf());
  // This outlasts the back key's lock after opening, so the key is refused because of the
  // countdown and not because of the lock.
  s.StepSeconds(1.2f);
  s.PressBack();
  EXPECT_TRUE(Screens::Open(s.card)) << "the back key waits for the countdown too";
  // 1.2 + 4 = 5.2 s, past the 5 s countdown, and the close button appears.
  s.StepSeconds(4.0f);
  ASSERT_TRUE(s.card->closeButton->activeSelf());
  ASSERT_TRUE(s.Tap(s.card, "CloseButton"));
  EXPECT_FALSE(Screens::Open(s.card));
}

}  // namespace
}  // namespace tov::test
