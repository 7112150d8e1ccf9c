/*
 * Runs the screen shown during a level. SetUp resets it for a level, the buttons act on the loaded
 * map or the game controller, and ShowResult or ShowResultFail hands over to a result screen after
 * a pause. Other screens and services are reached through their static Instance, and a null one is
 * skipped or replaced by a simpler path. A purchase or message stops the run by setting the time
 * scale to 0, and ResumeAfterPause restores it once the covering panels are gone.
 */
#include "game/screens/game_ui.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/player_prefs.h"
#include "game/economy/coin_manager.h"
#include "game/economy/effect_manager.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/feedback/sound_manager.h"
#include "game/foundation/my_debug.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/back_button_controller.h"
#include "game/screens/home.h"
#include "game/screens/message_panel.h"
#include "game/screens/over_hint_panel.h"
#include "game/screens/pause_panel.h"
#include "game/screens/purchase_panel.h"
#include "game/screens/result_panel.h"
#include "game/screens/result_panel_fail.h"
#include "game/screens/setting_panel.h"
#include "game/services/fire_base_manager.h"
#include "game/services/master_control.h"
#include "game/services/purchaser.h"

namespace tov {
namespace {

bool UnlockAll() {
  MasterControl* hub = MasterControl::Instance.get();
  return hub && hub->adsState == AdsState::UnlockAll;
}

// Logs `prefix` + L and `modePrefix` + mode name + "_LV_" + L for the level
// being played, L in the three-digit level format.
void LogLevelEvents(const std::string& prefix, const std::string& modePrefix) {
  // Level and mode are read at the moment of the call. For level 7 the prefix "REWARDAD_SKIP_"
  // gives "REWARDAD_SKIP_007".
  GameController* game = GameController::Instance.get();
  if (!game) return;
  const std::string l = FireBaseManager::GetLevel(game->currentLevel);
  LogAnalyticsEvent(prefix + l);
  LogAnalyticsEvent(modePrefix + GameModeName(game->currentMode) + "_LV_" + l);
}

}  // namespace

std::string GameUI::Caption(int unlockedLevel) {
  return Localization::Get("/Common/LevelText", "LEVEL") + " " + std::to_string(unlockedLevel);
}

// Hint looks bought hints up under this key, so changing its form would make players pay again for
// hints they already own.
std::string GameUI::HintKey(GameMode mode, int level) {
  return std::string("Hint") + GameModeName(mode) + std::to_string(level);
}

void GameUI::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void GameUI::Active() {
  gameObject()->SetActive(true);
}

// With an animator only the trigger is set here, and the object stays active so that the closing
// animation can play. Without one the HUD goes at once through Deactive.
void GameUI::Hide() {
  if (Animator* a = ani.get())
    a->SetTrigger("Close");
  else
    Deactive();
}

void GameUI::Deactive() {
  if (SoundManager* sound = SoundManager::Instance.get())
    sound->PlaySFX(SFX::popUpClose, 0.5f, 0.0f);
  if (BackButtonController* back = BackButtonController::Instance.get()) back->UnRegister(this);
  // Update may have switched this animator off, so it is turned on again before the HUD goes,
  // ready for the next level.
  if (Animator* a = gameUIAnim.get()) a->SetEnabled(true);
  gameObject()->SetActive(false);
}

void GameUI::CheckAd() {
  if (GameObject* ads = adsBtnObj.get()) ads->SetActive(PrefInfo::IsUsingAd());
  // The hub calls this after a purchase; the home screen's button goes too.
  if (Home* home = Home::Instance.get()) home->CheckAd();
}

void GameUI::SetUp() {
  totalClickHint = 0;
  currentTime = 0.0f;
  canShowHintAnim = false;
  CheckAd();
  canBack = true;
  // The caption counts the main family's progress whatever is being played,
  // so it keeps growing past the last level while random levels are drawn.
  if (Text* caption = challengeLevelText.get())
    caption->SetText(Caption(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0)));
  else
    Log::Error("NULL", gameObject()->name);
  if (GameObject* hint = hintButton.get()) {
    // The cast gives null when there is no map or a map of another kind, and the button then
    // shows. Only a TangloLevelMap with HintType::NoHint hides it.
    auto* map = dynamic_cast<TangloLevelMap*>(GameController::LoadedMap());
    hint->SetActive(!map || map->hintType != HintType::NoHint);
  }
  Show();
  currentTime = 0.0f;
  if (ProgressComponent* progress = progressComponent.get()) progress->SetUp();
  // Ends routines left over from the level before, so that an old WinRoutine or FailRoutine cannot
  // open its result screen over the new level.
  StopAllCoroutines();
}

