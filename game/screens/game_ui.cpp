#include "game/screens/game_ui.h"

#include <string>

#include "game/economy/effect_manager.h"
#include "game/economy/pref_info.h"
#include "game/feedback/sound_manager.h"
#include "game/foundation/my_debug.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/result_panel.h"
#include "game/screens/result_panel_fail.h"
#include "game/services/fire_base_manager.h"

namespace tov {
namespace {

LevelMap* LoadedMap() {
  GameController* game = GameController::Instance.get();
  LevelManager* manager = game ? game->levelManager.get() : nullptr;
  return manager ? manager->selectedLevelMap.get() : nullptr;
}

}  // namespace

void GameUI::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void GameUI::Active() {
  gameObject()->SetActive(true);
}

void GameUI::Hide() {
  if (Animator* a = ani.get())
    a->SetTrigger("Close");
  else
    Deactive();
}

void GameUI::Deactive() {
  if (SoundManager* sound = SoundManager::Instance.get())
    sound->PlaySFX(SFX::popUpClose, 0.5f, 0.0f);
  if (Animator* a = gameUIAnim.get()) a->SetEnabled(true);
  gameObject()->SetActive(false);
}

void GameUI::CheckAd() {
  if (GameObject* ads = adsBtnObj.get()) ads->SetActive(PrefInfo::IsUsingAd());
}

void GameUI::SetUp() {
  totalClickHint = 0;
  currentTime = 0.0f;
  canShowHintAnim = false;
  CheckAd();
  canBack = true;
  if (Text* caption = challengeLevelText.get())
    caption->SetText("LEVEL " + std::to_string(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0)));
  if (GameObject* hint = hintButton.get()) {
    auto* map = dynamic_cast<TangloLevelMap*>(LoadedMap());
    hint->SetActive(!map || map->hintType != HintType::NoHint);
  }
  Show();
  currentTime = 0.0f;
  if (ProgressComponent* progress = progressComponent.get()) progress->SetUp();
  StopAllCoroutines();
}

void GameUI::Retry() {
  LevelMap* map = LoadedMap();
  if (map && map->isFinished) return;
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySFX(SFX::clickSFX, 1.0f, 0.0f);
  GameController* game = GameController::Instance.get();
  if (!game) return;
  game->Retry();
  const std::string l = FireBaseManager::GetLevel(game->currentLevel);
  LogAnalyticsEvent("LEVEL_REPLAY_INGAME_" + l);
  LogAnalyticsEvent(std::string("LEVEL_REPLAY_INGAME_MODE_") + GameModeName(game->currentMode) +
                    "_LV_" + l);
}

void GameUI::ToHome() {
  if (GameController* game = GameController::Instance.get()) game->Close();
}

void GameUI::ShowResult(int level, int earnedCoin, int score) {
  canBack = false;
  StartCoroutine(WinRoutine(level, earnedCoin, score), "WinRoutine");
}

Routine GameUI::WinRoutine(int level, int earnedCoin, int score) {
  co_await Wait(timeActiveResultPanel);
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySFX(SFX::clap, 1.0f, 0.5f);
  if (EffectManager* effects = EffectManager::Instance.get()) effects->PlayFireWork2();
  Deactive();
  if (ResultPanel* result = ResultPanel::Instance.get()) result->SetUp(level, earnedCoin, score);
}

void GameUI::ShowResultFail(int level, int earnedCoin) {
  (void)earnedCoin;
  canBack = false;
  StartCoroutine(FailRoutine(level), "FailRoutine");
}

Routine GameUI::FailRoutine(int level) {
  if (GameController* game = GameController::Instance.get()) game->currentEarnedCoin = 0;
  co_await Wait(timeActiveResultPanel);
  MyDebug::Log([&] { return std::to_string(level); }, gameObject());
  if (ResultPanelFail* fail = ResultPanelFail::Instance.get()) fail->SetUp(level);
  Deactive();
}

void GameUI::Reflect(TypeBuilder<GameUI>& t) {
  t.Base<Panel>()
      .Field("challengeLevelText", &GameUI::challengeLevelText)
      .Field("hintButton", &GameUI::hintButton)
      .Field("adsBtnObj", &GameUI::adsBtnObj)
      .Field("gameUIAnim", &GameUI::gameUIAnim)
      .Field("progressComponent", &GameUI::progressComponent)
      .Field("timeActiveResultPanel", &GameUI::timeActiveResultPanel)
      .Field("timeToPlayHintAnim", &GameUI::timeToPlayHintAnim)
      .Method("Retry", &GameUI::Retry)
      .Method("ToHome", &GameUI::ToHome);
}

TOV_REGISTER_COMPONENT(GameUI)

}  // namespace tov
