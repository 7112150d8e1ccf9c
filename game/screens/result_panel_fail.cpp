/*
 * Runs the fail screen: SetUp() shows the level and the rank board and brings the retry button in
 * late, and the other methods lead to a restart, a skip, home or the main family. A restart goes
 * either through HeartPanel, which may offer lives instead, or straight to the controller once a
 * life was bought or earned. Advertisement answers carry the opening number they were asked under,
 * so they cannot restart or skip a level after the player has moved on.
 */
#include "game/screens/result_panel_fail.h"

#include <string>

#include "game/economy/heart_panel_logic.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/heart_panel.h"
#include "game/screens/heart_panel_widgets.h"
#include "game/screens/result_panel.h"
#include "game/screens/result_panel_common.h"
#include "game/services/fire_base_manager.h"
#include "game/services/master_control.h"

namespace tov {

void ResultPanelFail::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void ResultPanelFail::SetUp(int level) {
  (void)level;
  // Answers still pending from an earlier opening no longer match this number.
  ++opening_;
  canClick = true;
  Active();
  GameController* game = GameController::Instance.get();
  if (Text* title = levelText.get(); title && game) {
    title->font = Localization::DefaultFont();
    title->SetText(JoinCaption(Localization::Get("/Common/LevelText", "Level"),
                               std::to_string(game->currentLevel)));
  }
  if (LeaderBoard* board = leaderBoard.get()) {
    ResultPanel* win = ResultPanel::Instance.get();
    LeaderBoard* winBoard = win ? win->leaderBoard.get() : nullptr;
    // Takes over the win screen's board once that has been initialised, so both screens show the
    // same ranks; otherwise the board starts with a score of 0.
    if (winBoard && winBoard->isInit)
      board->Copy(*winBoard);
    else
      board->SetUp(0);
  }
  if (GameObject* retry = retryBtnObj.get()) retry->SetActive(false);
  // The button appears after two seconds. Invoke() takes the method by name, so "ShowRetryBtn"
  // must stay registered in Reflect(), as must "RetryNoHeart" further down.
  Invoke("ShowRetryBtn", 2.0f);
}

void ResultPanelFail::ShowRetryBtn() {
  if (GameObject* retry = retryBtnObj.get()) retry->SetActive(true);
}

void ResultPanelFail::Retry() {
  if (!canClick) return;
  canClick = false;
  RetryOrOfferLives();
}

void ResultPanelFail::UpdateButton() {
  RetryOrOfferLives();
}

void ResultPanelFail::RetryOrOfferLives() {
  // With no life the screen stays, ready for the next tap, under the panel.
  canClick = true;
  // The restart is passed in as a callback, so the screen closes only when HeartPanel lets the
  // level start. Clearing canClick there stops a further Retry() while it closes.
  HeartPanel::StartOrOffer([this] {
    canClick = false;
    Close();
    if (GameController* game = GameController::Instance.get()) game->Retry();
  });
}

// Skips the HeartPanel step that Retry() goes through; OnBuyHeart() and WatchAd() lead here after
// a short delay.
void ResultPanelFail::RetryNoHeart() {
  Close();
  if (GameController* game = GameController::Instance.get()) game->Retry();
}

void ResultPanelFail::OnBuyHeart() {
  Invoke("RetryNoHeart", 0.6f);
}

void ResultPanelFail::WatchAd() {
  MasterControl* hub = MasterControl::Instance.get();
  // One life per opening: this stops taps after the life was given, and the same test in the
  // callback stops a second answer to taps made before that.
  if (!hub || lifeOpening_ == opening_) return;
  Ref<ResultPanelFail> self(this);
  const int opening = opening_;
  hub->ShowRewardedAd([self, opening](bool rewarded) {
    ResultPanelFail* panel = self.get();
    if (!rewarded || !panel || panel->lifeOpening_ == opening) return;
    // Set before the life is added and kept even when the screen is gone, so the life is paid once
    // for this opening whether or not a restart follows.
    panel->lifeOpening_ = opening;
    AddOneLife();
    // The restart belongs to the lost level still on screen; when the
    // player has left it meanwhile, the life stays and nothing restarts.
    if (panel->opening_ == opening && panel->gameObject()->activeInHierarchy())
      panel->Invoke("RetryNoHeart", 0.6f);
    LogAnalyticsEvent("REWARDAD_ENDGAMEMORELIVE");
  });
}

void ResultPanelFail::FreeGift() {
  MasterControl* hub = MasterControl::Instance.get();
  if (!hub) return;
  Ref<ResultPanelFail> self(this);
  // Kept by value to tell, when the answer comes, whether the same lost level is still on screen.
  const int opening = opening_;
  hub->ShowRewardedAd([self, opening](bool ok) {
    ResultPanelFail* panel = self.get();
    GameController* game = GameController::Instance.get();
    // A skip answered after the screen has gone would skip whatever level
    // is being played by then.
    if (!ok || !panel || !game || panel->opening_ != opening ||
        !panel->gameObject()->activeInHierarchy())
      return;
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

void ResultPanelFail::PlayNormalMode() {
  Close();
  PlayNormalModeLevel();
}

void ResultPanelFail::OnBack() {
  // The back key acts as Retry() while a life is left. With none it does nothing, so it does not
  // bring up the offer of lives.
  if (PrefInfo::GetHeart() >= 1) Retry();
}

void ResultPanelFail::Reflect(TypeBuilder<ResultPanelFail>& t) {
  t.Base<Panel>()
      .Field("retryBtnObj", &ResultPanelFail::retryBtnObj)
      .Field("leaderBoard", &ResultPanelFail::leaderBoard)
      .Field("levelText", &ResultPanelFail::levelText)
      .Method("ShowRetryBtn", &ResultPanelFail::ShowRetryBtn)
      .Method("Retry", &ResultPanelFail::Retry)
      .Method("UpdateButton", &ResultPanelFail::UpdateButton)
      .Method("RetryNoHeart", &ResultPanelFail::RetryNoHeart)
      .Method("OnBuyHeart", &ResultPanelFail::OnBuyHeart)
      .Method("WatchAd", &ResultPanelFail::WatchAd)
      .Method("FreeGift", &ResultPanelFail::FreeGift)
      .Method("Home", &ResultPanelFail::Home)
      .Method("PlayNormalMode", &ResultPanelFail::PlayNormalMode);
}

TOV_REGISTER_COMPONENT(ResultPanelFail)

}  // namespace tov