void GameUI::Retry() {
  LevelMap* map = GameController::LoadedMap();
  // A finished map takes no retry, and the press makes no click sound either.
  if (map && map->isFinished) return;
  PlayClickSound();
  GameController* game = GameController::Instance.get();
  if (!game) return;
  game->Retry();
  LogLevelEvents("LEVEL_REPLAY_INGAME_", "LEVEL_REPLAY_INGAME_MODE_");
}

void GameUI::Skip() {
  PlayClickSound();
  // With everything unlocked the level finishes without an advertisement, and the rewarded-skip
  // events are not logged.
  if (UnlockAll()) {
    if (LevelMap* map = GameController::LoadedMap()) map->Finish();
    return;
  }
  MasterControl* hub = MasterControl::Instance.get();
  if (!hub) return;
  hub->ShowRewardedAd([](bool rewarded) {
    if (!rewarded) return;
    // The answer may come after the player has left the level: only the
    // level still running is skipped.
    LevelMap* map = GameController::LoadedMap();
    if (!map || map->isFinished) return;
    map->Finish();
    LogLevelEvents("REWARDAD_SKIP_", "REWARDAD_SKIP_MODE_");
  });
}

void GameUI::Hint() {
  // Counts each press, including one that ends in the offer panel; Update only asks whether the
  // count is 0.
  totalClickHint += 1;
  LevelMap* map = GameController::LoadedMap();
  if (UnlockAll()) {
    if (map) map->ShowHint();
    return;
  }
  GameController* game = GameController::Instance.get();
  if (!game) return;
  const std::string key = HintKey(game->currentMode, game->currentLevel);
  // A hint already paid for on this mode and level is shown again for free. This comes before the
  // check of the hint count, so it also works when none are left.
  if (PlayerPrefs::GetInt(key, 0) == 1) {
    MyDebug::Log("Show Hint", gameObject());
    if (map) map->ShowHint();
    return;
  }
  // With no hints left the offer opens instead. Nothing is charged and the level is not marked as
  // bought.
  if (PrefInfo::TotalHint() < 1) {
    if (OverHintPanel* offer = OverHintPanel::Instance.get()) offer->SetUp(false);
    return;
  }
  if (Animator* a = gameUIAnim.get()) a->SetEnabled(true);
  // Restarts the wait that Update counts, so the buttons pulse for another timeToPlayHintAnim
  // seconds before the animator is switched off again.
  currentTime = 0.0f;
  canShowHintAnim = false;
  // One hint is paid through the wallet, or taken directly off the stored count when there is no
  // wallet. The mark set afterwards makes later presses on this level free.
  if (CoinManager* wallet = CoinManager::Instance.get())
    wallet->AddHint(-1);
  else
    PrefInfo::SetHint(PrefInfo::TotalHint() - 1);
  PlayerPrefs::SetInt(key, 1);
  if (map) map->ShowHint();
  LogLevelEvents("REWARDAD_HINT_", "REWARD_HINT_MODE_");
}

void GameUI::OpenPause() {
  if (PausePanel* pause = PausePanel::Instance.get())
    pause->SetUp();
  else
    ShowMessageWhilePaused(Localization::Get("/Message/ComingSoonText", "Coming soon!"),
                           Localization::Get("/Pause/PauseTitle", "Paused"));
  // The interstitial, with no panel, shows nothing after itself.
  if (MasterControl* hub = MasterControl::Instance.get()) hub->ShowInterstitialAd(nullptr);
}

void GameUI::RemoveAds() {
  PlayClickSound();
  if (MasterControl* hub = MasterControl::Instance.get())
    if (auto* store = hub->GetComponentInChildren<MasterControlListenner>(true))
      store->BuyRemoveAds();
  // The run stands still under the purchase sheet and the message after it.
  const PurchasePanel* sheet = PurchasePanel::Instance.get();
  // Without an open purchase sheet there is nothing to wait for, so the time scale stays as it is.
  if (!sheet || !sheet->gameObject()->activeInHierarchy()) return;
  Time::SetTimeScale(0.0f);
  // A waiter from an earlier pause is replaced, so that one at a time decides when the run goes
  // on.
  StopCoroutine("ResumeAfterPause");
  StartCoroutine(ResumeAfterPause(), "ResumeAfterPause");
}

