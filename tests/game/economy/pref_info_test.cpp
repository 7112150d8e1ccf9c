/*
 * Pins the rules of the stored player data: defaults, key spelling, limits and date text. The
 * tests mostly write through PrefInfo and read the raw key through PlayerPrefs, or the other way
 * round, so that both sides of the format are fixed. The fixture gives its tests an empty memory
 * store and a clock that stands still, because missing dates are filled in from the current time.
 * The last test needs neither and runs FireBaseManager in a World to check level names and the
 * delay before an event is sent.
 */
#include "game/economy/pref_info.h"

#include <gtest/gtest.h>

#include "engine/core/app_clock.h"
#include "engine/core/world.h"
#include "engine/store/player_prefs.h"
#include "game/services/analytics_service.h"
#include "game/services/fire_base_manager.h"

namespace tov {
namespace {

class PrefInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::UseFreshMemoryStore();
    // The 450 milliseconds are there for the date test: the stored text has whole seconds, so a
    // date that went through it comes back without them.
    AppClock::Set(
        std::make_unique<ManualClock>(*DateTime::FromFields(2026, 3, 1, 10, 20, 30, 450)));
  }
  // The clock is set through a static call, so the manual one would otherwise stay in place for
  // later tests.
  void TearDown() override { AppClock::Set(nullptr); }
};

TEST_F(PrefInfoTest, FreshInstallReadsTheDefaults) {
  EXPECT_EQ(PrefInfo::GetCoin(), 0);
  EXPECT_EQ(PrefInfo::GetGem(), 0);
  EXPECT_EQ(PrefInfo::TotalHint(), 1);
  EXPECT_EQ(PrefInfo::GetHeart(), 5);
  EXPECT_TRUE(PrefInfo::IsUsingAd());
  for (GameMode m : {GameMode::Mode0, GameMode::Mode1, GameMode::Mode2, GameMode::Mode3}) {
    EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(m), 1);
    // The first digit is the count and the second the flag, as SetLevelStats(12, Mode1, 3, true)
    // giving "31" shows. On a fresh install the flag is thus set for level 1 and not for level 2.
    EXPECT_EQ(PrefInfo::GetLevelStats(1, m), "01");
    EXPECT_EQ(PrefInfo::GetLevelStats(2, m), "00");
  }
  EXPECT_EQ(PrefInfo::GetCurrentSkin(0), 0);
  EXPECT_TRUE(PrefInfo::IsUnlocked(0, 0));
  EXPECT_FALSE(PrefInfo::IsUnlocked(0, 1));
  EXPECT_EQ(PrefInfo::GetLevelLeaderBoard(), 999);
  EXPECT_EQ(PrefInfo::GetScore1(), 0);
  EXPECT_EQ(PrefInfo::GetScore2(), 4);
  EXPECT_EQ(PrefInfo::GetScore3(), 9);
  // GetLastSpinTime is not among the reads above, because it does store its default.
  EXPECT_TRUE(PlayerPrefs::Store().Keys().empty()) << "reading defaults stores nothing";
}

