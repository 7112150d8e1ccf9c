// The wheels' arithmetic: which segment the pointer reads, when the free
// turn comes back on a clock that moves either way, and the legacy draw.
#include "game/economy/wheel_turn.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/app_clock.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/store/player_prefs.h"
#include "game/economy/pref_info.h"

namespace tov {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

// Start time of the WheelClock tests, dereferenced unchecked, so the fields must form a valid
// date.
const DateTime kNow = *DateTime::FromFields(2026, 12, 24, 18, 30, 0);

// The raw pointer is taken before the move because AppClock then owns the ManualClock; it must not
// be used once TearDown has replaced the clock. Clearing the log keeps Contains from matching a
// line of an earlier test.
struct WheelClock : ::testing::Test {
  void SetUp() override {
    PlayerPrefs::UseFreshMemoryStore();
    auto manual = std::make_unique<ManualClock>(kNow);
    clock = manual.get();
    AppClock::Set(std::move(manual));
    Log::ClearMemory();
  }
  void TearDown() override { AppClock::Set(nullptr); }
  ManualClock* clock = nullptr;
};

TEST(WheelSegments, EverySegmentCoversFortyFiveDegreesRoundItsOwnAngle) {
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const float centre = 45.0f * static_cast<float>(i);
    // With eight lanes a segment reaches 22.5 degrees to either side of its centre, and whole
    // turns must not change the answer. For i = 1 the angles are 22.51, 45, 67.49, 405 and -675.
    for (float z : {centre - 22.49f, centre, centre + 22.49f, centre + 360.0f, centre - 720.0f})
      EXPECT_EQ(WheelTurn::SegmentUnderPointer(z, 8), i) << z;
    // The modulo is for lane 7: 315 + 22.51 = 337.51 already belongs to segment 0.
    EXPECT_EQ(WheelTurn::SegmentUnderPointer(centre + 22.51f, 8), (i + 1) % 8);
    // Lane i sits where the pointer reads segment i once the wheel turned by 45i.
    EXPECT_FLOAT_EQ(WheelTurn::LaneAngle(i, 8) + centre, 0.0f);
  }
  EXPECT_EQ(WheelTurn::SegmentUnderPointer(340.0f, 8), 0);
  EXPECT_EQ(WheelTurn::SegmentUnderPointer(22.0f, 8), 0);
  EXPECT_EQ(WheelTurn::SegmentUnderPointer(23.0f, 8), 1);
  EXPECT_EQ(WheelTurn::SegmentUnderPointer(-0.0001f, 8), 0);
  // In float, 360 - 1e-7 rounds to 360, so adding a turn to a tiny negative angle is not enough to
  // stay below 360.
  EXPECT_FLOAT_EQ(WheelTurn::Normalize(-1e-7f), 0.0f) << "never 360 itself";
}

TEST_F(WheelClock, TheFreeTurnComesBackExactlyTwentyFourHoursLaterAndNotASecondEarlier) {
  PrefInfo::SetLastSpinTime(kNow);
  const std::string caption = "Free spin in";
  clock->Advance(hours(24) - seconds(1));
  DateTime now = AppClock::Now();
  EXPECT_FALSE(WheelTurn::FreeTurnDue(WheelTurn::LastFreeTurn(now), now));
  EXPECT_EQ(WheelTurn::FreeTurnCountdown(WheelTurn::LastFreeTurn(now), now, caption),
            "Free spin in\n00:00:01");
  clock->Advance(seconds(1));
  now = AppClock::Now();
  EXPECT_TRUE(WheelTurn::FreeTurnDue(WheelTurn::LastFreeTurn(now), now));
  EXPECT_EQ(WheelTurn::FreeTurnCountdown(WheelTurn::LastFreeTurn(now), now, caption), "");
  // 14 hours and 3599 seconds are 14:59:59 gone, which leaves 09:00:01 of the 24 hours.
  EXPECT_EQ(WheelTurn::FreeTurnCountdown(kNow, kNow + hours(14) + seconds(3599), caption),
            "Free spin in\n09:00:01");
}

TEST_F(WheelClock, AClockSetBackGivesNoTurnAndCountsTheDayFromNowAYearAheadGivesOne) {
  PrefInfo::SetLastSpinTime(kNow);
  clock->Set(kNow - hours(24 * 3));  // the player set the device three days back
  DateTime now = AppClock::Now();
  // This first LastFreeTurn call makes the repair: the stored turn lies three days after now, so
  // it is logged and replaced by now in the store. Without that the countdown below would start at
  // 96 hours.
  EXPECT_FALSE(WheelTurn::FreeTurnDue(WheelTurn::LastFreeTurn(now), now));
  EXPECT_EQ(WheelTurn::FreeTurnCountdown(WheelTurn::LastFreeTurn(now), now, "in"), "in\n24:00:00")
      << "never negative, never more than a day";
  EXPECT_TRUE(Log::Contains("later than the clock"));
  EXPECT_EQ(PrefInfo::GetLastSpinTime(), now) << "counted from the set-back moment";
  clock->Advance(hours(24) - seconds(1));
  now = AppClock::Now();
  EXPECT_FALSE(WheelTurn::FreeTurnDue(WheelTurn::LastFreeTurn(now), now));
  clock->Advance(seconds(1) + hours(24 * 366));  // and then a year on
  now = AppClock::Now();
  EXPECT_TRUE(WheelTurn::FreeTurnDue(WheelTurn::LastFreeTurn(now), now));
  EXPECT_EQ(WheelTurn::FreeTurnCountdown(WheelTurn::LastFreeTurn(now), now, "in"), "");
}

