/*
 * Checks how lives come back with time: parsing the table of refill times, choosing the period
 * from the player's progress, crediting the whole periods since a stored anchor, and the countdown
 * text. Parsing, catch-up and countdown get all their input as arguments, including the current
 * time, so those tests need no clock or store. The progress test is different: it goes through the
 * stored unlocked level and the static REFILL_TIME, which it sets back to 20 when done.
 */
#include "game/economy/lives_refill.h"

#include <gtest/gtest.h>

#include "engine/store/player_prefs.h"
#include "game/economy/heart_manager.h"
#include "game/economy/pref_info.h"

namespace tov {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

const DateTime kNow = *DateTime::FromFields(2026, 12, 24, 21, 30, 0);

TEST(LivesRefillTest, TheTableParsesAndBadRowsAreSkipped) {
  auto rows = ParseRefillTable(HeartManager::REFILL_TIMES);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].level, 50);
  EXPECT_FLOAT_EQ(rows[0].minutes, 1.0f);
  EXPECT_EQ(rows[4].level, 1000);
  EXPECT_FLOAT_EQ(rows[4].minutes, 15.0f);
  // Two rows survive, 10-2 and 40-2.5, so bad[1] is the 2.5 row. The others fail on a level that
  // is no number, a time of zero, a negative time, a missing time and a missing level.
  auto bad = ParseRefillTable("10-2,x-3,20-0,30--1,40-2.5,50,-7");
  ASSERT_EQ(bad.size(), 2u) << "only well-formed rows with a positive time count";
  EXPECT_FLOAT_EQ(bad[1].minutes, 2.5f);
}

TEST(LivesRefillTest, RefillTimeFollowsProgress) {
  PlayerPrefs::UseFreshMemoryStore();
  // Bounds are inclusive: 51 unlocked means progress 50, still inside the row for level 50 with 1
  // minute, while 52 means 51 and moves on to the next row with 3.
  struct Case {
    int unlockedLevel;
    float minutes;
  };
  // Progress is the unlocked level minus one, against each row's bound.
  for (Case c : {Case{1, 1}, Case{51, 1}, Case{52, 3}, Case{101, 3}, Case{102, 5}, Case{301, 10},
                 Case{302, 15}, Case{1001, 15}}) {
    // REFILL_TIME outlives the HeartManager, so it is reset for each case. No case expects 20, so
    // a check that changed nothing would fail here.
    HeartManager::REFILL_TIME = 20.0f;
    PrefInfo::SetTotalUnlockedLevel(c.unlockedLevel, GameMode::Mode0);
    HeartManager lives;
    lives.CheckRefillTime();
    EXPECT_FLOAT_EQ(HeartManager::REFILL_TIME, c.minutes) << "unlocked " << c.unlockedLevel;
  }
  // Progress 1001 is past the last bound of 1000. Two different earlier values, 20 and then 5,
  // show that the value is kept and not replaced by a default.
  PrefInfo::SetTotalUnlockedLevel(1002, GameMode::Mode0);
  HeartManager::REFILL_TIME = 20.0f;
  HeartManager().CheckRefillTime();
  EXPECT_FLOAT_EQ(HeartManager::REFILL_TIME, 20.0f) << "beyond the table: unchanged";
  HeartManager::REFILL_TIME = 5.0f;
  HeartManager().CheckRefillTime();
  EXPECT_FLOAT_EQ(HeartManager::REFILL_TIME, 5.0f) << "beyond the table: the earlier value";
  HeartManager::REFILL_TIME = 20.0f;
}

