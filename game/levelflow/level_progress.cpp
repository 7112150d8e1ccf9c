#include "game/levelflow/level_progress.h"

#include <algorithm>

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
  PrefInfo::SetLevelStats(level, mode, std::max(a, 3), true);
  const int b = StarDigit(level + 1, mode);
  PrefInfo::SetLevelStats(level + 1, mode, std::max(b, 0), true);
}

void LevelProgress::RecordWin(int level, GameMode mode, int star) {
  const int a = StarDigit(level, mode);
  PrefInfo::SetTotalUnlockedLevel(PrefInfo::GetTotalUnlockedLevel(mode) + 1, mode);
  PrefInfo::SetLevelStar(level, mode, star);
  UnlockLevelAndNext(level, mode, a);
}

void LevelProgress::RecordSkip(int level, GameMode mode) {
  const int a = StarDigit(level, mode);
  if (a == 0) PrefInfo::SetTotalUnlockedLevel(PrefInfo::GetTotalUnlockedLevel(mode) + 1, mode);
  UnlockLevelAndNext(level, mode, a);
  PrefInfo::SetLevelStar(level, mode, 0);
}

}  // namespace tov
