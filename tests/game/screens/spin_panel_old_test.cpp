// The legacy fortune wheel: the prize drawn before the turn, the turn that
// lands on it, one free turn per calendar day stored as "LastSpin", hints.
#include "game/screens/spin_panel_old.h"

#include <gtest/gtest.h>

#include "engine/core/app_clock.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/store/player_prefs.h"
#include "game/economy/wheel_turn.h"
#include "game/screens/spin_panel_view.h"
#include "tests/game/screens/result_screens_fixture.h"

namespace tov::test {
namespace {

using std::chrono::seconds;

const DateTime kEvening = *DateTime::FromFields(2026, 12, 24, 23, 59, 0);

struct LegacyScreens : ResultScreens {
  LegacyScreens() {
    auto manual = std::make_unique<ManualClock>(kEvening);
    clock = manual.get();
    AppClock::Set(std::move(manual));
    wheel = BuildSpinPanelOld(world, panelsRoot, LegacyWheelCatalogue::Load());
    world.FinishBuilding(wheel->gameObject());
    manager->Init();
    Step();
  }
  ~LegacyScreens() { AppClock::Set(nullptr); }
  bool Shown(const Ref<Button>& b) const { return b && b->gameObject()->activeSelf(); }
  // Plays until the turn under way paid out; false if it never does.
  bool TurnToTheEnd() {
    for (int frame = 0; frame < 16 * 20; ++frame) {
      Step();
      if (!wheel->_spinning) return true;
    }
    return false;
  }

  ManualClock* clock = nullptr;
  SpinPanelOld* wheel = nullptr;
};

TEST(SpinPanelOld, AFreeTurnADayLandsOnTheDrawnPrizeAndPaysItInHints) {
  LegacyScreens s;
  Random::Global().Reseed(5);
  s.wheel->SetUp();
  s.Step();
  ASSERT_TRUE(s.Shown(s.wheel->freeSpin)) << "a fresh install has its free turn";
  EXPECT_FALSE(s.Shown(s.wheel->adsSpin));
  ASSERT_TRUE(s.Tap(s.wheel, SpinPanelPaths::kFreeButton));
  ASSERT_TRUE(s.wheel->_spinning);
  const int prize = s.wheel->coinReward;
  s.wheel->OnClickFreeSpin();  // a second tap while it turns does nothing
  EXPECT_EQ(s.wheel->coinReward, prize);
  ASSERT_TRUE(s.TurnToTheEnd());

  // The wheel stopped on the segment whose prize was paid.
  const int segment =
      static_cast<int>(std::lround(WheelTurn::Normalize(-s.wheel->spinObj->localEulerAngles().z) /
                                   s.wheel->_anglePerItem)) %
      6;
  EXPECT_EQ(s.wheel->rewardList[static_cast<size_t>(segment)], prize);
  EXPECT_NE(s.wheel->PricesWithWeights[static_cast<size_t>(segment)].Weight, 0.0f);
  EXPECT_EQ(s.wallet->GetHint(), 1 + prize);
  EXPECT_EQ(PlayerPrefs::GetString("LastSpin"), "2026-12-24 00:00:00");
  EXPECT_FALSE(s.Shown(s.wheel->freeSpin));
  EXPECT_TRUE(s.Shown(s.wheel->adsSpin));

  // The same day the free turn is used; from midnight on it is back.
  s.wheel->Close();
  s.FinishClosing();
  s.clock->Advance(seconds(59));
  s.wheel->SetUp();
  s.Step();
  EXPECT_FALSE(s.Shown(s.wheel->freeSpin));
  EXPECT_EQ(s.wheel->onCountdownText->text, "00:00:01");
  s.wheel->Close();
  s.FinishClosing();
  s.clock->Advance(seconds(1));
  s.wheel->SetUp();
  s.Step();
  EXPECT_TRUE(s.Shown(s.wheel->freeSpin));
}

TEST(SpinPanelOld, MidnightDuringAnAdvertisementTurnDoesNotStopTheTurn) {
  LegacyScreens s;
  PlayerPrefs::SetString("LastSpin", "2026-12-24 00:00:00");
  s.hub->localAdAnswer = MasterControl::LocalAdAnswer::Grant;
  s.wheel->SetUp();
  s.Step();
  ASSERT_TRUE(s.Tap(s.wheel, SpinPanelPaths::kAdButton));
  ASSERT_TRUE(s.wheel->_spinning);
  EXPECT_EQ(s.Events("REWARD_ADS_SPIN"), 1);
  s.clock->Advance(seconds(61));  // the countdown runs out while the wheel turns
  s.StepSeconds(1.0f);
  s.PressBack();  // and the back key does not throw the paid turn away
  s.FinishClosing();
  EXPECT_TRUE(Screens::Open(s.wheel));
  ASSERT_TRUE(s.TurnToTheEnd());
  EXPECT_EQ(s.wallet->GetHint(), 1 + s.wheel->coinReward) << "the paid turn still pays";
  EXPECT_EQ(PlayerPrefs::GetString("LastSpin"), "2026-12-24 00:00:00") << "not a free turn";
}

}  // namespace
}  // namespace tov::test