TEST(LivesRefillTest, CatchUpByWholePeriods) {
  // Worked example, first case: 45 minutes at 20 per life are two whole periods, so 2 lives become
  // 4. The anchor moves on by 40 minutes, the 5 already run are kept, and 15 are left.
  struct Case {
    const char* what;
    int stored;
    std::optional<DateTime::Duration> anchorAge;  // how long ago; negative: in the future
    int hearts;
    // Counts the periods that passed, not the lives gained: 180 minutes give 9 although one life
    // was missing.
    int periods;
    bool store;
    std::optional<DateTime::Duration> anchorMove;  // where the new anchor is, from the old
    std::optional<DateTime::Duration> timeLeft;
  };
  const Case cases[] = {
      {"two periods of 45 minutes", 2, minutes(45), 4, 2, true, minutes(40), minutes(15)},
      {"hours away fill up", 4, minutes(180), 5, 9, true, minutes(180), std::nullopt},
      {"one second short of a life", 0, minutes(20) - seconds(1), 0, 0, false, minutes(0),
       seconds(1)},
      {"exactly one period", 0, minutes(20), 1, 1, true, minutes(20), minutes(20)},
      {"clock set back a little", 2, -minutes(5), 2, 0, false, minutes(0), minutes(25)},
      {"clock set back hours: no lives taken", 2, -minutes(180), 2, 0, false, minutes(0),
       minutes(200)},
      {"no anchor below the cap: a period starts now", 2, std::nullopt, 2, 0, true, std::nullopt,
       minutes(20)},
      {"no anchor at the cap: nothing to run", 5, std::nullopt, 5, 0, false, std::nullopt,
       std::nullopt},
      {"a count above the cap is capped", 8, minutes(1), 5, 0, false, minutes(0), std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<DateTime> anchor;
    if (c.anchorAge) anchor = kNow - *c.anchorAge;
    LivesCatchUp r = CatchUpLives(c.stored, anchor, kNow, 20.0f, 5);
    EXPECT_EQ(r.hearts, c.hearts) << c.what;
    EXPECT_EQ(r.periods, c.periods) << c.what;
    EXPECT_EQ(r.store, c.store) << c.what;
    // A case with an anchorAge must also give an anchorMove, as it is dereferenced here. Without
    // an old anchor the result is expected to be the current time.
    EXPECT_EQ(r.anchor, anchor ? *anchor + *c.anchorMove : kNow) << c.what;
    EXPECT_EQ(r.timeLeft, c.timeLeft) << c.what;
  }
}

TEST(LivesRefillTest, AWildClockNeitherOverflowsNorGoesNegative) {
  // The anchor and the current time are at opposite ends of what DateTime holds, so the number of
  // one-minute periods is huge; it must still come out positive.
  LivesCatchUp far = CatchUpLives(0, DateTime::Min(), DateTime::Max(), 1.0f, 5);
  EXPECT_EQ(far.hearts, 5);
  EXPECT_GT(far.periods, 0);
  LivesCatchUp back = CatchUpLives(3, DateTime::Max(), DateTime::Min(), 1.0f, 5);
  EXPECT_EQ(back.hearts, 3);
  EXPECT_EQ(back.periods, 0);
  ASSERT_TRUE(back.timeLeft);
  EXPECT_GT(back.timeLeft->count(), 0);
}

TEST(LivesRefillTest, CountdownText) {
  struct Case {
    DateTime::Duration span;
    const char* text;
  };
  // Fractions are dropped, not rounded: 59.9 seconds read 00:59. A negative span reads as zero,
  // hours appear once there is one, and the form with days leaves out the minutes.
  for (Case c :
       {Case{minutes(4) + seconds(7), "04:07"},
        Case{seconds(59) + DateTime::Duration(900), "00:59"}, Case{minutes(20), "20:00"},
        Case{DateTime::Duration(0), "00:00"}, Case{-seconds(5), "00:00"},
        Case{minutes(75), "1:15:00"}, Case{hours(23) + minutes(59) + seconds(59), "23:59:59"},
        Case{hours(24 * 365) + minutes(20), "365d 0h"}})
    EXPECT_EQ(FormatLivesCountdown(c.span), c.text) << c.span.count() << " ms";
}

}  // namespace
}  // namespace tov
