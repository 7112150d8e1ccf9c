#pragma once
// Where the player stands in the seven-day gift cycle, read from the store.
//
// A gift is claimable once per calendar day of the local clock: when no gift
// was ever claimed, or when the day of the last claim is before today. The
// stored "LastDayLogin" holds the day of the last claim ("yyyy-MM-dd") or, at
// the start of a cycle before its first claim, the moment of the first visit
// ("yyyy-MM-dd HH:mm:ss"), which is no claim. A missed day does not reset
// the cycle: the next gift waits. A clock set back before the day of the last
// claim gives nothing until that day has passed again, so moving the clock
// never gives a second gift.
#include <optional>

#include "engine/core/date_time.h"

namespace tov {

struct DailyGiftDay {
  int index = 0;                     // the next gift, 0..6
  std::optional<DateTime> claimDay;  // midnight of the last claim's day
  bool claimable = true;
  // Midnight after the last claim's day: when the next gift opens.
  DateTime NextOpening() const { return claimDay ? claimDay->AddDays(1) : DateTime::Min(); }
  // How many gifts of the cycle are taken: the views before `index`, or
  // all seven when the cycle was just completed and nothing is claimable.
  int ClaimedViews() const { return !claimable && index == 0 ? 7 : index; }
};

// Reads "CurrentDailyIndex" (a value outside 0..6 reads as 0) and
// "LastDayLogin" as of `now`.
DailyGiftDay ReadDailyGiftDay(const DateTime& now);

// The first visit of a cycle that has no claim yet stores the visit's moment
// (general form), as the stored state's readers expect; a stored claim day
// is never overwritten by a visit.
void RecordDailyGiftVisit(const DateTime& now);

// Stores today as the day of the claim and advances the cycle by one gift
// (back to the first after the seventh, with "Complete7Day" set).
void RecordDailyGiftClaim(const DateTime& now);

}  // namespace tov
