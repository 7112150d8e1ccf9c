/*
 * Passes start-up on to the home screen: PostInit on waking, SetUp and Show on request.
 */
#include "game/levelflow/menu_controller.h"

namespace tov {

void MenuController::Awake() {
  // The first controller keeps the shared reference; a later one does not replace it.
  if (!Instance) Instance.Reset(this);
  if (Home* h = home.get()) h->PostInit();
}

void MenuController::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void MenuController::SetUp() {
  if (Home* h = home.get()) {
    h->SetUp();
    h->Show(false);
  }
}

TOV_REGISTER_COMPONENT(MenuController)

}  // namespace tov
