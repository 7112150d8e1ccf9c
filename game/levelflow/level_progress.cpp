/*
 * Turns a won or skipped level into stored progress. RecordWin and RecordSkip each open a store
 * batch, read the level's star digit before changing it, raise the family's count if due, and pass
 * the digit to UnlockLevelAndNext, which marks this level and the one after.
 */
#include "game/levelflow/level_progress.h"

#include <algorithm>
#include <limits>

#include "engine/store/player_prefs.h"
#include "game/economy/pref_info.h"
#include "game/foundation/my_debug.h"

namespace tov {

int LevelProgress::StarDigit(int level, GameMode mode) {
  const std::string stats = PrefInfo::GetLevelStats(level, mode);
  if (!stats.empty() && stats[0] >= '0' && stats[0] <= '9') return stats[0] - '0';
  MyDebug::LogWarning([&] {
    return "stored stats of level " + std::to_string(level) + " of " + GameModeName(mode) +
           " read \"" + stats + "\", not a star digit; taken as 0";
  });
  return 0;
}

void LevelProgress::UnlockLevelAndNext(int level, GameMode mode, int a) {
  // A passed level's stat is at least 3 and is not lowered: a digit of 0 or 1 becomes 3, a 5 stays
  // 5.
  PrefInfo::SetLevelStats(level, mode, std::max(a, 3), true);
  const int b = StarDigit(level + 1, mode);
  PrefInfo::SetLevelStats(level + 1, mode, std::max(b, 0), true);
}

void LevelProgress::RaiseUnlockedCount(GameMode mode) {
  // Saturates: a count at the largest int stays there instead of turning negative.
  const int unlocked = PrefInfo::GetTotalUnlockedLevel(mode);
  if (unlocked < std::numeric_limits<int>::max()) {
    PrefInfo::SetTotalUnlockedLevel(unlocked + 1, mode);
  }
}

void LevelProgress::RecordWin(int level, GameMode mode, int star) {
  // A kill between these writes must not leave the count and the stats disagreeing.
  StoreBatch win(PlayerPrefs::Store());
  const int a = StarDigit(level, mode);
  RaiseUnlockedCount(mode);
  PrefInfo::SetLevelStar(level, mode, star);
  UnlockLevelAndNext(level, mode, a);
}

void LevelProgress::RecordSkip(int level, GameMode mode) {
  StoreBatch skip(PlayerPrefs::Store());
  // Read before the writes: UnlockLevelAndNext raises the stat to 3 or more, after which the level
  // would no longer look new.
  const int a = StarDigit(level, mode);
  if (a == 0) RaiseUnlockedCount(mode);
  UnlockLevelAndNext(level, mode, a);
  PrefInfo::SetLevelStar(level, mode, 0);
}

}  // namespace tov
