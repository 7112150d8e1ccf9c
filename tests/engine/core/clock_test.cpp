/*
 * Checks a clock that moves only by hand and one that reads the system's local time. The manual
 * clock is compared through its formatted text. The system clock is read under chosen TZ values,
 * which ZoneScope sets and takes back, with a few seconds of slack for the time between two reads.
 */
#include "engine/core/clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cmath>
#include <optional>
#include <string>

namespace tov {
namespace {

TEST(ManualClock, StandsStillUntilSetOrMoved) {
  ManualClock clock;
  EXPECT_EQ(FormatGeneral(clock.Now()), "2024-01-01 00:00:00");
  EXPECT_EQ(clock.Now(), clock.Now());
  // 25 hours and 1.5 s reach the next day at 01:00:01; the text drops the half second.
  clock.Advance(std::chrono::hours(25) + std::chrono::milliseconds(1500));
  EXPECT_EQ(FormatGeneral(clock.Now()), "2024-01-02 01:00:01");
  clock.Advance(-std::chrono::hours(48));
  EXPECT_EQ(FormatGeneral(clock.Now()), "2023-12-31 01:00:01");
  clock.Set(*TryParseGeneral("2030-06-15 09:00:00"));
  EXPECT_EQ(FormatGeneral(clock.Now()), "2030-06-15 09:00:00");
  const IClock& asInterface = clock;
  EXPECT_EQ(asInterface.Now(), clock.Now());
}

// Runs with TZ set to `zone`, then puts the old value back.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    // Copied into a string because setenv may invalidate the pointer from getenv. An empty old_
    // means TZ was not set.
    if (const char* old = getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    // The C library may keep using the earlier zone until tzset reads TZ again.
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(SystemClock, GivesTheLocalTimeOfTheZone) {
  SystemClock clock;
  DateTime utc;
  DateTime plusSeven;
  {
    ZoneScope zone("UTC0");
    utc = clock.Now();
  }
  {
    // POSIX zone text: seven hours east of UTC, no tz database needed.
    ZoneScope zone("ICT-7");
    plusSeven = clock.Now();
  }
  EXPECT_NEAR(SecondsBetween(utc, plusSeven), 7 * 3600, 5);

  ZoneScope zone("UTC0");
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  // tm counts years from 1900 and months from 0, and tm_sec can be 60 in a leap second, which is
  // cut to 59.
  DateTime expected = *DateTime::FromFields(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                                            tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec);
  EXPECT_NEAR(SecondsBetween(expected, clock.Now()), 0, 5);
}

}  // namespace
}  // namespace tov