void GameUI::ShowMessageWhilePaused(const std::string& message, const std::string& title) {
  MessagePanel* box = MessagePanel::Instance.get();
  if (!box) return;
  Time::SetTimeScale(0.0f);
  box->SetUp(message, title, false);
  StopCoroutine("ResumeAfterPause");
  StartCoroutine(ResumeAfterPause(), "ResumeAfterPause");
}

// Both panels are tested in one condition, so a message that opens as the purchase sheet closes
// keeps the run paused until it is gone too.
Routine GameUI::ResumeAfterPause() {
  // Frames, not game time: game time stands still meanwhile.
  co_await WaitWhile([] {
    const MessagePanel* message = MessagePanel::Instance.get();
    const PurchasePanel* sheet = PurchasePanel::Instance.get();
    return (message && message->gameObject()->activeInHierarchy()) ||
           (sheet && sheet->gameObject()->activeInHierarchy());
  });
  // Whatever set another speed since (leaving the level sets 1) keeps it.
  if (Time::timeScale() == 0.0f) Time::SetTimeScale(1.0f);
}

void GameUI::Update() {
  // The timer stops growing once it reaches the limit, 15 seconds by default, and from then on the
  // test below runs in every update. A hint press made during the wait therefore takes effect when
  // the wait is over.
  if (currentTime < timeToPlayHintAnim) {
    currentTime += Time::deltaTime();
    return;
  }
  GameObject* hint = hintButton.get();
  if (hint && hint->activeInHierarchy() && !canShowHintAnim && totalClickHint != 0) {
    // This flag lets the animator be switched off once per wait; SetUp and a newly paid hint clear
    // it.
    canShowHintAnim = true;
    if (Animator* a = gameUIAnim.get()) a->SetEnabled(false);
  }
}

void GameUI::ToHome() {
  if (GameController* game = GameController::Instance.get()) game->Close();
}

void GameUI::ShowResult(int level, int earnedCoin, int score) {
  canBack = false;
  // Open settings are closed before the pause starts, so they do not stay up over the result
  // screen.
  if (SettingPanel* settings = SettingPanel::Instance.get())
    if (settings->gameObject()->activeSelf()) settings->Close();
  StartCoroutine(WinRoutine(level, earnedCoin, score), "WinRoutine");
}

Routine GameUI::WinRoutine(int level, int earnedCoin, int score) {
  co_await Wait(timeActiveResultPanel);
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySFX(SFX::clap, 1.0f, 0.5f);
  if (EffectManager* effects = EffectManager::Instance.get()) effects->PlayFireWork2();
  // No co_await follows, so the result panel is set up in the same step in which the HUD goes.
  Deactive();
  if (ResultPanel* result = ResultPanel::Instance.get()) result->SetUp(level, earnedCoin, score);
}

void GameUI::ShowResultFail(int level, int earnedCoin) {
  (void)earnedCoin;
  canBack = false;
  StartCoroutine(FailRoutine(level), "FailRoutine");
}

Routine GameUI::FailRoutine(int level) {
  // The coins earned in the lost level are dropped before the pause, so the count is already 0
  // when the fail screen opens.
  if (GameController* game = GameController::Instance.get()) game->currentEarnedCoin = 0;
  co_await Wait(timeActiveResultPanel);
  MyDebug::Log([&] { return std::to_string(level); }, gameObject());
  if (ResultPanelFail* fail = ResultPanelFail::Instance.get()) fail->SetUp(level);
  Deactive();
}

// Buttons are bound to these methods by name, as BuildGameUI does with "Hint" or "Skip", so
// renaming one here means renaming it there as well.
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
      .Method("Skip", &GameUI::Skip)
      .Method("Hint", &GameUI::Hint)
      .Method("OpenPause", &GameUI::OpenPause)
      .Method("RemoveAds", &GameUI::RemoveAds)
      .Method("ToHome", &GameUI::ToHome);
}

TOV_REGISTER_COMPONENT(GameUI)

}  // namespace tov
