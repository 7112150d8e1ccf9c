#include "game/screens/result_panel.h"

#include <string>

#include "engine/core/world.h"
#include "game/economy/coin_manager.h"
#include "game/economy/effect_manager.h"
#include "game/feedback/sound_manager.h"
#include "game/levelflow/game_controller.h"
#include "game/services/fire_base_manager.h"
#include "game/services/master_control.h"

namespace tov {
namespace {

void Click() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySFX(SFX::clickSFX, 1.0f, 0.0f);
}

}  // namespace

void ResultPanel::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void ResultPanel::SetUp(int level, int64_t coins, int score) {
  (void)level;
  (void)score;
  if (Button* offer = getMoreHintBtn.get()) offer->gameObject()->SetActive(true);
  time = 3.0f;
  Time::SetTimeScale(1.0f);
  GameController* game = GameController::Instance.get();
  if (game) game->canTap = false;
  if (Button* offer = getMoreHintBtn.get()) offer->interactable = true;
  canClick = true;
  totalStar = game ? game->currentStar : 0;
  Active();
  earnedCoin = coins;
  if (Text* t = coinText.get()) t->SetText(std::to_string(coins));
  if (Text* t = multiCoinText.get()) t->SetText(std::to_string(2 * coins));
  CoinManager::PayCoin(static_cast<int>(coins));
  if (EffectManager* effects = EffectManager::Instance.get()) effects->PlayFireWork();
  if (GameObject* replay = replayBtn.get()) replay->SetActive(false);
  if (GameObject* next = nextSmallBtn.get()) next->SetActive(true);
}

void ResultPanel::Next() {
  if (!canClick) return;
  canClick = false;
  Close();
  GameController* game = GameController::Instance.get();
  if (game && game->CheckNextLevelNew())
    Click();
  else
    ToHome();
}

void ResultPanel::ToHome() {
  Click();
  Close();
  if (GameController* game = GameController::Instance.get()) game->Close();
  if (MasterControl* hub = MasterControl::Instance.get()) hub->ShowInterstitialAd(nullptr);
}

void ResultPanel::Retry() {
  if (!canClick) return;
  canClick = false;
  Close();
  GameController* game = GameController::Instance.get();
  if (!game) return;
  LogAnalyticsEvent("LEVEL_REPLAY_WINGAME_" + FireBaseManager::GetLevel(game->currentLevel));
  game->Retry();
  Click();
}

void ResultPanel::OnBack() {
  if (!canClick) return;
  canClick = false;
  ToHome();
}

void ResultPanel::Close() {
  if (Animator* a = ani.get()) a->SetEnabled(true);
  OnClose.Invoke();
  Panel::Close();
}

void ResultPanel::Reflect(TypeBuilder<ResultPanel>& t) {
  t.Base<Panel>()
      .Field("coinText", &ResultPanel::coinText)
      .Field("multiCoinText", &ResultPanel::multiCoinText)
      .Field("getMoreHintBtn", &ResultPanel::getMoreHintBtn)
      .Field("replayBtn", &ResultPanel::replayBtn)
      .Field("nextSmallBtn", &ResultPanel::nextSmallBtn)
      .Method("Next", &ResultPanel::Next)
      .Method("Retry", &ResultPanel::Retry)
      .Method("ToHome", &ResultPanel::ToHome);
}

TOV_REGISTER_COMPONENT(ResultPanel)

}  // namespace tov
