/*
 * Offers the level's hint for a rewarded advertisement. SetUp() freezes the run and opens the
 * panel, WatchAds() asks the hub for the advertisement, and Grant() records the hint, closes the
 * panel and hands over to the loaded map.
 */
#include "game/screens/over_hint_panel.h"

#include "engine/core/world.h"
#include "engine/store/player_prefs.h"
#include "game/feedback/sound_manager.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/back_button_controller.h"
#include "game/screens/game_ui.h"
#include "game/services/fire_base_manager.h"
#include "game/services/master_control.h"

namespace tov {
void OverHintPanel::OnDestroy() {
  // Clears the static reference only while it still points here, so a panel that has since
  // replaced this one stays reachable.
  if (Instance.get() == this) Instance.Reset();
}

void OverHintPanel::SetUp(bool back) {
  Time::SetTimeScale(0.0f);
  // Set before Show(), because Active() passes the flag to the back-key registration and then
  // resets it.
  overrideBack = back;
  ++opening_;
  Show();
  if (GameController* game = GameController::Instance.get()) game->canTap = false;
}

void OverHintPanel::WatchAds() {
  PlayClickSound();
  MasterControl* hub = MasterControl::Instance.get();
  if (!hub) return;
  if (hub->adsState == AdsState::UnlockAll) {
    Grant();
    return;
  }
  // If the request is made in showing 3 and the panel has been reopened as showing 4, the numbers
  // differ and the answer is dropped.
  const int asked = opening_;
  Ref<OverHintPanel> self(this);
  hub->ShowRewardedAd([self, asked](bool rewarded) {
    OverHintPanel* panel = self.get();
    // A refused or late answer leaves everything as it is.
    if (!rewarded || !panel || panel->opening_ != asked || !panel->gameObject()->activeSelf())
      return;
    GameController* game = GameController::Instance.get();
    const int level = game ? game->currentLevel : 0;
    panel->Grant();
    LogAnalyticsEvent("REWARDAD_SKIP_" + FireBaseManager::GetLevel(level));
  });
}

// Calls Deactive() without Hide(), so no close animation runs and the back-key entry has to be
// removed here.
void OverHintPanel::Grant() {
  if (GameController* game = GameController::Instance.get())
    PlayerPrefs::SetInt(GameUI::HintKey(game->currentMode, game->currentLevel), 1);
  // Closed first, so the hint panel opens over a run it freezes itself
  // (closing afterwards would set the time running under the open hint).
  if (BackButtonController* back = BackButtonController::Instance.get()) back->UnRegister(this);
  Deactive();
  if (LevelMap* map = GameController::LoadedMap()) map->ShowHint();
}

void OverHintPanel::Deactive() {
  PlayClickSound();
  Time::SetTimeScale(1.0f);
  gameObject()->SetActive(false);
  Invoke("DelayCanTap", 0.2f);
}

void OverHintPanel::DelayCanTap() {
  if (GameController* game = GameController::Instance.get()) game->canTap = true;
}

TOV_REGISTER_COMPONENT(OverHintPanel)

}  // namespace tov
