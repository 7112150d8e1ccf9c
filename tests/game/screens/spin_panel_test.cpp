// The fortune wheel panel: the reward is the segment under the pointer when
// the wheel stops, the free turn every 24 hours, turns and doubled rewards
// for advertisements, owned skins paid as coins, and the badge.
#include "game/screens/spin_panel.h"

#include <gtest/gtest.h>

#include "engine/core/app_clock.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/store/player_prefs.h"
#include "game/economy/pref_info.h"
#include "game/economy/wheel_turn.h"
#include "game/feedback/localization.h"
#include "game/screens/spin_panel_view.h"
#include "tests/game/screens/result_screens_fixture.h"

namespace tov::test {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

// A fixed time makes the countdown texts and the stored spin time exact.
const DateTime kNow = *DateTime::FromFields(2026, 12, 24, 18, 30, 0);

// Fills all eight segments with one reward, so a test knows what is paid wherever the wheel stops
// and needs no seed.
WheelCatalogue AllOf(const RewardData& reward) {
  WheelCatalogue c;
  c.segments.assign(8, reward);
  return c;
}

struct WheelScreens : ResultScreens {
  explicit WheelScreens(const WheelCatalogue& catalogue = WheelCatalogue::Load()) {
    auto manual = std::make_unique<ManualClock>(kNow);
    // The raw pointer is taken before the move empties the unique_ptr. AppClock owns the clock
    // from then on, and the pointer serves only to advance it while this fixture's clock is
    // installed.
    clock = manual.get();
    AppClock::Set(std::move(manual));
    wheel = BuildSpinPanel(world, panelsRoot, catalogue);
    world.FinishBuilding(wheel->gameObject());
    manager->Init();
    Step();
  }
  ~WheelScreens() { AppClock::Set(nullptr); }

  // Plays frames until the turn under way has ended; false if it never does.
  bool TurnToTheEnd() {
    // An idle wheel also has canSpin set and isSpinning clear. The first step gives a turn that
    // was only just tapped a frame to begin, so that idle state is not taken for its end.
    Step();
    // The limit turns a wheel that never stops into a failed assertion instead of a hang.
    for (int frame = 0; frame < 1000; ++frame) {
      if (wheel->canSpin && !wheel->isSpinning) return true;
      Step();
    }
    return false;
  }
  bool Shown(const Ref<GameObject>& button) const { return button && button->activeSelf(); }

