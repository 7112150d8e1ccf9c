/*
 * Runs the win screen from payout to exit. SetUp() starts a new opening, pays the coins and fills
 * the labels; Next(), Retry(), ToHome() and PlayNormalMode() close the screen and hand over to the
 * game controller. canClick lets one of the guarded exits through per opening. The advertisement
 * answers come later through callbacks, so they hold a Ref to the panel and test it, and the
 * doubling also compares opening numbers to stay with the win it was asked for.
 */
#include "game/screens/result_panel.h"

#include <algorithm>
#include <string>

#include "engine/core/world.h"
#include "game/economy/coin_manager.h"
#include "game/economy/effect_manager.h"
#include "game/economy/reward_effect.h"
#include "game/feedback/localization.h"
#include "game/feedback/sound_manager.h"
#include "game/foundation/my_debug.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/back_button_controller.h"
#include "game/screens/message_panel.h"
#include "game/screens/result_panel_common.h"
#include "game/services/fire_base_manager.h"
#include "game/services/master_control.h"

namespace tov {

void ResultPanel::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void ResultPanel::SetUp(int level, int64_t coins, int score) {
  (void)level;
  // A new number opens the doubling offer again, because doubledOpening_ still holds an older one
  // or the initial -1.
  ++opening_;
  // OnReward() switches this animator off, so a reopened screen has to switch it on again.
  if (Animator* a = anim.get()) a->SetEnabled(true);
  if (Button* offer = getMoreHintBtn.get()) offer->gameObject()->SetActive(true);
  MyDebug::Log("RESULT PANEL: DOUBLE COIN OFFER ON");
  time = 3.0f;
  // The win may come while the game runs slowed or stopped; the screen starts at normal speed.
  Time::SetTimeScale(1.0f);
  GameController* game = GameController::Instance.get();
  // Taps must not reach the board while the result is up.
  if (game) game->canTap = false;
  if (Button* offer = getMoreHintBtn.get()) offer->interactable = true;
  canClick = true;
  totalStar = game ? game->currentStar : 0;
  Active();
  earnedCoin = coins;
  if (Text* t = coinText.get()) t->SetText(std::to_string(coins));
  if (Text* t = multiCoinText.get()) t->SetText(std::to_string(2 * coins));
  // The plain amount is paid on opening, not on leaving. For 20 coins the labels read 20 and 40,
  // 20 are paid here, and MultiplyCoin() adds the other 20.
  CoinManager::PayCoin(static_cast<int>(coins));
  if (EffectManager* effects = EffectManager::Instance.get()) effects->PlayFireWork();
  if (GameObject* replay = replayBtn.get()) replay->SetActive(false);
  if (GameObject* next = nextSmallBtn.get()) next->SetActive(true);
  // The button to the main family is offered only after a level of another mode; in Mode0 itself,
  // or without a controller, it is hidden.
  const bool otherFamily = game && game->currentMode != GameMode::Mode0;
  if (GameObject* family = normalModeBtn.get()) family->SetActive(otherFamily);
  if (otherFamily)
    if (Text* t = normalModeText.get()) {
      t->font = Localization::DefaultFont();
      t->SetText(Localization::Get("/Common/LevelText", "LEVEL ") +
                 std::to_string(NormalModeLevel()));
    }
  if (LeaderBoard* board = leaderBoard.get()) board->SetUp(score);
}

void ResultPanel::Next() {
  if (!canClick) return;
  canClick = false;
  Close();
  GameController* game = GameController::Instance.get();
  // False means there is no next level to go on with, and the player goes home. ToHome() plays the
  // click itself, so the sound is played here only on the other branch.
  if (game && game->CheckNextLevelNew())
    PlayClickSound();
  else
    ToHome();
}

void ResultPanel::ToHome() {
  PlayClickSound();
  Close();
  if (GameController* game = GameController::Instance.get()) game->Close();
  // Asked for after the panel and the game were told to close; nothing here waits for the
  // advertisement, so no callback is passed.
  if (MasterControl* hub = MasterControl::Instance.get()) hub->ShowInterstitialAd(nullptr);
}

void ResultPanel::Retry() {
  if (!canClick) return;
  canClick = false;
  Close();
  GameController* game = GameController::Instance.get();
  if (!game) return;
  // Logged before the restart, so the event takes the level that was just won.
  LogAnalyticsEvent("LEVEL_REPLAY_WINGAME_" + FireBaseManager::GetLevel(game->currentLevel));
  game->Retry();
  PlayClickSound();
}

void ResultPanel::OnBack() {
  if (!canClick) return;
  canClick = false;
  ToHome();
}

void ResultPanel::MultiplyCoin() {
  MasterControl* hub = MasterControl::Instance.get();
  // Stops a tap after the doubling was paid. Taps made before the first answer still get through,
  // which is why the callback tests the same number again.
  if (!hub || doubledOpening_ == opening_) return;
  Ref<ResultPanel> self(this);
  const int opening = opening_;
  // Copied now, because a later SetUp() overwrites earnedCoin while the advertisement is still
  // open.
  const int64_t coins = earnedCoin;
  hub->ShowRewardedAd([self, opening, coins](bool rewarded) {
    ResultPanel* panel = self.get();
    if (!rewarded || !panel || panel->doubledOpening_ == opening) return;
    // Marked before paying, so a second answer for this opening ends at the test above. If opening
    // 3 is answered while 4 is shown, the coins of 3 are paid and the screen is left alone.
    panel->doubledOpening_ = opening;
    // The screen may be leaving or gone (home or back during the
    // advertisement) or show another win since: the reward earned for this win is paid all
    // the same, the screen only changes while this win is on it.
    const bool shown =
        panel->opening_ == opening && panel->canClick && panel->gameObject()->activeInHierarchy();
    if (shown) {
      if (Text* t = panel->coinText.get()) {
        std::string doubled = std::to_string(2 * coins);
        doubled.insert(doubled.begin(), '+');  // (a "+" + string here trips g++ 12's -Wrestrict)
        t->SetText(doubled);
        if (RewardEffect* fly = RewardEffect::Instance.get())
          fly->SetUp(15, t->transform(), true, 0, 0.0f, 0, false);
      }
    }
    CoinManager::PayCoin(static_cast<int>(coins));
    if (SoundManager* sound = SoundManager::Instance.get())
      sound->PlaySFX(SFX::claimCoin, 0.85f, 0.0f);
    if (shown)
      if (Button* offer = panel->getMoreHintBtn.get()) offer->interactable = false;
    LogAnalyticsEvent("REWARDAD_DOUBLECOIN");
  });
}

void ResultPanel::WatchAds() {
  MasterControl* hub = MasterControl::Instance.get();
  // With everything unlocked the hint is given at once, without an advertisement.
  if (hub && hub->adsState == AdsState::UnlockAll) {
    OnReward();
    return;
  }
  if (!hub) return;
  Ref<ResultPanel> self(this);
  hub->ShowRewardedAd([self](bool rewarded) {
    ResultPanel* panel = self.get();
    if (!rewarded || !panel) return;
    panel->OnReward();
    LogAnalyticsEvent("REWARDAD_ENDGAME");
  });
}

void ResultPanel::OnReward() {
  // Stays off until SetUp() or Close() switches it on again.
  if (Animator* a = anim.get()) a->SetEnabled(false);
  if (MessagePanel* message = MessagePanel::Instance.get())
    message->SetUp(Localization::Get("/Common/YouReceived", "/Common/YouReceived"),
                   Localization::Get("/Common/CongratulationText", "/Common/CongratulationText"),
                   false);
  PayHint(1);
}

void ResultPanel::PlayNormalMode() {
  Close();
  PlayNormalModeLevel();
}

// Pays the coins the controller holds for the current run without opening this screen; without a
// controller nothing is paid.
void ResultPanel::SkipEndGame() {
  if (GameController* game = GameController::Instance.get())
    CoinManager::PayCoin(game->currentEarnedCoin);
}

void ResultPanel::Close() {
  if (Animator* a = anim.get()) a->SetEnabled(true);
  if (Animator* a = ani.get()) a->SetEnabled(true);
  if (BackButtonController* back = BackButtonController::Instance.get())
    if (!back->canBack) back->canBack = true;
  // Listeners are told before the base class closes the panel, after the animators and the back
  // key have been restored.
  OnClose.Invoke();
  Panel::Close();
}

void ResultPanel::Reflect(TypeBuilder<ResultPanel>& t) {
  t.Base<Panel>()
      .Field("normalModeText", &ResultPanel::normalModeText)
      .Field("coinText", &ResultPanel::coinText)
      .Field("multiCoinText", &ResultPanel::multiCoinText)
      .Field("anim", &ResultPanel::anim)
      .Field("getMoreHintBtn", &ResultPanel::getMoreHintBtn)
      .Field("replayBtn", &ResultPanel::replayBtn)
      .Field("nextSmallBtn", &ResultPanel::nextSmallBtn)
      .Field("normalModeBtn", &ResultPanel::normalModeBtn)
      .Field("leaderBoard", &ResultPanel::leaderBoard)
      .Method("Next", &ResultPanel::Next)
      .Method("Retry", &ResultPanel::Retry)
      .Method("ToHome", &ResultPanel::ToHome)
      .Method("MultiplyCoin", &ResultPanel::MultiplyCoin)
      .Method("WatchAds", &ResultPanel::WatchAds)
      .Method("PlayNormalMode", &ResultPanel::PlayNormalMode)
      .Method("SkipEndGame", &ResultPanel::SkipEndGame);
}

TOV_REGISTER_COMPONENT(ResultPanel)

}  // namespace tov
