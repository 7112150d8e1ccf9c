/*
 * Holds the main-family level choice and the hint payment shared by the result screens; the level
 * choice and the payment still work without a controller or wallet.
 */
#include "game/screens/result_panel_common.h"

#include <algorithm>

#include "game/economy/coin_manager.h"
#include "game/economy/pref_info.h"
#include "game/levelflow/game_controller.h"

namespace tov {

int NormalModeLevel() {
  const int unlocked = PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0);
  GameController* game = GameController::Instance.get();
  LevelManager* levels = game ? game->levelManager.get() : nullptr;
  if (!levels) return unlocked;
  // With 120 levels and a stored 121 this gives 120, so the button never leads past the last
  // level.
  return std::min(levels->GetTotalLevel(static_cast<int>(GameMode::Mode0)), unlocked);
}

void PlayNormalModeLevel() {
  if (GameController* game = GameController::Instance.get())
    game->SetUp(NormalModeLevel(), GameMode::Mode0, false, false);
}

void PayHint(int amount) {
  if (CoinManager* wallet = CoinManager::Instance.get())
    wallet->AddHint(amount);
  else
    PrefInfo::SetHint(PrefInfo::TotalHint() + amount);
}

}  // namespace tov
