// The daily gift panel with its manager: the claim, the doubled gift for an
// advertisement, the countdown to the next gift and what the day views show.
#include <gtest/gtest.h>

#include "engine/core/app_clock.h"
#include "engine/store/player_prefs.h"
#include "game/economy/coin_manager.h"
#include "game/economy/daily_reward_manager.h"
#include "game/economy/pref_info.h"
#include "game/screens/ui_daily_btn_group.h"
#include "game/screens/ui_daily_gift_panel.h"
#include "game/screens/ui_daily_gift_panel_view.h"
#include "tests/game/screens/result_screens_fixture.h"

namespace tov::test {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// Plays the daily gift through its panel, manager and wallet while a hand-set clock moves across
// midnight, backwards and over years. This table is the week of gifts, and the stored daily index
// selects the row: index 0 pays 100 gold and index 6 pays 1000. Each test opens the panel, claims
// through the buttons, and then compares the wallet, the saved preferences, the countdown and the
// look of the seven day views. Stepping frames does not move the clock; only Advance does.
const std::vector<RewardData> kGifts = {
    {100, Currency::Gold, "coin"},       {1, Currency::Hint, "hint"},
    {200, Currency::Gold, "coin_stack"}, {5, Currency::Gem, "gem"},
    {300, Currency::Gold, "coin"},       {2, Currency::Hint, "hint"},
    {1000, Currency::Gold, "gift"}};

// The result screens' world with the gift panel and its manager, on a
// clock the test sets. The wallet starts empty.
struct GiftScreens : ResultScreens {
  // The order matters: the clock is installed and the stored progress is written before the panel
  // and manager are built and initialised, so they start from the state the test wants.
  explicit GiftScreens(DateTime start, const std::function<void()>& prepare = {}) {
    auto manual = std::make_unique<ManualClock>(start);
    // The raw pointer is taken before ownership moves to AppClock, and it stays valid only as long
    // as AppClock keeps this clock.
    clock = manual.get();
    AppClock::Set(std::move(manual));
    PrefInfo::SetHint(0);
    // Runs after the hint count is cleared and before the manager exists, so a test can store an
    // index and a last claim day as if left by an earlier session.
    if (prepare) prepare();
    // The wallet keeps its own hint count beside the stored one, so both are set to zero.
    wallet->currentHint = 0;
    const DailyGiftObjects built = BuildDailyGiftPanel(world, panelsRoot, nullptr, kGifts);
    panel = built.panel;
    gifts = built.manager;
    world.FinishBuilding(gifts->gameObject());
    world.FinishBuilding(panel->gameObject());
    manager->Init();
    Step();
  }
  ~GiftScreens() { AppClock::Set(nullptr); }

  void Open() {
    panel->SetUp();
    Step();
  }
  bool Claim() { return Tap(panel, "Frame/Buttons/ClaimButton"); }
  bool Double() { return Tap(panel, "Frame/Buttons/DailyDoubleButton"); }
  bool CanClaim() const { return gifts->CanClaim(); }
  // An empty string means the countdown is hidden, which keeps a hidden countdown apart from one
  // that shows 00:00:00.
  std::string Countdown() const {
    Transform* t = panel->transform()->Find(DailyGiftPaths::kCountdown);
    return t->gameObject()->activeInHierarchy() ? t->gameObject()->GetComponent<Text>()->text : "";
  }
  // "today", "claimed" or "later" per day view.
  std::vector<std::string> Looks() const {
    std::vector<std::string> out;
    for (const Ref<UIDailyBtnGroup>& v : gifts->groupRewardList) {
      // The highlight is asked first, so a view with both the highlight and the tick reads as
      // "today".
      if (v->anim->activeSelf())
        out.push_back("today");
      else if (v->tickComplete->activeSelf())
        out.push_back("claimed");
      else
        out.push_back(v->dayImg->sprite == v->tomorrowSprite ? "later" : "taken-look");
    }
    return out;
  }
  void ClaimedBefore(int index, const DateTime& day) {
    PlayerPrefs::SetInt(PrefInfo::CurrentDailyIndexStr, index);
    PrefInfo::SaveTimeLastLogin(FormatLongDate(day));
  }

