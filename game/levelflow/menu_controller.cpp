#include "game/levelflow/menu_controller.h"

namespace tov {

void MenuController::Awake() {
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

void MenuController::SetHomeStarted(bool started) {
  if (Home* h = home.get()) h->isStarted = started;
}

void MenuController::HideHome() {
  if (Home* h = home.get()) h->Hide();
}

void MenuController::DeactivateHome() {
  if (Home* h = home.get(); h && h->gameObject()->activeSelf()) h->Deactive();
}

bool MenuController::IsHomeActive() const {
  const Home* h = home.get();
  return h && h->gameObject()->activeInHierarchy();
}

TOV_REGISTER_COMPONENT(MenuController)

}  // namespace tov