  ManualClock* clock = nullptr;
  SpinPanel* wheel = nullptr;
};

TEST(SpinPanel, TheRewardIsTheSegmentUnderThePointerWhenTheWheelStops) {
  // Several fixed seeds make the wheel stop in repeatable ways. Each gets its own fixture, so
  // wallet and stored time start afresh, and reseeding after construction keeps draws made while
  // building from shifting the sequence.
  for (uint64_t seed : {1u, 2u, 3u, 17u, 99u, 1234u, 50000u, 777777u}) {
    SCOPED_TRACE(seed);
    WheelScreens s;
    Random::Global().Reseed(seed);
    s.wheel->SetUp();
    s.Step();
    ASSERT_TRUE(s.Tap(s.wheel, SpinPanelPaths::kFreeButton));
    EXPECT_FALSE(s.wheel->canSpin);
    ASSERT_TRUE(s.TurnToTheEnd());

    const int stop = s.wheel->currentBlock;
    // Must hold before the cast below, where a negative block would become a huge index.
    ASSERT_GE(stop, 0);
    EXPECT_EQ(stop, s.wheel->SegmentUnderPointer());
    EXPECT_EQ(s.wheel->currentResult, s.wheel->rewardDatas[static_cast<size_t>(stop)]);
    // Lane `stop` is the one drawn under the pointer, lit, and shows that reward.
    const float laneAt = s.wheel->WheelAngle() + WheelTurn::LaneAngle(stop, 8);
    // Folds the angle into a distance from the top in either direction: a lane at 350 degrees
    // gives min(350, 10) = 10.
    const float fromTop =
        std::min(WheelTurn::Normalize(laneAt), 360.0f - WheelTurn::Normalize(laneAt));
    // Eight lanes are 45 degrees wide, so the lane under the pointer has its centre at most half
    // of that away.
    EXPECT_LE(fromTop, 22.5f);
    const SpinLane* lane = s.wheel->lanes[static_cast<size_t>(stop)].get();
    EXPECT_EQ(lane->panelImg->sprite, lane->selectPanelSprite);
    EXPECT_EQ(lane->rewardText->text, SpinLane::RewardLabel(s.wheel->currentResult));

    const RewardData& r = s.wheel->currentResult;
    // Only the wallet matching the reward's currency may change. Coins and gems start at 0 and
    // hints at 1, and a skin leaves all three as they were.
    EXPECT_EQ(s.wallet->GetCoin(), r.currency == Currency::Gold ? r.amount : 0);
    EXPECT_EQ(s.wallet->GetGem(), r.currency == Currency::Gem ? r.amount : 0);
    EXPECT_EQ(s.wallet->GetHint(), 1 + (r.currency == Currency::Hint ? r.amount : 0));
    // The manual clock does not move while frames are stepped, so the stored time equals kNow
    // exactly, even after a whole turn.
    EXPECT_EQ(PrefInfo::GetLastSpinTime(), kNow) << "a free turn is stored";
    EXPECT_EQ(s.Shown(s.wheel->x2RewardBtn), r.currency != Currency::Skin);
    EXPECT_EQ(s.Events("SpinPanel_FreeSpin"), 1);
  }
}

TEST(SpinPanel, TheFreeTurnComesBackAfterTwentyFourHoursAndAnAdvertisementTurnIsNotStored) {
  WheelScreens s(AllOf({5, Currency::Gem, "gem"}));
  // One second short of a full day: the last turn was on the 23rd at 18:30:01, so at 18:30:00 on
  // the 24th the countdown reads 00:00:01.
  PrefInfo::SetLastSpinTime(kNow - hours(24) + seconds(1));
  s.wheel->SetUp();
  s.Step();
  EXPECT_FALSE(s.Shown(s.wheel->freeSpinBtn));
  EXPECT_TRUE(s.Shown(s.wheel->adSpinBtn));
  EXPECT_EQ(s.TextAt(s.wheel, SpinPanelPaths::kCountdown),
            Localization::Get("/Common/FreeSpinIn", "Free Spin in") + "\n00:00:01");
  // The clock and the frames advance separately: this makes the turn due, and the stepping after
  // it lets the panel notice.
  s.clock->Advance(seconds(1));
  s.StepSeconds(1.0f);
  EXPECT_EQ(s.TextAt(s.wheel, SpinPanelPaths::kCountdown), "") << "due: the text empties";
  EXPECT_FALSE(s.Shown(s.wheel->freeSpinBtn)) << "until the panel is set up again";

  // A turn for an advertisement leaves the stored time alone.
  s.hub->localAdAnswer = MasterControl::LocalAdAnswer::Grant;
  const std::string before = PlayerPrefs::GetString("LastSpinTime");
  ASSERT_TRUE(s.Tap(s.wheel, SpinPanelPaths::kAdButton));
  ASSERT_TRUE(s.TurnToTheEnd());
  EXPECT_EQ(PlayerPrefs::GetString("LastSpinTime"), before);
  EXPECT_EQ(s.wallet->GetGem(), 5);
  EXPECT_EQ(s.Events("SpinPanel_AdSpin"), 1);

  // The doubled reward pays the same again, once.
  ASSERT_TRUE(s.Tap(s.wheel, SpinPanelPaths::kDoubleButton));
  EXPECT_EQ(s.wallet->GetGem(), 10);
  EXPECT_EQ(s.Events("SpinPanel_DoubleReward"), 1);
  EXPECT_FALSE(s.Shown(s.wheel->x2RewardBtn));
  EXPECT_TRUE(s.Shown(s.wheel->adSpinBtn));
  // Calls the method directly, past the hidden button, so the limit of one doubling has to be kept
  // by X2Reward() itself.
  s.wheel->X2Reward();
  EXPECT_EQ(s.wallet->GetGem(), 10) << "one doubling per result";

  s.wheel->Close();
  s.FinishClosing();
  // Setting up reads the stored time again. It is now exactly 24 hours old, and that already
  // counts as due.
  s.wheel->SetUp();
  s.Step();
  EXPECT_TRUE(s.Shown(s.wheel->freeSpinBtn));
}

TEST(SpinPanel, ARefusedAdvertisementTurnsNothingAndClosingDuringATurnIsIgnored) {
  WheelScreens s(AllOf({100, Currency::Gold, "coin"}));
  s.hub->localAdAnswer = MasterControl::LocalAdAnswer::Refuse;
  // A turn stored just now means no free one is due, so the panel offers the advertisement button.
  PrefInfo::SetLastSpinTime(kNow);
  s.wheel->SetUp();
  ASSERT_TRUE(s.Tap(s.wheel, SpinPanelPaths::kAdButton));
  // Leaves enough time for a turn started by mistake to show itself.
  s.StepSeconds(2.0f);
  EXPECT_TRUE(s.wheel->canSpin);
  EXPECT_FALSE(s.wheel->isSpinning);

  s.hub->localAdAnswer = MasterControl::LocalAdAnswer::Grant;
  ASSERT_TRUE(s.Tap(s.wheel, SpinPanelPaths::kAdButton));
  s.StepSeconds(1.0f);
  // Tries both ways out, the direct call and the back key, one second into the turn. The reward is
  // still paid once it ends.
  s.wheel->Close();
  s.PressBack();
  s.FinishClosing();
  EXPECT_TRUE(Screens::Open(s.wheel)) << "no closing while the wheel turns";
  ASSERT_TRUE(s.TurnToTheEnd());
  EXPECT_EQ(s.wallet->GetCoin(), 100);
  s.StepSeconds(1.0f);
  s.PressBack();  // the back key still reaches the panel after the turn
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.wheel));
}

