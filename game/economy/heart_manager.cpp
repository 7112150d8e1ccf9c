/*
 * Counts lives down as they are used and back up as time passes. CatchUp sets the count and the
 * countdown from the stored values and the wall clock; between catch-ups Update lowers the
 * countdown once a second, and AddHeart grants a life when it runs out. The count is stored at
 * each use or gain, and the start of a refill period when one begins, so the next CatchUp can
 * resume from them. Listeners are told after the fields have changed, since they may read the
 * manager back.
 */
#include "game/economy/heart_manager.h"

#include <algorithm>

#include "engine/core/app_clock.h"
#include "engine/core/world.h"
#include "engine/store/player_prefs.h"
#include "game/economy/heart_store.h"
#include "game/economy/pref_info.h"
#include "game/foundation/my_debug.h"
#include "game/levelflow/game_controller.h"
#include "game/levelflow/level_manager.h"
#include "game/screens/game_ui.h"
#include "game/services/fire_base_manager.h"

namespace tov {
namespace {

// Answers -1 when there is no game controller or catalogue, which CheckRefillTime takes as no
// limit.
int TotalMainLevels() {
  GameController* game = GameController::Instance.get();
  LevelManager* catalogue = game ? game->levelManager.get() : nullptr;
  return catalogue ? catalogue->GetTotalLevel(static_cast<int>(GameMode::Mode0)) : -1;
}

// Trims zeros only as far as the decimal point: 20 starts as "20.000000", is cut to "20." and then
// to "20", while 2.5 keeps its fraction.
std::string MinutesText(float minutes) {
  std::string s = std::to_string(minutes);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

void HeartManager::Awake() {
  if (!Instance) Instance.Reset(this);
}

void HeartManager::Start() {
  CatchUp();
}

void HeartManager::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void HeartManager::OnApplicationPause(bool paused) {
  (void)paused;
  CatchUp();
}

void HeartManager::ParseTable() {
  levels.clear();
  refillRates.clear();
  for (const RefillRow& row : ParseRefillTable(REFILL_TIMES)) {
    levels.push_back(row.level);
    refillRates.push_back(row.minutes);
  }
}

void HeartManager::CheckRefillTime() {
  int level = PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0);
  // Unlocked level 12 with 10 levels in the catalogue counts as 10, and the table is then asked
  // for 9.
  if (int total = TotalMainLevels(); total >= 0) level = std::min(level, total);
  if (levels.empty()) ParseTable();
  std::vector<RefillRow> table;
  for (size_t i = 0; i < levels.size() && i < refillRates.size(); ++i)
    table.push_back({levels[i], refillRates[i]});
  REFILL_TIME = PickRefillMinutes(table, level - 1, REFILL_TIME);
  MyDebug::Log([&] {
    return "SET REFILL TIME: " + std::to_string(level - 1) + " : " + MinutesText(REFILL_TIME);
  });
}

void HeartManager::CatchUp() {
  if (UseHeartCounter == StateDropdown::Off) return;
  if (GameObject* overlay = UGUI.get()) overlay->SetActive(showUGUI);
  // The order matters: the table gives REFILL_TIME, which CatchUpLives needs below to turn the
  // time away into lives.
  ParseTable();
  CheckRefillTime();
  const DateTime now = AppClock::Now();
  std::optional<DateTime> anchor = ReadRefillAnchor(now);
  lastTime = anchor.value_or(now);
  if (PrefInfo::IsUnlimited()) {
    // The stored count and anchor stay as they are; only the count in memory is raised.
    currentHeart = MAX_HEART;
  } else {
    LivesCatchUp result =
        CatchUpLives(ReadStoredHearts(MAX_HEART), anchor, now, REFILL_TIME, MAX_HEART);
    currentHeart = result.hearts;
    if (result.store) {
      PrefInfo::SetHeart(currentHeart);
      PrefInfo::SetLastDieTime(result.anchor);
    }
    // Full lives run no countdown: nothing stale or below zero is left to read.
    span = result.timeLeft.value_or(TimeSpan::zero());
  }
  // The badge may have drawn itself before this ran.
  RaiseEvents();
}

void HeartManager::Update() {
  if (UseHeartCounter == StateDropdown::Off) return;
  if (showUGUI) {
    if (Text* t = currentHeartText.get()) t->SetText(std::to_string(currentHeart));
    if (Text* t = timeLeft.get(); t && currentHeart < MAX_HEART) {
      auto secs = std::chrono::duration_cast<std::chrono::seconds>(span).count();
      t->SetText(std::to_string(secs / 60 % 60) + ":" + std::to_string(secs % 60));
    }
  }
  if (currentHeart >= MAX_HEART) return;
  if (timer > 0) {
    timer -= Time::deltaTime();
    return;
  }
  span -= std::chrono::seconds(1);
  // AddHeart resets the span, to a new period or to zero at the cap, so the next line reports the
  // new value and not the one that ran out.
  if (span <= TimeSpan::zero()) AddHeart(1);
  onUpdateTime.Invoke(span);
  timer = 1.0f;
}

void HeartManager::StartPeriod() {
  CheckRefillTime();
  PrefInfo::SetLastDieTime(AppClock::Now());
  span = RefillSpan(REFILL_TIME, 1);
}

void HeartManager::AddHeart(int amount) {
  currentHeart = std::min(currentHeart + amount, MAX_HEART);
  PrefInfo::SetHeart(currentHeart);
  if (currentHeart < MAX_HEART) {
    // A life gained while a period is running leaves that period alone: with 3 lives and 5 minutes
    // left, a gift makes 4 lives and still 5 minutes.
    if (span <= TimeSpan::zero()) StartPeriod();
    timer = 0;
  } else {
    // At the cap no period runs, so its stored start goes too; the next life used begins a new
    // one.
    PlayerPrefs::DeleteKey("LastDieTime");
    span = TimeSpan::zero();  // the countdown that ran out stops at zero
  }
  RaiseEvents();
}

void HeartManager::UseHeart() {
  if (UseHeartCounter == StateDropdown::Off || currentHeart <= 0 || PrefInfo::IsUnlimited()) return;
  // Only a loss from full lives starts the clock; a loss below the cap must not restart a period
  // already running.
  if (currentHeart >= MAX_HEART) {
    StartPeriod();
    timer = 0;
  }
  currentHeart -= 1;
  PrefInfo::SetHeart(currentHeart);
  RaiseEvents();
  GameController* game = GameController::Instance.get();
  GameMode mode = game ? game->currentMode : GameMode::Mode0;
  int level = game ? game->currentLevel : PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0);
  LogAnalyticsEvent(std::string("LOSEHEART_LEVEL_") + GameModeName(mode) + "_" +
                    FireBaseManager::GetLevel(level));
  MyDebug::Log([&] {
    return "CHECKTIMER: currentHeart " + std::to_string(currentHeart) + " currentRefillTime " +
           MinutesText(REFILL_TIME) + " TimeToFillFull " +
           MinutesText(REFILL_TIME * static_cast<float>(MAX_HEART - currentHeart));
  });
}

void HeartManager::OnBuyUnlimited() {
  // Raised first, because the badge reads this count while it handles the time notification.
  currentHeart = MAX_HEART;
  onUpdateTime.Invoke(span);
  onUpdate.Invoke(currentHeart);
  if (GameUI* hud = GameUI::Instance.get(); hud && hud->gameObject()->activeInHierarchy())
    hud->CheckAd();
}

void HeartManager::RaiseEvents() {
  onUpdate.Invoke(currentHeart);
  onUpdateTime.Invoke(span);
}

void HeartManager::Reflect(TypeBuilder<HeartManager>& t) {
  t.Field("UseHeartCounter", &HeartManager::UseHeartCounter)
      .Field("showUGUI", &HeartManager::showUGUI)
      .Field("UGUI", &HeartManager::UGUI)
      .Field("currentHeartText", &HeartManager::currentHeartText)
      .Field("timeLeft", &HeartManager::timeLeft);
}

TOV_REGISTER_COMPONENT(HeartManager)

}  // namespace tov
