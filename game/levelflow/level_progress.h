#pragma once
#include <string>

#include "game/foundation/game_mode.h"

namespace tov {

// The stored progress written when a level is won or skipped.
class LevelProgress {
 public:
  // The star digit of a level's stats text (its first character); a text
  // that does not start with a digit reads as 0, with a log line.
  static int StarDigit(int level, GameMode mode);

  // A win: the family's unlocked count goes up by one (on every win,
  // replays included; it stays at the largest int once there), the level's
  // stars and stats are stored and the next level is unlocked, all in one
  // store batch.
  static void RecordWin(int level, GameMode mode, int star);
  // A free skip: like a win, but the unlocked count only goes up when the
  // level had never been passed, and the star count stored is 0. One batch.
  static void RecordSkip(int level, GameMode mode);

 private:
  static void UnlockLevelAndNext(int level, GameMode mode, int a);
  static void RaiseUnlockedCount(GameMode mode);
};

}  // namespace tov