TEST(SpinPanel, AnOwnedSkinIsReplacedByItsCoinValue) {
  WheelScreens s(AllOf({4, Currency::Skin, "wheel_skin_4"}));
  // The skin must be owned before SetUp(), which is where rewards are replaced. For a skin the
  // amount is its id, so {4, Skin} becomes {1000, Gold} and not 4 coins.
  PrefInfo::SetUnlocked(4, true, 0);
  s.wheel->SetUp();
  for (const RewardData& r : s.wheel->rewardDatas)
    EXPECT_EQ(r, (RewardData{1000, Currency::Gold, "coin"}));
  EXPECT_EQ(s.wheel->lanes[0]->rewardText->text, "+1000<sprite=0>");
  EXPECT_EQ(s.wheel->lanes[0]->rewardIcon->sprite, "coin");
  ASSERT_TRUE(s.Tap(s.wheel, SpinPanelPaths::kFreeButton));
  ASSERT_TRUE(s.TurnToTheEnd());
  EXPECT_EQ(s.wallet->GetCoin(), 1000);

  // A skin not owned yet stays a skin: "Free hero", nothing credited.
  WheelScreens t(AllOf({7, Currency::Skin, "wheel_skin_7"}));
  t.wheel->SetUp();
  EXPECT_EQ(t.wheel->lanes[3]->rewardText->text,
            Localization::Get("/Common/FreeHeroText", "Free Hero"));
  ASSERT_TRUE(t.Tap(t.wheel, SpinPanelPaths::kFreeButton));
  ASSERT_TRUE(t.TurnToTheEnd());
  EXPECT_EQ(t.wallet->GetCoin(), 0);
  EXPECT_TRUE(t.Shown(t.wheel->adSpinBtn));
  EXPECT_FALSE(t.Shown(t.wheel->x2RewardBtn));
}

TEST(SpinNoticeCheck, ShowsTheBadgeExactlyWhileAFreeTurnIsDue) {
  WheelScreens s;
  GameObject* button = s.world.CreateForBuilding("SpinButton", nullptr);
  GameObject* badge = s.world.CreateForBuilding("Notice", button->transform());
  auto* check = button->AddComponent<SpinNoticeCheck>();
  check->noticeObj.Reset(badge);
  s.world.FinishBuilding(button);
  EXPECT_TRUE(badge->activeSelf()) << "a fresh install has its free turn";
  PrefInfo::SetLastSpinTime(kNow - hours(23));
  // Switching the button off and on makes the component check again. The last turn is 23 hours
  // old, so one hour is still missing.
  button->SetActive(false);
  button->SetActive(true);
  EXPECT_FALSE(badge->activeSelf());
  // Brings the age to exactly 24 hours, the first moment at which the badge has to return.
  s.clock->Advance(hours(1));
  button->SetActive(false);
  button->SetActive(true);
  EXPECT_TRUE(badge->activeSelf());
}

}  // namespace
}  // namespace tov::test
