/*
 * Pauses the run and leads out of it. SetUp() blocks taps and stops time before showing the panel,
 * and Close() undoes both, so the ways out go through Close(). The shop is the exception: it only
 * hides the pause, which returns when the shop closes.
 */
#include "game/screens/pause_panel.h"

#include "engine/core/world.h"
#include "game/feedback/localization.h"
#include "game/feedback/sound_manager.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/game_ui.h"
#include "game/screens/message_panel.h"
#include "game/screens/select_level_panel.h"
#include "game/screens/shop_panel.h"
#include "game/services/master_control.h"

namespace tov {
namespace {

// A screen the pause leads to that this build does not have yet: the
// pause stays open under the message.
void ComingSoon(std::string_view titleKey, std::string_view title) {
  if (MessagePanel* box = MessagePanel::Instance.get())
    box->SetUp(Localization::Get("/Message/ComingSoonText", "Coming soon!"),
               Localization::Get(titleKey, title), false);
}

}  // namespace

void PausePanel::PostInit() {
  Instance.Reset(this);
  SetUpFlags();
  Check();
}

void PausePanel::OnDestroy() {
  SwitchPanel::OnDestroy();
  if (Instance.get() == this) Instance.Reset();
}

void PausePanel::SetUp() {
  if (GameController* game = GameController::Instance.get()) game->canTap = false;
  Time::SetTimeScale(0.0f);
  // Refreshes the switch icons before the panel appears, as settings may have changed since the
  // last pause.
  Check();
  Show();
}

void PausePanel::Close() {
  // Taps and time come back at once, while the close animation may still be playing.
  if (GameController* game = GameController::Instance.get()) game->canTap = true;
  Time::SetTimeScale(1.0f);
  Hide();
}

void PausePanel::Resume() {
  Close();
  PlayClickSound();
}

void PausePanel::Setting() {
  Close();
  PlayClickSound();
}

void PausePanel::Retry() {
  // The retry is requested while time still stands at zero; Close() sets it running afterwards.
  if (GameController* game = GameController::Instance.get()) game->Retry();
  Close();
  PlayClickSound();
}

void PausePanel::BackHome() {
  Close();
  if (GameController* game = GameController::Instance.get()) game->Close();
  // The interstitial comes after the level has gone, with no panel after it.
  if (MasterControl* hub = MasterControl::Instance.get()) hub->ShowInterstitialAd(nullptr);
  PlayClickSound();
}

void PausePanel::SelectLevel() {
  GameController* game = GameController::Instance.get();
  // Without a level select panel, Mode0 shows the notice and stays paused. In other modes the
  // button just closes the pause.
  if (game && game->currentMode == GameMode::Mode0 && !SelectLevelPanel::Instance) {
    PlayClickSound();
    ComingSoon("/Pause/SelectLevel", "Select level");
    return;
  }
  Close();
  if (game && game->currentMode == GameMode::Mode0) game->ToLevelMenu();
}

void PausePanel::GoToShop() {
  PlayClickSound();
  ShopPanel* shop = ShopPanel::Instane.get();
  if (!shop) {
    ComingSoon("/Pause/Shop", "Shop");
    return;
  }
  // The shop takes the whole screen while the run stays frozen; closing it
  // comes back to the pause.
  Hide();
  // Hide() leaves the time scale at 0 and canTap false, which Close() would have restored.
  GameObject* hud = GameUI::Instance ? GameUI::Instance->gameObject() : nullptr;
  if (hud) hud->SetActive(false);
  Ref<PausePanel> self(this);
  // Set before the shop opens. The references are checked again when it closes, because the HUD or
  // the pause may have been destroyed meanwhile.
  shop->onClosed = [self, hudRef = Ref<GameObject>(hud)] {
    if (GameObject* h = hudRef.get()) h->SetActive(true);
    // Active() puts the pause back on the back-key stack without the opening sound that Show()
    // plays.
    if (PausePanel* pause = self.get()) pause->Active();
  };
  shop->SetUp();
}

void PausePanel::Reflect(TypeBuilder<PausePanel>& t) {
  t.Base<SwitchPanel>()
      .Method("Resume", &PausePanel::Resume)
      .Method("Retry", &PausePanel::Retry)
      .Method("BackHome", &PausePanel::BackHome)
      .Method("SelectLevel", &PausePanel::SelectLevel)
      .Method("GoToShop", &PausePanel::GoToShop);
}

TOV_REGISTER_COMPONENT(PausePanel)

}  // namespace tov
