/*
 * Maps each piece of saved progress to a PlayerPrefs key and to the value that stands in until
 * something is stored. Increments such as AddCoin are a read followed by a write through the
 * matching getter and setter. Flags are kept as the ints 0 and 1, dates as text that ReadDate
 * parses back, and per-level, per-skin and per-rival values under keys built from their arguments.
 * Changing a key's text or the order of its parts would leave values already saved under the old
 * key unread.
 */
#include "game/economy/pref_info.h"

#include <algorithm>

#include "engine/core/app_clock.h"
#include "engine/core/log.h"
#include "engine/store/player_prefs.h"
#include "game/foundation/my_debug.h"
#include "game/services/fire_base_manager.h"

namespace tov {

int PrefInfo::GetCoin() {
  return PlayerPrefs::GetInt("Coin", 0);
}
void PrefInfo::SetCoin(int total) {
  PlayerPrefs::SetInt("Coin", total);
}
// `total` is the change here, not the new balance: with 50 stored, AddCoin(-20) leaves 20 less,
// 30. No floor is applied, so a larger negative amount stores a negative balance.
void PrefInfo::AddCoin(int total) {
  SetCoin(GetCoin() + total);
}
int PrefInfo::GetGem() {
  return PlayerPrefs::GetInt("Gem", 0);
}
void PrefInfo::SetGem(int total) {
  PlayerPrefs::SetInt("Gem", total);
}
void PrefInfo::AddGem(int total) {
  SetGem(GetGem() + total);
}
int PrefInfo::TotalHint() {
  return PlayerPrefs::GetInt("Hint", 1);
}
void PrefInfo::SetHint(int total) {
  PlayerPrefs::SetInt("Hint", total);
}

int PrefInfo::TotalExtraLife() {
  // Serves both as the starting number of lives and as the number GetHeart reports while lives are
  // unlimited.
  return PlayerPrefs::GetInt("TotalExtraLife", 5);
}

// While lives are unlimited the stored count is bypassed but not changed, so it shows again once
// the flag is cleared. The floor at 0 is applied on reading; SetHeart stores what it is given.
int PrefInfo::GetHeart() {
  if (IsUnlimited()) return TotalExtraLife();
  return std::max(0, PlayerPrefs::GetInt("Heart", TotalExtraLife()));
}
void PrefInfo::SetHeart(int c) {
  PlayerPrefs::SetInt("Heart", c);
}
bool PrefInfo::IsUnlimited() {
  return PlayerPrefs::GetInt("UnlimitedHeart", 0) == 1;
}
void PrefInfo::SetUnlimited(bool active) {
  PlayerPrefs::SetInt("UnlimitedHeart", active ? 1 : 0);
}

// Gives nullopt both for an absent key and for text that does not parse, and logs only the second.
// The bad text stays in the store until a setter overwrites it.
std::optional<DateTime> PrefInfo::ReadDate(const std::string& key) {
  if (!PlayerPrefs::HasKey(key)) return std::nullopt;
  std::string text = PlayerPrefs::GetString(key);
  auto parsed = TryParseDateText(text);
  if (!parsed)
    Log::Warning("stored date '" + key + "' = '" + text + "' does not parse; treated as missing");
  return parsed;
}

// A missing date reads as the current time without being stored, so repeated calls return later
// and later times. Code that must tell a missing date from a real one needs ReadDate.
DateTime PrefInfo::GetLastDieTime() {
  if (auto d = ReadDate("LastDieTime")) return *d;
  return AppClock::Now();
}
void PrefInfo::SetLastDieTime(const DateTime& t) {
  PlayerPrefs::SetString("LastDieTime", FormatGeneral(t));
}

DateTime PrefInfo::GetLastSpinTime() {
  // Missing (or unreadable) reads as "a day ago", stored so the next read agrees.
  auto d = ReadDate("LastSpinTime");
  if (!d) {
    SetLastSpinTime(AppClock::Now().AddDays(-1));
    // Reading the value back returns what the text form kept, so this call and the next give the
    // same time.
    d = ReadDate("LastSpinTime");
  }
  // The fallback applies only if the text just written cannot be read back either.
  return d.value_or(AppClock::Now().AddDays(-1).WholeSeconds());
}
void PrefInfo::SetLastSpinTime(const DateTime& t) {
  PlayerPrefs::SetString("LastSpinTime", FormatGeneral(t));
}

bool PrefInfo::IsUsingAd() {
  // Counts as on until SetAd(false) is called, because the default is 1.
  return PlayerPrefs::GetInt("AdEnabled", 1) == 1;
}
void PrefInfo::SetAd(bool active) {
  PlayerPrefs::SetInt("AdEnabled", active ? 1 : 0);
}

int PrefInfo::GetCurrentSkin(int type) {
  return PlayerPrefs::GetInt("Skin" + std::to_string(type), 0);
}
void PrefInfo::SetCurrentSkin(int c, int type) {
  PlayerPrefs::SetInt("Skin" + std::to_string(type), c);
}

std::string PrefInfo::LockKey(int id, int type) {
  // The type comes before the id in the key, the reverse of the parameters: id 3 of type 1 gives
  // "Lock_1_3".
  return "Lock_" + std::to_string(type) + "_" + std::to_string(id);
}
bool PrefInfo::IsUnlocked(int id, int type) {
  // Item 0 of type 0 is open from the start and stays so whatever is stored under its key.
  if (id == 0 && type == 0) return true;
  return PlayerPrefs::GetInt(LockKey(id, type), 0) != 0;
}
void PrefInfo::SetUnlocked(int id, bool active, int type) {
  PlayerPrefs::SetInt(LockKey(id, type), active ? 1 : 0);
  LogAnalyticsEvent("CHARACTER_UNLOCK_" + std::to_string(id + 1));
}

std::string PrefInfo::TotalUnlockedLevelKey(GameMode mode) {
  return std::string("TotalUnlockedLevel_") + GameModeName(mode);
}
std::string PrefInfo::StatsKey(int level, GameMode mode) {
  return "Stats_" + std::to_string(level) + "_" + GameModeName(mode);
}
std::string PrefInfo::StarKey(int level, GameMode mode) {
  return "Star" + std::to_string(level) + "_" + GameModeName(mode);
}

int PrefInfo::GetTotalUnlockedLevel(GameMode mode) {
  return PlayerPrefs::GetInt(TotalUnlockedLevelKey(mode), 1);
}
void PrefInfo::SetTotalUnlockedLevel(int total, GameMode mode) {
  PlayerPrefs::SetInt(TotalUnlockedLevelKey(mode), total);
}
std::string PrefInfo::GetLevelStats(int level, GameMode mode) {
  // The text is the star count followed by the unlocked flag, as SetLevelStats writes it. Level 1
  // defaults to "01", no stars but unlocked; other levels default to "00", locked.
  return PlayerPrefs::GetString(StatsKey(level, mode), level == 1 ? "01" : "00");
}
void PrefInfo::SetLevelStats(int level, GameMode mode, int totalStar, bool isUnlocked) {
  PlayerPrefs::SetString(StatsKey(level, mode),
                         std::to_string(totalStar) + (isUnlocked ? "1" : "0"));
}
int PrefInfo::GetLevelStar(int level, GameMode mode) {
  return PlayerPrefs::GetInt(StarKey(level, mode), 0);
}
void PrefInfo::SetLevelStar(int level, GameMode mode, int star) {
  // Keeps the best result: a replay with 2 stars after a 3 changes nothing, and 0 stars on a new
  // level is not written.
  if (star > GetLevelStar(level, mode)) PlayerPrefs::SetInt(StarKey(level, mode), star);
}

void PrefInfo::SetIQ(float c) {
  PlayerPrefs::SetFloat("IQ", c);
}

int PrefInfo::CurrentDailyIndex() {
  return PlayerPrefs::GetInt(CurrentDailyIndexStr, 0);
}
// Moves the gift index on by one and counts the claim. The index runs 0 to 6: from 6 it is stored
// as 7, the check then marks the seven days complete and puts it back to 0. The claim counter does
// not wrap.
void PrefInfo::SetCurrentDailyGiftIndex() {
  PlayerPrefs::SetInt(CurrentDailyIndexStr, CurrentDailyIndex() + 1);
  if (CurrentDailyIndex() >= 7) {
    // The flag is set and logged on the first full round only; later rounds just restart the
    // index.
    if (!Complete7Day()) SetComplete7Day();
    PlayerPrefs::SetInt(CurrentDailyIndexStr, 0);
  }
  PlayerPrefs::SetInt(DayClaimed, GetDayClaim() + 1);
}
bool PrefInfo::Complete7Day() {
  return PlayerPrefs::GetInt(Complete7DayStr, 0) != 0;
}
void PrefInfo::SetComplete7Day() {
  PlayerPrefs::SetInt(Complete7DayStr, 1);
  MyDebug::Log("Complete 7 day");
}
int PrefInfo::GetDayClaim() {
  return PlayerPrefs::GetInt(DayClaimed, 0);
}
void PrefInfo::SetDayClaimed() {
  // SetCurrentDailyGiftIndex already adds one to this counter, so calling both for a single claim
  // counts it twice.
  PlayerPrefs::SetInt(DayClaimed, GetDayClaim() + 1);
}
void PrefInfo::SaveTimeLastLogin(const std::string& time) {
  PlayerPrefs::SetString(LastDayLoginStr, time);
}
std::string PrefInfo::TimeLastDayLogin() {
  return PlayerPrefs::GetString(LastDayLoginStr, "");
}

int PrefInfo::GetScore() {
  return PlayerPrefs::GetInt("Score0", 0);
}
void PrefInfo::IncreaseScore(int score) {
  // Shares its key, "Score0", with GetScore(0), so the player is index 0 for the indexed getters.
  PlayerPrefs::SetInt("Score0", GetScore() + score);
}
int PrefInfo::GetScore1() {
  return PlayerPrefs::GetInt("Score1", 0);
}
int PrefInfo::GetScore2() {
  // The starting scores 0, 4 and 9 of GetScore1 to GetScore3 rise with the index, so a fresh store
  // already holds an ordered set of rivals.
  return PlayerPrefs::GetInt("Score2", 4);
}
int PrefInfo::GetScore3() {
  return PlayerPrefs::GetInt("Score3", 9);
}
void PrefInfo::SetScore1(int s) {
  PlayerPrefs::SetInt("Score1", s);
}
void PrefInfo::SetScore2(int s) {
  PlayerPrefs::SetInt("Score2", s);
}
void PrefInfo::SetScore3(int s) {
  PlayerPrefs::SetInt("Score3", s);
}
int PrefInfo::GetScore(int index) {
  // Defaults to 0 for any index; the starting values 4 and 9 come only from GetScore2 and
  // GetScore3.
  return PlayerPrefs::GetInt("Score" + std::to_string(index), 0);
}
std::string PrefInfo::GetName(int index) {
  return PlayerPrefs::GetString("PlayerName" + std::to_string(index), "");
}
void PrefInfo::SetName(const std::string& name, int index) {
  PlayerPrefs::SetString("PlayerName" + std::to_string(index), name);
}
int PrefInfo::GetLevelLeaderBoard() {
  return PlayerPrefs::GetInt("LevelLeaderBoard", 999);
}
void PrefInfo::SetLevelLeaderBoard(int score) {
  // Takes the number of places gained, not a new value, and subtracts it: from the default 999,
  // passing 3 stores 996.
  PlayerPrefs::SetInt("LevelLeaderBoard", GetLevelLeaderBoard() - score);
}

}  // namespace tov
