#include "game/levelflow/controller.h"

#include "game/levelflow/game_controller.h"

namespace tov {

void Controller::Awake() {
  if (!Instance) Instance.Reset(this);
}

void Controller::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void Controller::SetUpHome() {
  if (GameController* game = GameController::Instance.get()) game->isLevelDone = false;
}

TOV_REGISTER_COMPONENT(Controller)

}  // namespace tov