TEST_F(WheelClock, ACorruptStoredLastTurnReadsAsADayAgoAndSaysSo) {
  PlayerPrefs::SetString("LastSpinTime", "24/12/2026 7pm");
  const DateTime now = AppClock::Now();
  // A day ago is exactly the wait FreeTurnDue asks for, so unreadable text makes the turn due at
  // once. The replacement is saved in a form the next read can parse.
  EXPECT_EQ(WheelTurn::LastFreeTurn(now), kNow.AddDays(-1));
  EXPECT_TRUE(Log::Contains("'LastSpinTime' = '24/12/2026 7pm' does not parse"));
  EXPECT_TRUE(WheelTurn::FreeTurnDue(WheelTurn::LastFreeTurn(now), now));
  EXPECT_EQ(PlayerPrefs::GetString("LastSpinTime"), "2026-12-23 18:30:00") << "stored again";
}

// Each weight becomes whole copies, rounded up: 64.8 gives 65, 0.2 gives 1 and 0 gives none, so
// the list holds 65 + 1 + 10 + 20 + 5 = 101 entries.
TEST(LegacyWheelDraw, TheDefaultWeightsGiveTheSecondSegmentSixtyFiveTimesInAHundredAndOne) {
  const std::vector<WeightedValue> prices{{1, 0.0f},  {2, 64.8f}, {3, 0.2f},
                                          {4, 10.0f}, {5, 20.0f}, {6, 5.0f}};
  const std::vector<int> list = WheelTurn::BuildWeightedList(prices);
  std::map<int, int> copies;
  for (int v : list) ++copies[v];
  EXPECT_EQ(list.size(), 101u);
  EXPECT_EQ(copies, (std::map<int, int>{{2, 65}, {3, 1}, {4, 10}, {5, 20}, {6, 5}}));
  EXPECT_EQ(WheelTurn::IndexOfValue(prices, 4), 3);
  EXPECT_EQ(WheelTurn::IndexOfValue(prices, 9), -1);

  // Seeded draws follow the weights: value 2 about 65 times in 101, never 1.
  for (uint64_t seed : {1u, 7u, 2026u}) {
    SCOPED_TRACE(seed);
    Random random(seed);
    std::map<int, int> drawn;
    // 20200 is 200 times 101, so each copy in the list is expected 200 times: value 2 about 13000
    // times, value 3 about 200.
    const int draws = 20200;
    for (int i = 0; i < draws; ++i)
      ++drawn[list[static_cast<size_t>(random.Range(0, static_cast<int>(list.size())))]];
    EXPECT_EQ(drawn.count(1), 0u);
    for (const auto& [value, n] : copies) {
      const double expected = draws * n / 101.0;
      // Five times the square root is roughly five standard deviations of the count: 571 either
      // way for 13000, 72 for 200.
      EXPECT_NEAR(drawn[value], expected, 5.0 * std::sqrt(expected) + 1.0) << value;
    }
  }
}

TEST(LegacyWheelTurn, LandsOnTheDrawnSegmentWhateverItsStartAndCountsCalendarDays) {
  for (int index = 0; index < 6; ++index)
    for (int turns : {6, 7}) {
      const float to = WheelTurn::LegacyStopAngle(turns, 60.0f, index);
      for (float from : {0.0f, 123.0f, 359.0f})
        EXPECT_FLOAT_EQ(WheelTurn::LegacyTurnAngle(from, to, 30.0f, 30.0f), to);
      // Segment i's lane sits 60i degrees counter-clockwise: at the stop it is on top.
      EXPECT_NEAR(WheelTurn::Normalize(to + 60.0f * static_cast<float>(index)), 0.0f, 1e-3f);
    }
  // At 0 of 30 the wheel still stands at its start angle; the loop above checks the other end, 30
  // of 30.
  EXPECT_FLOAT_EQ(WheelTurn::LegacyTurnAngle(10.0f, -2530.0f, 0.0f, 30.0f), 10.0f);

  const DateTime lateTurn = *DateTime::FromFields(2026, 12, 24, 23, 59, 0);
  // Only the calendar day is kept, so a turn at 23:59 blocks for one minute, not 24 hours. A
  // present day earlier than the stored one counts as used too, so the test cannot be plain
  // equality of days.
  const std::optional<DateTime> day = lateTurn.Date();
  EXPECT_TRUE(WheelTurn::LegacyFreeTurnUsed(day, lateTurn + seconds(59)));
  EXPECT_FALSE(WheelTurn::LegacyFreeTurnUsed(day, lateTurn + seconds(60))) << "00:00 next day";
  EXPECT_FALSE(WheelTurn::LegacyFreeTurnUsed(std::nullopt, lateTurn));
  EXPECT_TRUE(WheelTurn::LegacyFreeTurnUsed(day, lateTurn.AddDays(-2))) << "clock set back";
}

}  // namespace
}  // namespace tov
