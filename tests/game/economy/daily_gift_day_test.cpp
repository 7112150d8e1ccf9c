// Where the seven-day gift cycle stands, read from the store at a given
// moment of the local clock: one gift per calendar day, whatever the clock does.
#include "game/economy/daily_gift_day.h"

#include <gtest/gtest.h>

#include "engine/store/player_prefs.h"
#include "game/economy/pref_info.h"

namespace tov {
namespace {

DateTime At(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) {
  return *DateTime::FromFields(y, mo, d, h, mi, s);
}

struct StoredCycle {
  int index;
  const char* lastDayLogin;
};

void Store(const StoredCycle& c) {
  PlayerPrefs::UseFreshMemoryStore();
  PlayerPrefs::SetInt(PrefInfo::CurrentDailyIndexStr, c.index);
  if (*c.lastDayLogin != '\0') PrefInfo::SaveTimeLastLogin(c.lastDayLogin);
}

TEST(DailyGiftDay, AGiftOpensOncePerCalendarDayWhateverTheClockDoes) {
  struct Case {
    const char* what;
    StoredCycle stored;
    DateTime now;
    int index;
    bool claimable;
  };
  const Case cases[] = {
      {"a fresh install", {0, ""}, At(2026, 12, 24), 0, true},
      {"the first visit, not claimed yet",
       {0, "2026-12-24 08:00:00"},
       At(2026, 12, 24, 20),
       0,
       true},
      {"claimed at 23:59, a second later",
       {1, "2026-12-24"},
       At(2026, 12, 24, 23, 59, 59),
       1,
       false},
      {"claimed at 23:59, at midnight", {1, "2026-12-24"}, At(2026, 12, 25, 0, 0, 0), 1, true},
      {"the 31st claimed, the 28th of a shorter month",
       {3, "2027-01-31"},
       At(2027, 2, 28),
       3,
       true},
      {"the 31st claimed, the 1st after a leap day", {3, "2028-01-31"}, At(2028, 3, 1), 3, true},
      {"the 5th claimed, the 5th of the next month", {2, "2026-11-05"}, At(2026, 12, 5), 2, true},
      {"three days missed: the next gift waits", {4, "2026-12-20"}, At(2026, 12, 24), 4, true},
      {"a year later", {4, "2026-12-24"}, At(2027, 12, 24), 4, true},
      {"the clock set back a day after a claim", {2, "2026-12-24"}, At(2026, 12, 23, 23), 2, false},
      {"the clock set back a year after a claim", {2, "2026-12-24"}, At(2025, 12, 24), 2, false},
      {"the seventh claimed today", {0, "2026-12-24"}, At(2026, 12, 24, 22), 0, false},
      {"the seventh claimed yesterday", {0, "2026-12-23"}, At(2026, 12, 24, 8), 0, true},
      {"an index outside the cycle", {9, "2026-12-20"}, At(2026, 12, 24), 0, true},
      {"an unreadable day", {3, "24/12/2026"}, At(2026, 12, 24), 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store(c.stored);
    const DailyGiftDay day = ReadDailyGiftDay(c.now);
    EXPECT_EQ(day.index, c.index);
    EXPECT_EQ(day.claimable, c.claimable);
  }
  // A new cycle's first visit, visited again the same day before its claim:
  // the visit is no claim, even after a completed cycle.
  Store({0, "2026-12-24 08:00:00"});
  PlayerPrefs::SetInt(PrefInfo::Complete7DayStr, 1);
  EXPECT_TRUE(ReadDailyGiftDay(At(2026, 12, 24, 20)).claimable);
}

TEST(DailyGiftDay, ClaimsStoreTheDayAndWrapAfterTheSeventh) {
  PlayerPrefs::UseFreshMemoryStore();
  const DateTime first = At(2026, 12, 24, 23, 59);
  RecordDailyGiftVisit(first);
  EXPECT_EQ(PrefInfo::TimeLastDayLogin(), "2026-12-24 23:59:00") << "the visit's moment";
  RecordDailyGiftVisit(first + std::chrono::minutes(5));
  EXPECT_TRUE(ReadDailyGiftDay(first).claimable) << "visits are no claims";

  for (int day = 0; day < 7; ++day) {
    const DateTime now = first.AddDays(day);
    ASSERT_TRUE(ReadDailyGiftDay(now).claimable) << day;
    EXPECT_EQ(ReadDailyGiftDay(now).index, day);
    RecordDailyGiftClaim(now);
    EXPECT_FALSE(ReadDailyGiftDay(now).claimable) << day;
    EXPECT_EQ(PrefInfo::TimeLastDayLogin(), FormatLongDate(now));
  }
  EXPECT_EQ(PrefInfo::CurrentDailyIndex(), 0);
  EXPECT_TRUE(PrefInfo::Complete7Day());
  EXPECT_EQ(PrefInfo::GetDayClaim(), 7);
  const DateTime seventh = first.AddDays(6);
  EXPECT_EQ(ReadDailyGiftDay(seventh).ClaimedViews(), 7) << "the completed cycle shows every tick";
  // A visit on the day of the seventh claim keeps the claim: no second gift.
  RecordDailyGiftVisit(seventh);
  EXPECT_FALSE(ReadDailyGiftDay(seventh).claimable);
  EXPECT_EQ(ReadDailyGiftDay(seventh).NextOpening(), At(2026, 12, 31, 0));
  // The next day the cycle starts again at the first gift.
  EXPECT_TRUE(ReadDailyGiftDay(seventh.AddDays(1)).claimable);
  EXPECT_EQ(ReadDailyGiftDay(seventh.AddDays(1)).ClaimedViews(), 0);

  // A stored index outside the cycle starts it again rather than running past it.
  PlayerPrefs::SetInt(PrefInfo::CurrentDailyIndexStr, -4);
  RecordDailyGiftClaim(At(2027, 2, 1));
  EXPECT_EQ(PrefInfo::CurrentDailyIndex(), 1);
}

}  // namespace
}  // namespace tov