  ManualClock* clock = nullptr;
  UIDailyGiftPanel* panel = nullptr;
  DailyRewardManager* gifts = nullptr;
};

// One minute before midnight, so a claim made now starts the countdown at 00:01:00.
const DateTime kLateEvening = *DateTime::FromFields(2026, 12, 24, 23, 59, 0);

TEST(DailyGiftPanel, TheClaimAt2359PaysOnceAndTheNextGiftOpensAtMidnight) {
  GiftScreens s(kLateEvening);
  s.Open();
  ASSERT_TRUE(Screens::Open(s.panel));
  EXPECT_EQ(s.TextAt(s.panel, "Frame/Days/Day 1/Caption"), "Day 1");
  EXPECT_EQ(s.TextAt(s.panel, "Frame/Days/Day 7/Amount"), "x1000");
  EXPECT_EQ(s.Looks(), (std::vector<std::string>{"today", "later", "later", "later", "later",
                                                 "later", "later"}));
  ASSERT_TRUE(s.CanClaim());
  ASSERT_TRUE(s.Claim());
  s.Step();
  // The wallet and the stored coins are both checked, because a claim has to reach the running
  // game and the saved one.
  EXPECT_EQ(s.wallet->GetCoin(), 100);
  EXPECT_EQ(PrefInfo::GetCoin(), 100);
  EXPECT_EQ(PrefInfo::CurrentDailyIndex(), 1);
  EXPECT_EQ(PrefInfo::TimeLastDayLogin(), "2026-12-24");
  EXPECT_FALSE(s.CanClaim());
  EXPECT_FALSE(s.Claim()) << "the claimed button takes no tap";
  s.gifts->OnClickClaimBtn();  // and a call past the button pays nothing either
  EXPECT_EQ(s.wallet->GetCoin(), 100);
  EXPECT_EQ(s.Looks()[0], "claimed");
  EXPECT_EQ(s.Countdown(), "00:01:00");

  // The last minute of the day runs out on the panel: the next gift waits at once.
  s.clock->Advance(seconds(59));
  // The clock now stands at 23:59:59. The step only gives the panel frames in which to refresh its
  // text.
  s.StepSeconds(1.1f);
  EXPECT_EQ(s.Countdown(), "00:00:01");
  s.clock->Advance(seconds(1));
  s.StepSeconds(1.1f);
  EXPECT_EQ(s.Countdown(), "00:00:00");
  // At exactly midnight the panel still showed 00:00:00; one second later the countdown is gone
  // and the second gift can be claimed.
  s.clock->Advance(seconds(1));
  s.StepSeconds(1.1f);
  EXPECT_EQ(s.Countdown(), "") << "the new day ends the countdown";
  ASSERT_TRUE(s.CanClaim());
  EXPECT_EQ(s.Looks()[1], "today");
  ASSERT_TRUE(s.Claim());
  EXPECT_EQ(s.wallet->GetHint(), 1) << "the second gift is a hint";
  EXPECT_EQ(PrefInfo::TotalHint(), 1);
  EXPECT_EQ(PrefInfo::CurrentDailyIndex(), 2);
  EXPECT_EQ(PrefInfo::TimeLastDayLogin(), "2026-12-25");
}

TEST(DailyGiftPanel, TheDoubledGiftIsPaidOnceOnTopOfTheClaim) {
  {
    // The inner scope destroys this fixture before the next one is built. There is one AppClock,
    // and the destructor clears it, so two living fixtures would take the clock from each other.
    GiftScreens s(kLateEvening);
    s.Open();
    EXPECT_EQ(s.ButtonOf(s.panel, "Frame/Buttons/DailyDoubleButton")->gameObject()->activeSelf(),
              false)
        << "no doubled gift before the claim";
    ASSERT_TRUE(s.Claim());
    ASSERT_TRUE(s.Double());
    s.hub->AnswerLocalAd(false);
    EXPECT_EQ(s.wallet->GetCoin(), 100) << "no reward, no doubled gift";
    ASSERT_TRUE(s.Double()) << "the offer stays";
    s.hub->AnswerLocalAd(true);
    EXPECT_EQ(s.wallet->GetCoin(), 300) << "100 claimed and 200 doubled";
    EXPECT_EQ(s.Events("ADS_REWARD_DAILY"), 1);
    EXPECT_FALSE(
        s.ButtonOf(s.panel, "Frame/Buttons/DailyDoubleButton")->gameObject()->activeSelf());
    // Calls the manager past the hidden button, then grants an advertisement. Had the call started
    // another offer, the wallet would rise above 300.
    s.gifts->OnClickX2RewardBtn();
    s.hub->AnswerLocalAd(true);
    EXPECT_EQ(s.wallet->GetCoin(), 300) << "one doubled gift per claim";
  }

  // Under UnlockAll the doubled gift comes without an advertisement.
  GiftScreens unlocked(kLateEvening);
  unlocked.hub->adsState = AdsState::UnlockAll;
  unlocked.Open();
  ASSERT_TRUE(unlocked.Claim());
  // No AnswerLocalAd follows, so the 200 on top of the claimed 100 must come from the tap itself.
  ASSERT_TRUE(unlocked.Double());
  EXPECT_EQ(unlocked.wallet->GetCoin(), 300);
}

TEST(DailyGiftPanel, MissedDaysTheSeventhGiftAndTheRestart) {
  const DateTime now = *DateTime::FromFields(2026, 12, 24, 10, 0, 0);
  {
    GiftScreens missed(now, [&] {
      // Index 3 means three gifts are already taken, so the fourth, 5 gems, is next however many
      // days have passed.
      PlayerPrefs::SetInt(PrefInfo::CurrentDailyIndexStr, 3);
      PrefInfo::SaveTimeLastLogin(FormatLongDate(now.AddDays(-4)));
    });
    missed.Open();
    EXPECT_EQ(missed.Looks(), (std::vector<std::string>{"claimed", "claimed", "claimed", "today",
                                                        "later", "later", "later"}))
        << "four days away: the fourth gift waits, none is skipped";
    ASSERT_TRUE(missed.Claim());
    EXPECT_EQ(missed.wallet->GetGem(), 5);
  }

  GiftScreens seventh(now, [&] {
    PlayerPrefs::SetInt(PrefInfo::CurrentDailyIndexStr, 6);
    PrefInfo::SaveTimeLastLogin(FormatLongDate(now.AddDays(-1)));
  });
  seventh.Open();
  EXPECT_EQ(seventh.Looks()[6], "today");
  ASSERT_TRUE(seventh.Claim());
  EXPECT_EQ(seventh.wallet->GetCoin(), 1000);
  // Claiming index 6 wraps the index to 0. That value alone looks like a fresh week, and the
  // completed flag is what tells the two apart.
  EXPECT_EQ(PrefInfo::CurrentDailyIndex(), 0);
  EXPECT_TRUE(PrefInfo::Complete7Day());
  // Open again the same day: every gift ticked, nothing to claim, no notice.
  seventh.panel->Close();
  seventh.FinishClosing();
  seventh.Open();
  EXPECT_EQ(seventh.Looks(), std::vector<std::string>(7, "claimed"));
  EXPECT_FALSE(seventh.CanClaim());
  // The next day the cycle starts again at the first gift.
  seventh.clock->Advance(hours(24));
  seventh.panel->Close();
  seventh.FinishClosing();
  seventh.Open();
  EXPECT_EQ(seventh.Looks(), (std::vector<std::string>{"today", "later", "later", "later", "later",
                                                       "later", "later"}));
  ASSERT_TRUE(seventh.Claim());
  // The 1000 of the seventh gift plus the 100 of the first gift of the new cycle.
  EXPECT_EQ(seventh.wallet->GetCoin(), 1100);
}

TEST(DailyGiftPanel, AClockSetBackGivesNoSecondGiftAndNoNegativeCountdown) {
  GiftScreens s(kLateEvening);
  s.Open();
  ASSERT_TRUE(s.Claim());
  // The clock now reads 23 December 23:59, a day before the saved claim day.
  s.clock->Advance(-hours(24));
  s.panel->Close();
  s.FinishClosing();
  s.Open();
  EXPECT_FALSE(s.CanClaim());
  s.Step(3);
  // The next gift opens after the day of the claim: a day and a minute away.
  EXPECT_EQ(s.Countdown(), "24:01:00");
  // This gives 23 December 2025 23:59. Midnight after the claim day is 366 days and one minute
  // away, and 366 times 24 is 8784, so the hours run on past 24 without turning into days.
  s.clock->Advance(-hours(24 * 365));
  s.StepSeconds(1.1f);
  EXPECT_EQ(s.Countdown(), "8784:01:00") << "a year back still counts forward";
  EXPECT_EQ(s.wallet->GetCoin(), 100);
  // Moved forward by a year, the next gift of the cycle waits.
  s.clock->Advance(hours(24 * 365 * 2));
  s.panel->Close();
  s.FinishClosing();
  s.Open();
  ASSERT_TRUE(s.CanClaim());
  EXPECT_EQ(s.Looks()[1], "today");
}

TEST(DailyGiftPanel, TheHomeNoticeShowsWhileAGiftWaits) {
  GiftScreens s(kLateEvening);
  GameObject* notice = s.world.CreateForBuilding("Notice", nullptr);
  s.world.FinishBuilding(notice);
  s.gifts->notiClaimReward.Reset(notice);
  // Setup runs again because the notice was attached after the manager had been initialised.
  s.gifts->Setup();
  EXPECT_TRUE(notice->activeSelf());
  s.Open();
  ASSERT_TRUE(s.Claim());
  EXPECT_FALSE(notice->activeSelf());
  s.panel->Close();
  s.FinishClosing();
  s.clock->Advance(minutes(2));  // past midnight, the game still open
  // The panel is closed and a single step follows, so the notice must return without the panel
  // being opened.
  s.Step();
  EXPECT_TRUE(notice->activeSelf()) << "the new day's gift waits";
}

TEST(DailyGiftPanel, TheBackKeyClosesItAndTheRunCanBeStartedAgain) {
  GiftScreens s(kLateEvening);
  s.Open();
  EXPECT_FALSE(s.game->canTap) << "no run starts under the panel";
  s.StepSeconds(1.1f);  // the back key is locked for a second after an opening
  s.PressBack();
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.panel));
  // Closing must give canTap back, or the player would return to a screen that starts no run.
  EXPECT_TRUE(s.game->canTap);
}

}  // namespace
}  // namespace tov::test
