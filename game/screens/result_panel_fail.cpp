#include "game/screens/result_panel_fail.h"

#include <string>

#include "game/economy/pref_info.h"
#include "game/levelflow/game_controller.h"
#include "game/services/fire_base_manager.h"
#include "game/services/master_control.h"

namespace tov {

void ResultPanelFail::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void ResultPanelFail::SetUp(int level) {
  (void)level;
  canClick = true;
  Active();
  if (GameObject* retry = retryBtnObj.get()) retry->SetActive(false);
  Invoke("ShowRetryBtn", 2.0f);
}

void ResultPanelFail::ShowRetryBtn() {
  if (GameObject* retry = retryBtnObj.get()) retry->SetActive(true);
}

void ResultPanelFail::Retry() {
  if (!canClick) return;
  canClick = false;
  // The lives panel comes with the lives feature: without lives the screen stays.
  if (PrefInfo::GetHeart() <= 0) {
    canClick = true;
    return;
  }
  Close();
  if (GameController* game = GameController::Instance.get()) game->Retry();
}

void ResultPanelFail::FreeGift() {
  MasterControl* hub = MasterControl::Instance.get();
  if (!hub) return;
  Ref<ResultPanelFail> self(this);
  hub->ShowRewardedAd([self](bool ok) {
    ResultPanelFail* panel = self.get();
    GameController* game = GameController::Instance.get();
    if (!ok || !panel || !game) return;
    panel->Close();
    game->QuickSkip();
    const std::string l = FireBaseManager::GetLevel(game->currentLevel);
    LogAnalyticsEvent("REWARDAD_SKIP_" + l);
    LogAnalyticsEvent("REWARDAD_SKIP_ENDGAME_" + l);
  });
}

void ResultPanelFail::Home() {
  Close();
  if (GameController* game = GameController::Instance.get()) game->Close();
}

void ResultPanelFail::OnBack() {
  if (PrefInfo::GetHeart() >= 1) Retry();
}

void ResultPanelFail::Reflect(TypeBuilder<ResultPanelFail>& t) {
  t.Base<Panel>()
      .Field("retryBtnObj", &ResultPanelFail::retryBtnObj)
      .Method("ShowRetryBtn", &ResultPanelFail::ShowRetryBtn)
      .Method("Retry", &ResultPanelFail::Retry)
      .Method("FreeGift", &ResultPanelFail::FreeGift)
      .Method("Home", &ResultPanelFail::Home);
}

TOV_REGISTER_COMPONENT(ResultPanelFail)

}  // namespace tov
