#include "game/levelflow/menu_controller.h"

#include "game/economy/pref_info.h"
#include "game/levelflow/controller.h"
#include "game/levelflow/game_controller.h"

namespace tov {

void MenuController::Awake() {
  if (!Instance) Instance.Reset(this);
}

void MenuController::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void MenuController::SetUp() {
  Controller* app = Controller::Instance.get();
  GameController* game = GameController::Instance.get();
  if (!app || !game) return;
  int level = PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0);
  game->isRandom = level > app->GetTotalLevel(GameMode::Mode0);
  if (game->isRandom) level = game->RandomLevelIndex();
  app->PrepareLevel(level, GameMode::Mode0, true);
}

void MenuController::SetHomeStarted(bool) {}

void MenuController::HideHome() {}

void MenuController::DeactivateHome() {}

bool MenuController::IsHomeActive() const {
  return false;
}

TOV_REGISTER_COMPONENT(MenuController)

}  // namespace tov
