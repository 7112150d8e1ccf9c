#pragma once
#include <string>

#include "engine/core/date_time.h"
#include "game/foundation/game_mode.h"

namespace tov {

// The catalogue of the player's stored progress: every key, its type, its
// default and its text form. Static operations only; nothing is cached, every
// write goes to the store at once.
class PrefInfo {
 public:
  static inline const std::string CurrentDailyIndexStr = "CurrentDailyIndex";
  static inline const std::string DayClaimed = "DayClaimed";
  static inline const std::string Complete7DayStr = "Complete7Day";
  static inline const std::string LastDayLoginStr = "LastDayLogin";

  static int GetCoin();
  static void SetCoin(int total);
  static void AddCoin(int total);
  static int GetGem();
  static void SetGem(int total);
  static void AddGem(int total);
  static int TotalHint();
  static void SetHint(int total);

  static int TotalExtraLife();
  static int GetHeart();
  static void SetHeart(int c);
  static bool IsUnlimited();
  static void SetUnlimited(bool active);

  static DateTime GetLastDieTime();
  static void SetLastDieTime(const DateTime& t);
  static DateTime GetLastSpinTime();
  static void SetLastSpinTime(const DateTime& t);

  static bool IsUsingAd();
  static void SetAd(bool active);

  static int GetCurrentSkin(int type);
  static void SetCurrentSkin(int c, int type);
  static bool IsUnlocked(int id, int type);
  static void SetUnlocked(int id, bool active, int type);

  static int GetTotalUnlockedLevel(GameMode mode);
  static void SetTotalUnlockedLevel(int total, GameMode mode);
  static std::string GetLevelStats(int level, GameMode mode);
  static void SetLevelStats(int level, GameMode mode, int totalStar, bool isUnlocked);
  static int GetLevelStar(int level, GameMode mode);
  static void SetLevelStar(int level, GameMode mode, int star);

  static void SetIQ(float c);

  static int CurrentDailyIndex();
  static void SetCurrentDailyGiftIndex();
  static bool Complete7Day();
  static void SetComplete7Day();
  static int GetDayClaim();
  static void SetDayClaimed();
  static void SaveTimeLastLogin(const std::string& time);
  static std::string TimeLastDayLogin();

  static int GetScore();
  static void IncreaseScore(int score);
  static int GetScore1();
  static int GetScore2();
  static int GetScore3();
  static void SetScore1(int s);
  static void SetScore2(int s);
  static void SetScore3(int s);
  static int GetScore(int index);
  static std::string GetName(int index);
  static void SetName(const std::string& name, int index);
  static int GetLevelLeaderBoard();
  static void SetLevelLeaderBoard(int score);

  // Composite keys, exposed for the screens that read them directly and for tests.
  static std::string TotalUnlockedLevelKey(GameMode mode);
  static std::string StatsKey(int level, GameMode mode);
  static std::string StarKey(int level, GameMode mode);
  static std::string LockKey(int id, int type);
  // Reads a stored date text; a missing or unparsable text reads as missing.
  static std::optional<DateTime> ReadDate(const std::string& key);
};

}  // namespace tov
