/*
 * Decides how one level button looks and what its tap does. SetUp compares the button's level with
 * the stored progress of Mode0, keeps the result in isLock, level and mode, and switches the three
 * looks and the stars to match. OnClick trusts those fields, so SetUp has to run before a tap.
 * Singletons are looked up at each use; where one is absent, a stored or built-in value stands in
 * or the step is skipped.
 */
#include "game/screens/level_btn.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/economy/heart_manager.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/feedback/sound_manager.h"
#include "game/levelflow/controller.h"
#include "game/levelflow/level_manager.h"
#include "game/screens/heart_panel.h"
#include "game/screens/home.h"
#include "game/screens/message_panel.h"
#include "game/screens/select_level_panel.h"
#include "game/services/master_control.h"

namespace tov {
namespace {

// Without a hub the build counts as production, so no lock or heart check is lifted by accident.
AdsState BuildMode() {
  const MasterControl* hub = MasterControl::Instance.get();
  return hub ? hub->adsState : AdsState::AdsProduction;
}

bool HasLives() {
  if (const HeartManager* lives = HeartManager::Instance.get()) return lives->currentHeart > 0;
  return PrefInfo::GetHeart() > 0;
}

}  // namespace

int LevelBtn::TotalLevel(GameMode mode) {
  // The live controller comes first, then the level manager, then the built-in table, which mode
  // indexes directly.
  if (const Controller* app = Controller::Instance.get()) return app->GetTotalLevel(mode);
  if (const LevelManager* levels = LevelManager::Instance.get())
    return levels->GetTotalLevel(static_cast<int>(mode));
  return LevelManager::kTotalLevels[static_cast<size_t>(mode)];
}

int LevelBtn::StarsFromStats(const std::string& stats, int level, GameMode mode) {
  // Only the first character counts: "31" gives '3' - '0' = 3, and "7" is cut to 3.
  if (!stats.empty() && stats[0] >= '0' && stats[0] <= '9')
    return std::min(stats[0] - '0', kMaxStars);
  Log::Warning("level select: the stored stats of level " + std::to_string(level) + " of " +
               GameModeName(mode) + " read \"" + stats + "\", not a star digit; no stars shown");
  return 0;
}

void LevelBtn::SetUp(int newLevel, GameMode newMode) {
  const int total = TotalLevel(newMode);
  // A button past the family's end is hidden, and its fields keep the values of the earlier SetUp.
  if (newLevel > total) {
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  level = newLevel;
  mode = newMode;
  const std::string number = std::to_string(level);
  if (Text* t = levelDoneTmp.get()) t->SetText(number);
  if (Text* t = levelCurrentTmp.get()) t->SetText(number);
  const int unlocked =
      std::min(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), TotalLevel(GameMode::Mode0));
  // The cap keeps the last level current once progress has run past the end. With a = 20, level 19
  // is done, 20 is current and 21 is locked.
  const int a = std::min(total, unlocked);
  isLock = a < level;
  isBoss = level % 12 == 0;
  // This has to come before current and done are derived: in AdsTest a level beyond a then takes
  // the done look.
  if (BuildMode() == AdsState::AdsTest) isLock = false;
  const bool current = !isLock && level == a;
  const bool done = !isLock && !current;
  if (GameObject* o = lockObj.get()) o->SetActive(isLock);
  if (GameObject* o = currentObj.get()) o->SetActive(current);
  if (GameObject* o = doneObj.get()) o->SetActive(done);
  // Stats are read for done levels only, so a locked or current level without stats logs no
  // warning.
  ShowStars(done ? StarsFromStats(PrefInfo::GetLevelStats(level, mode), level, mode) : 0);
}

void LevelBtn::ShowStars(int count) {
  stars = count;
  for (int i = 0; i < kMaxStars; ++i)
    if (GameObject* star = starObjs[static_cast<size_t>(i)].get()) star->SetActive(i < count);
}

void LevelBtn::OnClick() {
  if (SoundManager* sound = SoundManager::Instance.get())
    sound->PlaySFX(SFX::homeClick, 1.0f, 0.0f);
  // UnlockAll skips both the lock and the heart check, even if the button shows its lock.
  if (BuildMode() != AdsState::UnlockAll) {
    if (isLock) {
      if (MessagePanel* box = MessagePanel::Instance.get())
        box->SetUp(Localization::Get("/FinishMode/KeepPlayingText"),
                   Localization::Get("/Common/MessageText"), false);
      return;
    }
    if (!HasLives()) {
      if (HeartPanel* lives = HeartPanel::Instance.get()) lives->SetUp();
      return;
    }
  }
  if (SelectLevelPanel* panel = SelectLevelPanel::Instance.get()) panel->Close();
  SelectLevelPanel::StartLevel(level);
}

TOV_REGISTER_COMPONENT(LevelBtn)

}  // namespace tov
