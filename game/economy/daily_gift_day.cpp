#include "game/economy/daily_gift_day.h"

#include "engine/store/player_prefs.h"
#include "game/economy/pref_info.h"

namespace tov {
namespace {

// The day of the last claim: a long-date text always; a general text only
// after the cycle's first claim (index 1..6), where no visit writes one.
std::optional<DateTime> StoredClaimDay(int index) {
  const std::string text = PrefInfo::TimeLastDayLogin();
  if (const auto day = TryParseLongDate(text)) return day;
  if (index == 0) return std::nullopt;
  if (const auto moment = TryParseGeneral(text)) return moment->Date();
  return std::nullopt;
}

}  // namespace

DailyGiftDay ReadDailyGiftDay(const DateTime& now) {
  DailyGiftDay day;
  const int stored = PrefInfo::CurrentDailyIndex();
  day.index = stored >= 0 && stored < 7 ? stored : 0;
  day.claimDay = StoredClaimDay(day.index);
  day.claimable = !day.claimDay || *day.claimDay < now.Date();
  return day;
}

void RecordDailyGiftVisit(const DateTime& now) {
  const DailyGiftDay day = ReadDailyGiftDay(now);
  if (day.index != 0 || day.claimDay) return;
  PrefInfo::SaveTimeLastLogin(FormatGeneral(now));
}

void RecordDailyGiftClaim(const DateTime& now) {
  // A stored index outside the cycle starts it again rather than running past it.
  if (const int stored = PrefInfo::CurrentDailyIndex(); stored < 0 || stored > 6)
    PlayerPrefs::SetInt(PrefInfo::CurrentDailyIndexStr, 0);
  PrefInfo::SaveTimeLastLogin(FormatLongDate(now));
  PrefInfo::SetCurrentDailyGiftIndex();
}

}  // namespace tov
