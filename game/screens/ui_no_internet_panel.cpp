/*
 * Opens the no-network notice and holds back tapping through GameController's canTap until
 * Deactive closes it.
 */
#include "game/screens/ui_no_internet_panel.h"

#include "game/feedback/sound_manager.h"
#include "game/levelflow/game_controller.h"

namespace tov {

void UINoInternetPanel::OnDestroy() {
  // If a newer panel has taken over the reference, it stays.
  if (instance.get() == this) instance.Reset();
}

void UINoInternetPanel::SetUp() {
  Show();
  if (GameController* game = GameController::Instance.get()) game->canTap = false;
}

void UINoInternetPanel::Deactive() {
  PlayClickSound();
  gameObject()->SetActive(false);
  if (GameController* game = GameController::Instance.get()) game->canTap = true;
}

TOV_REGISTER_COMPONENT(UINoInternetPanel)

}  // namespace tov
