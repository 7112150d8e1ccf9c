#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.h"

namespace tov {

// The arithmetic of the lives refill, kept apart from the component so each
// rule can be checked on its own.

using TimeSpan = DateTime::Duration;

// One row of the refill table: up to `level` (unlocked level minus one) a
// life takes `minutes`.
struct RefillRow {
  int level = 0;
  float minutes = 0;
};

// "50-1,100-3" -> {{50, 1}, {100, 3}}. A row that is not "integer-number"
// with a positive number of minutes is skipped (and named in the log), so a
// bad table never yields a zero refill time.
std::vector<RefillRow> ParseRefillTable(std::string_view text);

// The first row whose bound is at least `progress`; `current` when no row
// reaches that far.
float PickRefillMinutes(const std::vector<RefillRow>& table, int progress, float current);

// What the stored count and refill anchor amount to at `now`.
struct LivesCatchUp {
  int hearts = 0;                    // lives now, capped
  int periods = 0;                   // whole refill periods since the anchor (never negative)
  bool store = false;                // write `hearts` and `anchor` back
  DateTime anchor;                   // the refill anchor from now on
  std::optional<TimeSpan> timeLeft;  // to the next life; none when full
};

// storedHearts: the stored count (already floored at 0). storedAnchor: the
// stored anchor, nullopt when missing or unreadable.
//
// A clock set back puts the anchor in the future: that counts as no period
// passed (never as lives taken back), and the anchor stays where it is, so
// setting the clock forward again refills nothing twice. The time left is
// then longer than one period. Lives below the cap with no readable anchor
// start a fresh period at `now`, stored so it survives a restart.
LivesCatchUp CatchUpLives(int storedHearts, std::optional<DateTime> storedAnchor, DateTime now,
                          float refillMinutes, int maxHearts);

// Minutes as a time span, the product taken in float as the game always has.
TimeSpan RefillSpan(float refillMinutes, int periods);

// The badge's countdown: whole minutes and seconds, each at least two digits
// ("04:07"). A refill never takes an hour, but a clock set back makes the
// wait longer: from an hour on the hours lead ("1:15:00"), from a day on
// only days and hours show ("365d 0h"), so the text never wraps into a
// wrong time nor outgrows the badge. A negative span reads as "00:00".
std::string FormatLivesCountdown(TimeSpan span);

}  // namespace tov