// Data saved under one spelling is not found under another, so renaming an enumerator or
// reordering a key would make existing progress read as missing. Note the order in "Lock_1_3": the
// type comes first, although SetUnlocked takes the id first.
TEST_F(PrefInfoTest, CompositeKeysUseEnumeratorNamesAndPlainDecimals) {
  PrefInfo::SetTotalUnlockedLevel(9, GameMode::Mode2);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalUnlockedLevel_Mode2", -1), 9);
  EXPECT_FALSE(PlayerPrefs::HasKey("TotalUnlockedLevel_2"));
  PrefInfo::SetLevelStats(12, GameMode::Mode1, 3, true);
  EXPECT_EQ(PlayerPrefs::GetString("Stats_12_Mode1"), "31");
  PrefInfo::SetLevelStats(4, GameMode::Mode0, 0, false);
  EXPECT_EQ(PlayerPrefs::GetString("Stats_4_Mode0"), "00");
  PrefInfo::SetUnlocked(3, true, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Lock_1_3"), 1);
  EXPECT_TRUE(PrefInfo::IsUnlocked(3, 1));
  PrefInfo::SetCurrentSkin(2, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Skin1"), 2);
}

TEST_F(PrefInfoTest, LivesReadWithUnlimitedFlagAndFloorAtZero) {
  struct Case {
    int heart;
    int unlimited;
    int expected;
  };
  // The unlimited flag counts when it is exactly 1; with 2 the stored number is used. When it
  // counts, it wins over a negative number too, so -3 reads as 5 and not 0.
  for (Case c : {Case{-3, 0, 0}, Case{2, 0, 2}, Case{2, 1, 5}, Case{2, 2, 2}, Case{-3, 1, 5}}) {
    PrefInfo::SetHeart(c.heart);
    PlayerPrefs::SetInt("UnlimitedHeart", c.unlimited);
    EXPECT_EQ(PrefInfo::GetHeart(), c.expected) << c.heart << " / " << c.unlimited;
  }
  // The loop left a heart count behind, which would hide the default that is checked next.
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetInt("TotalExtraLife", 8);
  EXPECT_EQ(PrefInfo::GetHeart(), 8) << "the capacity is the default";
}

TEST_F(PrefInfoTest, StarsNeverGoDownAndCountersAdd) {
  PrefInfo::SetLevelStar(5, GameMode::Mode0, 3);
  PrefInfo::SetLevelStar(5, GameMode::Mode0, 1);
  EXPECT_EQ(PrefInfo::GetLevelStar(5, GameMode::Mode0), 3);
  PrefInfo::AddCoin(10);
  PrefInfo::AddCoin(-25);
  EXPECT_EQ(PrefInfo::GetCoin(), -15) << "no floor at zero";
  // The argument is subtracted: the 999 of a fresh store less 3 gives 996.
  PrefInfo::SetLevelLeaderBoard(3);
  EXPECT_EQ(PrefInfo::GetLevelLeaderBoard(), 996);
  PrefInfo::IncreaseScore(4);
  PrefInfo::IncreaseScore(5);
  EXPECT_EQ(PrefInfo::GetScore(), 9);
  EXPECT_EQ(PrefInfo::GetScore(0), 9);
}

TEST_F(PrefInfoTest, DailyCycleWrapsAfterTheSeventhGift) {
  // Indexes run from 0 to 6, so 6 is the seventh gift. Moving on from it wraps to 0, marks the
  // week complete and raises the claimed days from 6 to 7.
  PlayerPrefs::SetInt("CurrentDailyIndex", 6);
  PlayerPrefs::SetInt("DayClaimed", 6);
  PrefInfo::SetCurrentDailyGiftIndex();
  EXPECT_EQ(PrefInfo::CurrentDailyIndex(), 0);
  EXPECT_TRUE(PrefInfo::Complete7Day());
  EXPECT_EQ(PrefInfo::GetDayClaim(), 7);
  PrefInfo::SetCurrentDailyGiftIndex();
  EXPECT_EQ(PrefInfo::CurrentDailyIndex(), 1);
}

TEST_F(PrefInfoTest, DatesUseTheGeneralFormAndUnreadableTextReadsAsMissing) {
  // With nothing stored, the default is one day before the clock, and this read writes it, so a
  // later read returns the same date.
  DateTime first = PrefInfo::GetLastSpinTime();
  EXPECT_EQ(PlayerPrefs::GetString("LastSpinTime"), "2026-02-28 10:20:30");
  EXPECT_EQ(first, *DateTime::FromFields(2026, 2, 28, 10, 20, 30));
  EXPECT_EQ(PrefInfo::GetLastSpinTime(), first);

  EXPECT_EQ(PrefInfo::GetLastDieTime(), AppClock::Now());
  EXPECT_FALSE(PlayerPrefs::HasKey("LastDieTime")) << "the default is not stored";
  // Hour 25 and minute 99 do not exist, so the text counts as missing and the current time is
  // returned.
  PlayerPrefs::SetString("LastDieTime", "23/12/2026 25:99");
  EXPECT_EQ(PrefInfo::GetLastDieTime(), AppClock::Now());
  // Unreadable text is replaced in the store by the fresh default, not just skipped over.
  PlayerPrefs::SetString("LastSpinTime", "garbage");
  EXPECT_EQ(PrefInfo::GetLastSpinTime(), *DateTime::FromFields(2026, 2, 28, 10, 20, 30));
  EXPECT_EQ(PlayerPrefs::GetString("LastSpinTime"), "2026-02-28 10:20:30");
}

TEST(FireBaseManagerTest, LevelNamesArePaddedAndEventsLeaveAfterOneSecond) {
  EXPECT_EQ(FireBaseManager::GetLevel(7), "007");
  EXPECT_EQ(FireBaseManager::GetLevel(42), "042");
  EXPECT_EQ(FireBaseManager::GetLevel(100), "100");
  EXPECT_EQ(FireBaseManager::GetLevel(1234), "1234");
  World world;
  // The service is shared, so events from earlier tests are dropped before WasSent is asked.
  AnalyticsService::Get().Clear();
  auto* fb = world.CreateGameObject("FireBase")->AddComponent<FireBaseManager>();
  fb->Init();
  world.Step(0.02f);
  ASSERT_EQ(FireBaseManager::Instance.get(), fb);
  fb->LogLevel(5, 0);
  EXPECT_EQ(fb->loggedEvents.back(), "LEVEL_0_005");
  // 45 frames of 0.02 seconds are 0.9 seconds, just short of the delay; the next 10 bring it to
  // 1.1 and past it.
  world.StepFrames(45, 0.02f);
  EXPECT_FALSE(AnalyticsService::Get().WasSent("LEVEL_0_005"));
  world.StepFrames(10, 0.02f);
  EXPECT_TRUE(AnalyticsService::Get().WasSent("LEVEL_0_005"));
}

}  // namespace
}  // namespace tov
